#pragma once

#include "CoreMinimal.h"
#include "WaterSurfaceSwitches.h"
#include "WaterVertex.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The one normal of a water triangle: the face normal of its unclipped corners,
// (V2 - V0) x (V1 - V0), bent toward the vertical by the looks. Each is two
// square roots and six divisions in a row; worked out for several triangles side
// by side they overlap, with every triangle's own arithmetic unchanged.

namespace WaterTriangleNormals
{
	/** The looks bend every normal to this share of its tilt from the vertical. */
	inline constexpr double LookTilt = 0.22;

	/**
	 * Safe normalisation of each vector: a squared length of exactly 1 keeps it,
	 * one below 1e-8 in single precision gives zero, any other is divided by its length.
	 */
	template <int32 Count>
	FORCEINLINE void SafeNormalise(FVector (&Vectors)[Count])
	{
		// Every lane's root and quotients first, so that they overlap; then each lane keeps what its rule says.
		double SquareSums[Count];
		FVector Divided[Count];
		int32 First = 0;
#if defined(__SSE2__)
		// Two lanes to a register, every component in its own: each root and division then does two lanes'
		// work, with the same operations in the same order as one lane alone.
		for (; First + 1 < Count; First += 2)
		{
			const FVector& A = Vectors[First];
			const FVector& B = Vectors[First + 1];
			const __m128d X = _mm_set_pd(B.X, A.X);
			const __m128d Y = _mm_set_pd(B.Y, A.Y);
			const __m128d Z = _mm_set_pd(B.Z, A.Z);
			const __m128d Sum = _mm_add_pd(_mm_add_pd(_mm_mul_pd(X, X), _mm_mul_pd(Y, Y)), _mm_mul_pd(Z, Z));
			const __m128d Length = _mm_sqrt_pd(Sum);
			double Lanes[3][2];
			_mm_storeu_pd(SquareSums + First, Sum);
			_mm_storeu_pd(Lanes[0], _mm_div_pd(X, Length));
			_mm_storeu_pd(Lanes[1], _mm_div_pd(Y, Length));
			_mm_storeu_pd(Lanes[2], _mm_div_pd(Z, Length));
			Divided[First] = FVector(Lanes[0][0], Lanes[1][0], Lanes[2][0]);
			Divided[First + 1] = FVector(Lanes[0][1], Lanes[1][1], Lanes[2][1]);
		}
#endif
		for (int32 Index = First; Index < Count; ++Index)
		{
			const FVector& V = Vectors[Index];
			SquareSums[Index] = V.X * V.X + V.Y * V.Y + V.Z * V.Z;
			const double Length = FMath::Sqrt(SquareSums[Index]);
			Divided[Index] = FVector(V.X / Length, V.Y / Length, V.Z / Length);
		}
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (SquareSums[Index] == 1.0)
			{
				continue;
			}
			Vectors[Index] =
				SquareSums[Index] < static_cast<double>(UE_SMALL_NUMBER) ? FVector::ZeroVector : Divided[Index];
		}
	}

	/** The normals of Count triangles, each given by its three corners in emission order. */
	template <int32 Count>
	FORCEINLINE void Make(const FWaterVertex* const (&Triangles)[Count][3], FVector (&Out)[Count])
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const FWaterVertex& V0 = *Triangles[Index][0];
			const FWaterVertex& V1 = *Triangles[Index][1];
			const FWaterVertex& V2 = *Triangles[Index][2];
			const FVector P0(V0.X, V0.Y, V0.Z);
			Out[Index] = (FVector(V2.X, V2.Y, V2.Z) - P0) ^ (FVector(V1.X, V1.Y, V1.Z) - P0);
		}
		SafeNormalise(Out);
		const FWaterSurfaceSwitches& Switches = GetWaterSurfaceSwitches();
		if (!Switches.bDepthLook && !Switches.bFlowLook)
		{
			return;
		}
		const FVector Up(0.0, 0.0, 1.0);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Out[Index] = Up + (Out[Index] - Up) * LookTilt;
		}
		SafeNormalise(Out);
	}

	inline FVector Make(const FWaterVertex& V0, const FWaterVertex& V1, const FWaterVertex& V2)
	{
		const FWaterVertex* const Triangle[1][3] = {{&V0, &V1, &V2}};
		FVector Normal[1];
		Make(Triangle, Normal);
		return Normal[0];
	}

	/** The normals of a cell's two triangles, (0, 2, 1) and (0, 3, 2) of its corners. */
	inline void MakeCellPair(const FWaterVertex (&Corners)[4], FVector& First, FVector& Second)
	{
		const FWaterVertex* const Triangles[2][3] = {
			{&Corners[0], &Corners[2], &Corners[1]}, {&Corners[0], &Corners[3], &Corners[2]}};
		FVector Normals[2];
		Make(Triangles, Normals);
		First = Normals[0];
		Second = Normals[1];
	}

	/** The two normals of each of Count cells, as MakeCellPair gives them: cell K's at 2 K and 2 K + 1. */
	template <int32 Count>
	FORCEINLINE void MakeCellPairs(const FWaterVertex (&Corners)[Count][4], FVector (&Out)[2 * Count])
	{
		const FWaterVertex* Triangles[2 * Count][3];
		for (int32 Cell = 0; Cell < Count; ++Cell)
		{
			const FWaterVertex(&C)[4] = Corners[Cell];
			Triangles[2 * Cell][0] = &C[0];
			Triangles[2 * Cell][1] = &C[2];
			Triangles[2 * Cell][2] = &C[1];
			Triangles[2 * Cell + 1][0] = &C[0];
			Triangles[2 * Cell + 1][1] = &C[3];
			Triangles[2 * Cell + 1][2] = &C[2];
		}
		Make(Triangles, Out);
	}
}
