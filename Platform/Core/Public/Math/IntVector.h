// FIntVector: three int32.
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Templates/TypeHash.h"

#include <iosfwd>

// Groups three int32 values with per-axis arithmetic, exact comparison and a matching hash, so it
// can be a key in hashed containers. Sums and products stay in int32, so the caller keeps them
// within range.
struct FIntVector
{
	int32 X = 0;
	int32 Y = 0;
	int32 Z = 0;

	static const FIntVector ZeroValue;
	// All three parts are -1, which is also a legal coordinate, so it marks "none" where negative
	// values cannot occur.
	static const FIntVector NoneValue;

	constexpr FIntVector() = default;
	constexpr FIntVector(int32 InX, int32 InY, int32 InZ)
		: X(InX)
		, Y(InY)
		, Z(InZ)
	{
	}
	// Copies one value to all three axes; explicit, so an integer is not converted by accident.
	explicit constexpr FIntVector(int32 InValue)
		: X(InValue)
		, Y(InValue)
		, Z(InValue)
	{
	}
	explicit constexpr FIntVector(EForceInit)
	{
	}

	[[nodiscard]] constexpr bool operator==(const FIntVector& Other) const
	{
		return X == Other.X && Y == Other.Y && Z == Other.Z;
	}
	[[nodiscard]] constexpr FIntVector operator+(const FIntVector& Other) const { return {X + Other.X, Y + Other.Y, Z + Other.Z}; }
	[[nodiscard]] constexpr FIntVector operator-(const FIntVector& Other) const { return {X - Other.X, Y - Other.Y, Z - Other.Z}; }
	[[nodiscard]] constexpr FIntVector operator*(int32 Scale) const { return {X * Scale, Y * Scale, Z * Scale}; }
	// Cuts toward zero on each axis: (-7, 7, 8) / 4 is (-1, 1, 2). Divisor must not be 0.
	[[nodiscard]] constexpr FIntVector operator/(int32 Divisor) const { return {X / Divisor, Y / Divisor, Z / Divisor}; }
	constexpr FIntVector& operator+=(const FIntVector& Other) { X += Other.X; Y += Other.Y; Z += Other.Z; return *this; }
	constexpr FIntVector& operator-=(const FIntVector& Other) { X -= Other.X; Y -= Other.Y; Z -= Other.Z; return *this; }

	// Index 0 is X and 1 is Y; any other index, negative ones included, reaches Z.
	int32& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	int32 operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

	[[nodiscard]] FString ToString() const { return FString::Printf("X=%d Y=%d Z=%d", X, Y, Z); }
};

inline constexpr FIntVector FIntVector::ZeroValue(0, 0, 0);
inline constexpr FIntVector FIntVector::NoneValue(INDEX_NONE, INDEX_NONE, INDEX_NONE);

[[nodiscard]] inline uint32 GetTypeHash(const FIntVector& Vector)
{
	// HashCombine takes two values, so X and Y are folded first and Z is added to that. A field
	// added to == would have to be added here too.
	return HashCombine(HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y)), GetTypeHash(Vector.Z));
}

std::ostream& operator<<(std::ostream& Stream, const FIntVector& Vector);
