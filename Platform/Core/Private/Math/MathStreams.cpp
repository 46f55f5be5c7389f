// Stream output of the maths types, so test failures print readable values.
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <ostream>

std::ostream& operator<<(std::ostream& Stream, const FIntPoint& Point)
{
	// Integer components print exactly as they are, so no format string is needed.
	return Stream << '(' << Point.X << ", " << Point.Y << ')';
}

std::ostream& operator<<(std::ostream& Stream, const FIntVector& Vector)
{
	return Stream << '(' << Vector.X << ", " << Vector.Y << ", " << Vector.Z << ')';
}

std::ostream& operator<<(std::ostream& Stream, const FVector2D& V)
{
	// Seventeen significant digits tell any two doubles apart, so values that fail an exact
	// comparison also print differently.
	return Stream << FString::Printf("(%.17g, %.17g)", V.X, V.Y).ToStdString();
}

std::ostream& operator<<(std::ostream& Stream, const FVector& V)
{
	return Stream << FString::Printf("(%.17g, %.17g, %.17g)", V.X, V.Y, V.Z).ToStdString();
}

std::ostream& operator<<(std::ostream& Stream, const FRotator& R)
{
	// Components follow the pitch, yaw, roll order of the constructor; the R label is roll.
	return Stream << FString::Printf("(P=%.17g, Y=%.17g, R=%.17g)", R.Pitch, R.Yaw, R.Roll).ToStdString();
}

std::ostream& operator<<(std::ostream& Stream, const FQuat& Q)
{
	// W, the scalar part, comes last.
	return Stream << FString::Printf("(X=%.17g, Y=%.17g, Z=%.17g, W=%.17g)", Q.X, Q.Y, Q.Z, Q.W).ToStdString();
}
