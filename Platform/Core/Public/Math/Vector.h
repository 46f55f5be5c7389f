// FVector: three doubles, in centimetres wherever it is a position.
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/IntPoint.h"
#include "Math/IntVector.h"
#include "Math/MathUtility.h"
#include "Math/Vector2D.h"
#include "Templates/TypeHash.h"

#include <iosfwd>

// Supplies the three-component arithmetic that the rotation and transform types build on.
// Operators work component by component, except ^ and |, which are the cross and dot products
// behind the named forms. Lengths come in a rooted and a squared version, and the 2D versions
// ignore Z. Normalising comes in variants that differ in how they treat a vector too short to have
// a direction. Comparison is exact with == and tolerant with Equals.
struct FRotator;
struct FQuat;

struct FVector
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;

	static const FVector ZeroVector;
	static const FVector OneVector;
	static const FVector UpVector;
	static const FVector DownVector;
	static const FVector ForwardVector;
	static const FVector BackwardVector;
	static const FVector RightVector;
	static const FVector LeftVector;
	static const FVector XAxisVector;
	static const FVector YAxisVector;
	static const FVector ZAxisVector;

	constexpr FVector() = default;
	constexpr FVector(double InX, double InY, double InZ)
		: X(InX)
		, Y(InY)
		, Z(InZ)
	{
	}
	// Fills all three components; explicit, so a number never becomes a vector unnoticed.
	explicit constexpr FVector(double InF)
		: X(InF)
		, Y(InF)
		, Z(InF)
	{
	}
	// The argument is ignored and the components stay 0.
	explicit constexpr FVector(EForceInit)
	{
	}
	constexpr FVector(const FVector2D& V, double InZ)
		: X(V.X)
		, Y(V.Y)
		, Z(InZ)
	{
	}
	explicit constexpr FVector(const FIntVector& V)
		: X(V.X)
		, Y(V.Y)
		, Z(V.Z)
	{
	}
	explicit constexpr FVector(const FIntPoint& P)
		: X(P.X)
		, Y(P.Y)
		, Z(0.0)
	{
	}

	[[nodiscard]] constexpr FVector operator+(const FVector& V) const { return {X + V.X, Y + V.Y, Z + V.Z}; }
	[[nodiscard]] constexpr FVector operator-(const FVector& V) const { return {X - V.X, Y - V.Y, Z - V.Z}; }
	// Component-wise, neither dot nor cross: (1, 2, 3) * (4, 5, 6) is (4, 10, 18), whereas | gives
	// the sum 32.
	[[nodiscard]] constexpr FVector operator*(const FVector& V) const { return {X * V.X, Y * V.Y, Z * V.Z}; }
	// There is no check for zero: a zero component in V gives infinity or NaN on that axis.
	// FTransform::SafeReciprocal is the form that yields 0 instead.
	[[nodiscard]] constexpr FVector operator/(const FVector& V) const { return {X / V.X, Y / V.Y, Z / V.Z}; }
	[[nodiscard]] constexpr FVector operator*(double Scale) const { return {X * Scale, Y * Scale, Z * Scale}; }
	[[nodiscard]] constexpr FVector operator/(double Scale) const { return {X / Scale, Y / Scale, Z / Scale}; }
	[[nodiscard]] constexpr FVector operator+(double Bias) const { return {X + Bias, Y + Bias, Z + Bias}; }
	[[nodiscard]] constexpr FVector operator-(double Bias) const { return {X - Bias, Y - Bias, Z - Bias}; }
	[[nodiscard]] constexpr FVector operator-() const { return {-X, -Y, -Z}; }
	// Cross product.
	[[nodiscard]] constexpr FVector operator^(const FVector& V) const
	{
		// X axis ^ Y axis gives (0, 0, 1), the Z axis. Swapping the operands flips the sign.
		return {Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X};
	}
	// Dot product.
	[[nodiscard]] constexpr double operator|(const FVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
	// Exact, so rounding differences count and a vector holding NaN is not equal even to itself.
	[[nodiscard]] constexpr bool operator==(const FVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }

	constexpr FVector& operator+=(const FVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
	constexpr FVector& operator-=(const FVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
	constexpr FVector& operator*=(const FVector& V) { X *= V.X; Y *= V.Y; Z *= V.Z; return *this; }
	constexpr FVector& operator/=(const FVector& V) { X /= V.X; Y /= V.Y; Z /= V.Z; return *this; }
	constexpr FVector& operator*=(double Scale) { X *= Scale; Y *= Scale; Z *= Scale; return *this; }
	// Scale is a copy, so V /= V.X is well defined: (2, 4, 6) becomes (1, 2, 3), with the old X
	// used throughout.
	constexpr FVector& operator/=(double Scale) { X /= Scale; Y /= Scale; Z /= Scale; return *this; }

	// Index 0 is X and 1 is Y; every other value, not just 2, selects Z.
	double& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	double operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

	constexpr void Set(double InX, double InY, double InZ)
	{
		X = InX;
		Y = InY;
		Z = InZ;
	}

	[[nodiscard]] static constexpr FVector CrossProduct(const FVector& A, const FVector& B) { return A ^ B; }
	[[nodiscard]] static constexpr double DotProduct(const FVector& A, const FVector& B) { return A | B; }
	[[nodiscard]] static double Dist(const FVector& A, const FVector& B) { return (B - A).Size(); }
	[[nodiscard]] static double Distance(const FVector& A, const FVector& B) { return Dist(A, B); }
	// Saves the square root, so compare it with a squared limit: for an offset of (3, 4, 0) Dist
	// is 5 and this is 25.
	[[nodiscard]] static constexpr double DistSquared(const FVector& A, const FVector& B) { return (B - A).SizeSquared(); }
	[[nodiscard]] static double Dist2D(const FVector& A, const FVector& B) { return (B - A).Size2D(); }
	[[nodiscard]] static double DistXY(const FVector& A, const FVector& B) { return Dist2D(A, B); }
	[[nodiscard]] static constexpr double DistSquared2D(const FVector& A, const FVector& B) { return (B - A).SizeSquared2D(); }

	[[nodiscard]] constexpr FVector Cross(const FVector& V) const { return *this ^ V; }
	[[nodiscard]] constexpr double Dot(const FVector& V) const { return *this | V; }

	[[nodiscard]] double Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
	[[nodiscard]] double Length() const { return Size(); }
	[[nodiscard]] constexpr double SizeSquared() const { return X * X + Y * Y + Z * Z; }
	[[nodiscard]] constexpr double SquaredLength() const { return SizeSquared(); }
	[[nodiscard]] double Size2D() const { return FMath::Sqrt(X * X + Y * Y); }
	[[nodiscard]] constexpr double SizeSquared2D() const { return X * X + Y * Y; }

	// Safe normalisation: a squared length of exactly 1 returns the vector as it
	// is, one below Tolerance (1e-8 as a float by default) the zero vector, and
	// anything else the vector divided by its length.
	[[nodiscard]] FVector GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const
	{
		const double SquareSum = X * X + Y * Y + Z * Z;
		// Tested before Tolerance, so a unit vector comes back untouched, free of rounding from a
		// division, even if Tolerance is above 1.
		if (SquareSum == 1.0)
		{
			return *this;
		}
		// Tolerance applies to the squared length: 1e-8 means that lengths below about 1e-4 become
		// zero. Callers can therefore get a zero vector and must not assume unit length.
		if (SquareSum < Tolerance)
		{
			return ZeroVector;
		}
		const double Length = FMath::Sqrt(SquareSum);
		// (3, 0, 4) has a squared length of 25 and gives (0.6, 0, 0.8). A NaN component passes
		// both tests above and reaches the result.
		return {X / Length, Y / Length, Z / Length};
	}

	// The same rule on X and Y; Z of the result is 0.
	[[nodiscard]] FVector GetSafeNormal2D(double Tolerance = UE_SMALL_NUMBER) const
	{
		const double SquareSum = X * X + Y * Y;
		if (SquareSum == 1.0)
		{
			// Z has to be cleared here as well, since only X and Y were measured.
			return {X, Y, 0.0};
		}
		// A vector pointing straight up or down ends here, however long it is.
		if (SquareSum < Tolerance)
		{
			return ZeroVector;
		}
		const double Length = FMath::Sqrt(SquareSum);
		return {X / Length, Y / Length, 0.0};
	}

	// For callers that know the vector is not zero: a zero vector divides 0 by 0 and gives NaN.
	[[nodiscard]] FVector GetUnsafeNormal() const
	{
		const double Length = Size();
		return {X / Length, Y / Length, Z / Length};
	}

	// Normalises in place unless the squared length is at most Tolerance.
	bool Normalize(double Tolerance = UE_SMALL_NUMBER)
	{
		const double SquareSum = X * X + Y * Y + Z * Z;
		// Too short a vector is left as it was and reported with false, where GetSafeNormal would
		// return zero. At exactly Tolerance this refuses while GetSafeNormal still divides. NaN
		// also fails the test.
		if (SquareSum > Tolerance)
		{
			const double Length = FMath::Sqrt(SquareSum);
			X /= Length;
			Y /= Length;
			Z /= Length;
			return true;
		}
		return false;
	}

	[[nodiscard]] bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// Each component is tested alone, so the limit is a box and not a sphere: the length may
		// reach about 1.73 times Tolerance.
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
	}

	[[nodiscard]] constexpr bool IsZero() const { return X == 0.0 && Y == 0.0 && Z == 0.0; }

	// Works on the squared length, which avoids the root; the threshold therefore bounds the error
	// of the square.
	[[nodiscard]] bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < UE_THRESH_VECTOR_NORMALIZED; }

	[[nodiscard]] bool Equals(const FVector& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
	}

	// Infinities count too, not just NaN.
	[[nodiscard]] bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z); }
	[[nodiscard]] FVector GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)}; }
	// Signed maximum: (-5, 1, 2) gives 2, while GetAbsMax gives 5.
	[[nodiscard]] constexpr double GetMax() const { return FMath::Max3(X, Y, Z); }
	[[nodiscard]] constexpr double GetMin() const { return FMath::Min3(X, Y, Z); }
	[[nodiscard]] double GetAbsMax() const { return FMath::Max3(FMath::Abs(X), FMath::Abs(Y), FMath::Abs(Z)); }
	// Picks each axis on its own, so the result may equal neither input: (1, 5, 3) and (2, 4, 3)
	// give (1, 4, 3). Together with ComponentMax this yields the corners of a box around both
	// points.
	[[nodiscard]] constexpr FVector ComponentMin(const FVector& V) const
	{
		return {FMath::Min(X, V.X), FMath::Min(Y, V.Y), FMath::Min(Z, V.Z)};
	}
	[[nodiscard]] constexpr FVector ComponentMax(const FVector& V) const
	{
		return {FMath::Max(X, V.X), FMath::Max(Y, V.Y), FMath::Max(Z, V.Z)};
	}

	// Yaw = atan2(Y, X) and pitch = atan2(Z, length in XY), in degrees; roll 0.
	[[nodiscard]] FRotator Rotation() const;
	[[nodiscard]] FRotator ToOrientationRotator() const;
	[[nodiscard]] FQuat ToOrientationQuat() const;

	// Keeps three decimals, so small differences vanish: 0.0004 prints as 0.000.
	[[nodiscard]] FString ToString() const { return FString::Printf("X=%3.3f Y=%3.3f Z=%3.3f", X, Y, Z); }
};

// The constants are defined after the struct because a constexpr object of type FVector needs the
// complete type. Being inline, they can sit in a header that many source files include.
inline constexpr FVector FVector::ZeroVector(0.0, 0.0, 0.0);
inline constexpr FVector FVector::OneVector(1.0, 1.0, 1.0);
inline constexpr FVector FVector::UpVector(0.0, 0.0, 1.0);
inline constexpr FVector FVector::DownVector(0.0, 0.0, -1.0);
// Fixes the axis convention: forward is +X, right is +Y and up is +Z, and Forward ^ Right gives
// Up.
inline constexpr FVector FVector::ForwardVector(1.0, 0.0, 0.0);
inline constexpr FVector FVector::BackwardVector(-1.0, 0.0, 0.0);
inline constexpr FVector FVector::RightVector(0.0, 1.0, 0.0);
inline constexpr FVector FVector::LeftVector(0.0, -1.0, 0.0);
inline constexpr FVector FVector::XAxisVector(1.0, 0.0, 0.0);
inline constexpr FVector FVector::YAxisVector(0.0, 1.0, 0.0);
inline constexpr FVector FVector::ZAxisVector(0.0, 0.0, 1.0);

using FVector3d = FVector;

// A member operator needs the vector on the left; this free function allows 2.0 * V too.
[[nodiscard]] constexpr FVector operator*(double Scale, const FVector& V)
{
	return V * Scale;
}

// Drops Z. The body reads members of FVector, so it stands here, after the full definition, and
// not in Vector2D.h, which this header includes.
inline FVector2D::FVector2D(const FVector& V)
	: X(V.X)
	, Y(V.Y)
{
}

[[nodiscard]] inline uint32 GetTypeHash(const FVector& V)
{
	// Hashes the exact components, which fits ==, not Equals: vectors that are merely close can
	// hash differently, so a hashed lookup does not find near matches.
	return HashCombine(HashCombine(GetTypeHash(V.X), GetTypeHash(V.Y)), GetTypeHash(V.Z));
}

std::ostream& operator<<(std::ostream& Stream, const FVector& V);
