// FIntPoint: a pair of int32, used as a tile or vertex key.
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Templates/TypeHash.h"

#include <iosfwd>

// Pairs two int32 values with per-axis arithmetic, comparison and hashing, so it can serve as a
// key in hashed containers. Operations return new points except for the compound assignments and
// the writable operator[], and apart from SizeSquared they work in plain int32, so the caller
// keeps results within range.
struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	static const FIntPoint ZeroValue;
	// (-1, -1) is an ordinary value and equals any point with those coordinates, so it works as a
	// "none" marker where negative coordinates cannot occur.
	static const FIntPoint NoneValue;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY)
		: X(InX)
		, Y(InY)
	{
	}
	// Explicit, so a lone integer does not silently become a point; 3 gives (3, 3).
	explicit constexpr FIntPoint(int32 InXY)
		: X(InXY)
		, Y(InXY)
	{
	}
	explicit constexpr FIntPoint(EForceInit)
	{
	}

	[[nodiscard]] constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	[[nodiscard]] constexpr FIntPoint operator+(const FIntPoint& Other) const { return {X + Other.X, Y + Other.Y}; }
	[[nodiscard]] constexpr FIntPoint operator-(const FIntPoint& Other) const { return {X - Other.X, Y - Other.Y}; }
	[[nodiscard]] constexpr FIntPoint operator*(int32 Scale) const { return {X * Scale, Y * Scale}; }
	// Integer division cuts toward zero: (-5, 5) / 4 is (-1, 1), where flooring would give -2 for
	// X. Divisor must not be 0.
	[[nodiscard]] constexpr FIntPoint operator/(int32 Divisor) const { return {X / Divisor, Y / Divisor}; }
	[[nodiscard]] constexpr FIntPoint operator-() const { return {-X, -Y}; }
	constexpr FIntPoint& operator+=(const FIntPoint& Other) { X += Other.X; Y += Other.Y; return *this; }
	constexpr FIntPoint& operator-=(const FIntPoint& Other) { X -= Other.X; Y -= Other.Y; return *this; }
	constexpr FIntPoint& operator*=(int32 Scale) { X *= Scale; Y *= Scale; return *this; }
	constexpr FIntPoint& operator/=(int32 Divisor) { X /= Divisor; Y /= Divisor; return *this; }

	// Every index other than 0 reaches Y, with no range check.
	int32& operator[](int32 Index) { return Index == 0 ? X : Y; }
	int32 operator[](int32 Index) const { return Index == 0 ? X : Y; }

	[[nodiscard]] constexpr int32 GetMax() const { return X > Y ? X : Y; }
	[[nodiscard]] constexpr int32 GetMin() const { return X < Y ? X : Y; }
	// Widens before multiplying: 50000 squared is 2,500,000,000, more than an int32 holds.
	[[nodiscard]] constexpr int64 SizeSquared() const { return static_cast<int64>(X) * X + static_cast<int64>(Y) * Y; }
	// Chosen per axis, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
	[[nodiscard]] constexpr FIntPoint ComponentMin(const FIntPoint& Other) const
	{
		return {X < Other.X ? X : Other.X, Y < Other.Y ? Y : Other.Y};
	}
	[[nodiscard]] constexpr FIntPoint ComponentMax(const FIntPoint& Other) const
	{
		return {X > Other.X ? X : Other.X, Y > Other.Y ? Y : Other.Y};
	}

	[[nodiscard]] FString ToString() const { return FString::Printf("X=%d Y=%d", X, Y); }
};

inline constexpr FIntPoint FIntPoint::ZeroValue(0, 0);
inline constexpr FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);

[[nodiscard]] inline uint32 GetTypeHash(const FIntPoint& Point)
{
	// Hashes the same fields == compares, so equal points hash alike.
	return HashCombine(GetTypeHash(Point.X), GetTypeHash(Point.Y));
}

std::ostream& operator<<(std::ostream& Stream, const FIntPoint& Point);
