// FRotationMatrix: the matrix of a rotator, axes in its rows.
#pragma once

#include "CoreTypes.h"
#include "Math/Matrix.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

struct FRotationMatrix : public FMatrix
{
	explicit FRotationMatrix(const FRotator& Rot);

	[[nodiscard]] static FMatrix Make(const FRotator& Rot) { return FRotationMatrix(Rot); }
	[[nodiscard]] static FMatrix Make(const FQuat& Rot);
	// A rotation whose X axis is along XAxis; Z stays as near to up as it can.
	[[nodiscard]] static FMatrix MakeFromX(const FVector& XAxis);
	// A rotation whose Z axis is along ZAxis.
	[[nodiscard]] static FMatrix MakeFromZ(const FVector& ZAxis);
};
