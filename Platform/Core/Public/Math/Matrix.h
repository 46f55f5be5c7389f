// FMatrix: 4 x 4 doubles for row vectors: a point P maps to P * M, the first
// three rows are the X, Y and Z axes and the fourth is the origin.
#pragma once

#include "CoreTypes.h"
#include "Math/Axis.h"
#include "Math/Vector.h"

struct FRotator;
struct FQuat;

struct FMatrix
{
	double M[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

	static const FMatrix Identity;

	constexpr FMatrix() = default;
	FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW);

	// A * B applies A first, then B.
	[[nodiscard]] FMatrix operator*(const FMatrix& Other) const;
	[[nodiscard]] bool operator==(const FMatrix& Other) const;

	[[nodiscard]] FVector TransformPosition(const FVector& V) const;
	[[nodiscard]] FVector TransformVector(const FVector& V) const;
	[[nodiscard]] FMatrix GetTransposed() const;

	[[nodiscard]] FVector GetScaledAxis(EAxis::Type Axis) const;
	[[nodiscard]] FVector GetUnitAxis(EAxis::Type Axis) const { return GetScaledAxis(Axis).GetSafeNormal(); }
	void GetScaledAxes(FVector& X, FVector& Y, FVector& Z) const;
	[[nodiscard]] FVector GetOrigin() const { return {M[3][0], M[3][1], M[3][2]}; }
	void SetOrigin(const FVector& Origin);

	// The rotation of the unit axes (scale ignored).
	[[nodiscard]] FRotator Rotator() const;
	[[nodiscard]] FQuat ToQuat() const;
};

inline constexpr FMatrix FMatrix::Identity{};
