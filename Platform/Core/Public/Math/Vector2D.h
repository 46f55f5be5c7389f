// FVector2D: two doubles.
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/IntPoint.h"
#include "Math/MathUtility.h"
#include "Templates/TypeHash.h"

#include <iosfwd>

struct FVector;

struct FVector2D
{
	// The zero initialisers give FVector2D() and the EForceInit constructor their (0, 0), so
	// neither body has to set anything.
	double X = 0.0;
	double Y = 0.0;

	// Only declared here, because a static member of the struct's own type cannot be constexpr
	// while that type is incomplete; the constexpr definitions follow the struct.
	static const FVector2D ZeroVector;
	static const FVector2D UnitVector;

	constexpr FVector2D() = default;
	constexpr FVector2D(double InX, double InY)
		: X(InX)
		, Y(InY)
	{
	}
	// Explicit, so a bare number never becomes a vector unnoticed; FVector2D(2.0) is (2, 2).
	explicit constexpr FVector2D(double InF)
		: X(InF)
		, Y(InF)
	{
	}
	explicit constexpr FVector2D(EForceInit)
	{
	}
	explicit constexpr FVector2D(const FIntPoint& Point)
		: X(Point.X)
		, Y(Point.Y)
	{
	}
	explicit FVector2D(const FVector& V);

	[[nodiscard]] constexpr FVector2D operator+(const FVector2D& V) const { return {X + V.X, Y + V.Y}; }
	[[nodiscard]] constexpr FVector2D operator-(const FVector2D& V) const { return {X - V.X, Y - V.Y}; }
	// Component by component, not a dot product: (2, 3) * (4, 5) is (8, 15), while (2, 3) | (4, 5)
	// is 23.
	[[nodiscard]] constexpr FVector2D operator*(const FVector2D& V) const { return {X * V.X, Y * V.Y}; }
	// The divisor is not tested: at run time a zero component follows IEEE rules and gives
	// infinity or NaN, both of which ContainsNaN reports.
	[[nodiscard]] constexpr FVector2D operator/(const FVector2D& V) const { return {X / V.X, Y / V.Y}; }
	[[nodiscard]] constexpr FVector2D operator*(double Scale) const { return {X * Scale, Y * Scale}; }
	[[nodiscard]] constexpr FVector2D operator/(double Scale) const { return {X / Scale, Y / Scale}; }
	[[nodiscard]] constexpr FVector2D operator+(double A) const { return {X + A, Y + A}; }
	[[nodiscard]] constexpr FVector2D operator-(double A) const { return {X - A, Y - A}; }
	[[nodiscard]] constexpr FVector2D operator-() const { return {-X, -Y}; }
	// Dot product.
	[[nodiscard]] constexpr double operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	// Z of the 3-D cross product.
	[[nodiscard]] constexpr double operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }
	// Exact comparison: -0 equals +0 and a NaN component makes a vector unequal even to itself.
	// Use Equals for values that went through rounding.
	[[nodiscard]] constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }

	constexpr FVector2D& operator+=(const FVector2D& V) { X += V.X; Y += V.Y; return *this; }
	constexpr FVector2D& operator-=(const FVector2D& V) { X -= V.X; Y -= V.Y; return *this; }
	constexpr FVector2D& operator*=(const FVector2D& V) { X *= V.X; Y *= V.Y; return *this; }
	constexpr FVector2D& operator/=(const FVector2D& V) { X /= V.X; Y /= V.Y; return *this; }
	// Scale is passed by value, so V *= V.X still multiplies Y by the old X: (2, 3) becomes (4,
	// 6).
	constexpr FVector2D& operator*=(double Scale) { X *= Scale; Y *= Scale; return *this; }
	constexpr FVector2D& operator/=(double Scale) { X /= Scale; Y /= Scale; return *this; }

	// Index 0 selects X and every other value selects Y, with no range check.
	double& operator[](int32 Index) { return Index == 0 ? X : Y; }
	double operator[](int32 Index) const { return Index == 0 ? X : Y; }

	[[nodiscard]] static constexpr double DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	[[nodiscard]] static constexpr double CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
	[[nodiscard]] static double Distance(const FVector2D& A, const FVector2D& B) { return (B - A).Size(); }
	// Skips the square root, so limits must be squared as well: from (0, 0) to (3, 4) this gives
	// 25 where Distance gives 5.
	[[nodiscard]] static constexpr double DistSquared(const FVector2D& A, const FVector2D& B) { return (B - A).SizeSquared(); }

	[[nodiscard]] constexpr double Dot(const FVector2D& V) const { return *this | V; }
	[[nodiscard]] double Size() const { return FMath::Sqrt(X * X + Y * Y); }
	[[nodiscard]] double Length() const { return Size(); }
	[[nodiscard]] constexpr double SizeSquared() const { return X * X + Y * Y; }
	[[nodiscard]] constexpr double SquaredLength() const { return SizeSquared(); }

	// Unit length when the squared length exceeds Tolerance, else (0, 0).
	[[nodiscard]] FVector2D GetSafeNormal(double Tolerance = UE_SMALL_NUMBER) const
	{
		// Tolerance is compared with the squared length, not the length: 0.0001 turns away vectors
		// up to 0.01 long.
		const double SquareSum = X * X + Y * Y;
		if (SquareSum > Tolerance)
		{
			const double Length = FMath::Sqrt(SquareSum);
			return {X / Length, Y / Length};
		}
		// Also reached when a component is NaN, since the comparison above is then false.
		return ZeroVector;
	}

	// A vector that is too short becomes (0, 0), and nothing tells the caller, who has to test for
	// it afterwards.
	void Normalize(double Tolerance = UE_SMALL_NUMBER) { *this = GetSafeNormal(Tolerance); }

	[[nodiscard]] bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// Each axis is tested alone and the limit itself passes, so the accepted area is a square:
		// (T, T) passes for tolerance T although its length is about 1.41 T.
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}

	[[nodiscard]] constexpr bool IsZero() const { return X == 0.0 && Y == 0.0; }

	[[nodiscard]] bool Equals(const FVector2D& V, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// A NaN on either side fails the comparison, so such vectors are never equal here.
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}

	// Infinite components count too, because the test is for finiteness and not for NaN alone.
	[[nodiscard]] bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }
	[[nodiscard]] FVector2D GetAbs() const { return {FMath::Abs(X), FMath::Abs(Y)}; }
	// Compares signed values: (-5, 2) gives 2. Go through GetAbs first to get the largest
	// magnitude, here 5.
	[[nodiscard]] constexpr double GetMax() const { return X > Y ? X : Y; }
	[[nodiscard]] constexpr double GetMin() const { return X < Y ? X : Y; }
	// Picks per axis, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
	[[nodiscard]] constexpr FVector2D ComponentMin(const FVector2D& V) const { return {X < V.X ? X : V.X, Y < V.Y ? Y : V.Y}; }
	[[nodiscard]] constexpr FVector2D ComponentMax(const FVector2D& V) const { return {X > V.X ? X : V.X, Y > V.Y ? Y : V.Y}; }

	// Turned counter-clockwise (from +X toward +Y) by AngleDeg degrees.
	[[nodiscard]] FVector2D GetRotated(double AngleDeg) const
	{
		double S;
		double C;
		// The sine comes out first, then the cosine. For 90 degrees S is 1 and C about 0, so (1,
		// 0) turns into (0, 1).
		FMath::SinCos(&S, &C, FMath::DegreesToRadians(AngleDeg));
		return {C * X - S * Y, S * X + C * Y};
	}

	[[nodiscard]] FString ToString() const { return FString::Printf("X=%3.3f Y=%3.3f", X, Y); }
};

// Inline lets many source files include this definition, and constexpr fixes the value at compile
// time, so static initialisers elsewhere can read it in any order.
inline constexpr FVector2D FVector2D::ZeroVector(0.0, 0.0);
inline constexpr FVector2D FVector2D::UnitVector(1.0, 1.0);

[[nodiscard]] constexpr FVector2D operator*(double Scale, const FVector2D& V)
{
	return V * Scale;
}

// Agrees with operator==: the double hash folds -0 into +0, so equal vectors hash alike. The
// combination depends on order, which keeps (1, 2) and (2, 1) apart.
[[nodiscard]] inline uint32 GetTypeHash(const FVector2D& V)
{
	return HashCombine(GetTypeHash(V.X), GetTypeHash(V.Y));
}

std::ostream& operator<<(std::ostream& Stream, const FVector2D& V);
