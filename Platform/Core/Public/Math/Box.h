// FBox: an axis-aligned box, empty (IsValid false) until a point is added.
#pragma once

#include "CoreTypes.h"
#include "Math/Transform.h"
#include "Math/Vector.h"

// Keeps two corners and a validity flag, and grows to cover whatever points or boxes are added
// with +=. While IsValid is 0 the zero corners mean nothing, so the first addition replaces them
// and later ones take the minimum and maximum per axis. Intersect and TransformBy test the flag
// themselves; the centre, size and inside queries read the corners as they stand, so callers
// should have a valid box first.
struct FBox
{
	FVector Min{0.0, 0.0, 0.0};
	FVector Max{0.0, 0.0, 0.0};
	uint8 IsValid = 0;

	FBox() = default;
	explicit FBox(EForceInit) {}
	FBox(const FVector& InMin, const FVector& InMax)
		: Min(InMin)
		, Max(InMax)
		, IsValid(1)
	{
	}

	static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

	FBox& operator+=(const FVector& Point)
	{
		if (IsValid)
		{
			Min = Min.ComponentMin(Point);
			Max = Max.ComponentMax(Point);
		}
		else
		{
			// Merging with the zero corners would pull the origin in: adding (5, 5, 5) to an empty
			// box must give Min = Max = (5, 5, 5).
			Min = Point;
			Max = Point;
			IsValid = 1;
		}
		return *this;
	}

	FBox& operator+=(const FBox& Other)
	{
		// An empty Other changes nothing, so its zero corners never enter the result.
		if (Other.IsValid)
		{
			if (IsValid)
			{
				Min = Min.ComponentMin(Other.Min);
				Max = Max.ComponentMax(Other.Max);
			}
			else
			{
				*this = Other;
			}
		}
		return *this;
	}

	[[nodiscard]] FBox operator+(const FVector& Point) const { return FBox(*this) += Point; }
	[[nodiscard]] FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
	[[nodiscard]] bool operator==(const FBox& Other) const
	{
		return IsValid == Other.IsValid && Min == Other.Min && Max == Other.Max;
	}

	[[nodiscard]] FVector GetCenter() const { return (Min + Max) * 0.5; }
	// Half the size: Min.X 2 and Max.X 6 give an extent of 2 around centre 4, the form BuildAABB
	// takes.
	[[nodiscard]] FVector GetExtent() const { return (Max - Min) * 0.5; }
	[[nodiscard]] FVector GetSize() const { return Max - Min; }
	[[nodiscard]] double GetVolume() const
	{
		const FVector Size = GetSize();
		return Size.X * Size.Y * Size.Z;
	}

	// Closed intervals: boxes that share a face intersect.
	[[nodiscard]] bool Intersect(const FBox& Other) const
	{
		return IsValid && Other.IsValid && Min.X <= Other.Max.X && Other.Min.X <= Max.X && Min.Y <= Other.Max.Y
			&& Other.Min.Y <= Max.Y && Min.Z <= Other.Max.Z && Other.Min.Z <= Max.Z;
	}
	// Strictly inside.
	[[nodiscard]] bool IsInside(const FVector& Point) const
	{
		return Point.X > Min.X && Point.X < Max.X && Point.Y > Min.Y && Point.Y < Max.Y && Point.Z > Min.Z && Point.Z < Max.Z;
	}
	[[nodiscard]] bool IsInsideOrOn(const FVector& Point) const
	{
		return Point.X >= Min.X && Point.X <= Max.X && Point.Y >= Min.Y && Point.Y <= Max.Y && Point.Z >= Min.Z
			&& Point.Z <= Max.Z;
	}

	[[nodiscard]] FBox ExpandBy(double Amount) const { return FBox(Min - FVector(Amount), Max + FVector(Amount)); }
	[[nodiscard]] FBox ShiftBy(const FVector& Offset) const { return FBox(Min + Offset, Max + Offset); }

	// The box around the eight transformed corners.
	[[nodiscard]] FBox TransformBy(const FTransform& Transform) const
	{
		if (!IsValid)
		{
			return FBox();
		}
		FBox Result;
		for (int32 Corner = 0; Corner < 8; ++Corner)
		{
			// Each bit of Corner picks one axis: 5 is binary 101, so it takes Max.X, Min.Y and
			// Max.Z.
			const FVector Point((Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z);
			// Under rotation any corner can become an extreme, so all eight are added; the first
			// one sets both corners of the empty Result.
			Result += Transform.TransformPosition(Point);
		}
		return Result;
	}
};
