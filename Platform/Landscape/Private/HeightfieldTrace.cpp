/*
 * Finds where a segment first meets a landscape heightfield, and prepares the height bounds that
 * let long traces skip ground. A trace with the same X and Y at both ends is answered by
 * interpolating in one triangle. Other traces move into grid space, are clipped to the component's
 * box and walk blocks of quads, then the quads of blocks whose height range they can touch.
 * BuildBlockBounds fills the bounds this second path reads, so it must run after the heights or
 * their size change and before the next such trace.
 */
#include "HeightfieldTrace.h"

#include "Collision/SegmentTests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
	constexpr double Infinity = std::numeric_limits<double>::infinity();
	using UE::Collision::IntersectTriangle;

	// The component's placement and heights, with the trace in its grid space:
	// X and Y in quads, Z in cm above the component.
	struct FGrid
	{
		double OriginX;
		double OriginY;
		double OriginZ;
		double QuadX;
		double QuadY;
		int32 Quads;
		const double* Heights;

		double H(int32 Column, int32 Row) const { return Heights[Row * (Quads + 1) + Column]; }

		// The upward normal, in world space, of the triangle of quad (I, J) that
		// holds the point (Fx, Fy) of the quad.
		FVector TriangleNormal(int32 I, int32 J, double Fx, double Fy) const
		{
			const double H00 = H(I, J);
			const double H11 = H(I + 1, J + 1);
			if (Fx >= Fy)
			{
				const double H10 = H(I + 1, J);
				// The slopes are (H10 - H00) / QuadX and (H11 - H10) / QuadY; the normal (-slopeX,
				// -slopeY, 1) is multiplied by QuadX * QuadY to avoid the divisions. With 75 cm
				// quads and H00, H10, H11 of 0, 75, 75 it points along (-1, 0, 1).
				return FVector(-(H10 - H00) * QuadY, QuadX * (H10 - H11), QuadX * QuadY).GetSafeNormal();
			}
			const double H01 = H(I, J + 1);
			return FVector(QuadY * (H01 - H11), -QuadX * (H01 - H00), QuadX * QuadY).GetSafeNormal();
		}
	};

	FGrid MakeGrid(const ULandscapeHeightfieldCollisionComponent& Component)
	{
		const FTransform& Transform = Component.GetComponentTransform();
		const FVector Location = Transform.GetLocation();
		const FVector Scale = Transform.GetScale3D();
		return {Location.X, Location.Y, Location.Z, Scale.X, Scale.Y, Component.CollisionSizeQuads,
			Component.GetHeights().GetData()};
	}

	// The surface straight below or above a point, summed in the order the
	// world's own TerrainHeightAt sums, so both give the same bits.
	bool TraceVertical(const FGrid& Grid, const FVector& Start, const FVector& End, double MaxTime,
		FPrimitiveTraceResult& OutResult)
	{
		const double U = (Start.X - Grid.OriginX) / Grid.QuadX;
		const double V = (Start.Y - Grid.OriginY) / Grid.QuadY;
		// Written as a negated range test so that a NaN coordinate also counts as outside.
		if (!(U >= 0.0 && U <= Grid.Quads && V >= 0.0 && V <= Grid.Quads))
		{
			return false;
		}
		// On the far edge U equals Quads; the point is then held to the last quad with Fx = 1, so
		// no vertex beyond the grid is read.
		const int32 I = std::min(static_cast<int32>(U), Grid.Quads - 1);
		const int32 J = std::min(static_cast<int32>(V), Grid.Quads - 1);
		const double Fx = U - I;
		const double Fy = V - J;
		const double H00 = Grid.H(I, J);
		const double H11 = Grid.H(I + 1, J + 1);
		// The three weights sum to 1: Fx = 0.75 and Fy = 0.25 give 0.25 * H00 + 0.5 * H10 + 0.25 *
		// H11.
		const double Height = Fx >= Fy ? (1.0 - Fx) * H00 + (Fx - Fy) * Grid.H(I + 1, J) + Fy * H11
									   : (1.0 - Fy) * H00 + (Fy - Fx) * Grid.H(I, J + 1) + Fx * H11;
		const double Z = Grid.OriginZ == 0.0 ? Height : Grid.OriginZ + Height;
		const double Low = std::min(Start.Z, End.Z);
		const double High = std::max(Start.Z, End.Z);
		if (!(Z >= Low && Z <= High))
		{
			return false;
		}
		// Going from Z 300 down to 100, a surface at 150 gives 150 / 200 = 0.75. A zero-length
		// trace gets here only when it lies exactly on the surface, and takes time 0 instead of
		// dividing 0 by 0.
		const double Time = Start.Z == End.Z ? 0.0 : (Start.Z - Z) / (Start.Z - End.Z);
		if (Time > MaxTime)
		{
			return false;
		}
		const FVector Up = Grid.TriangleNormal(I, J, Fx, Fy);
		OutResult.Time = Time;
		OutResult.ImpactPoint = FVector(Start.X, Start.Y, Z);
		OutResult.ImpactNormal = End.Z > Start.Z ? -Up : Up;
		OutResult.bStartPenetrating = false;
		// Two faces a quad, numbered as Trace numbers them: with 126 quads a side, the Y-side
		// triangle of quad (3, 2) is (2 * 126 + 3) * 2 + 1 = 511.
		OutResult.FaceIndex = (J * Grid.Quads + I) * 2 + (Fx >= Fy ? 0 : 1);
		return true;
	}

	struct FCellHit
	{
		double Time = Infinity;
		int32 I = 0;
		int32 J = 0;
		bool bUpper = false;
	};

	// Both triangles of quad (I, J); the nearer hit within [0, MaxTime].
	bool TraceQuad(const FGrid& Grid, const FVector& Origin, const FVector& Delta, int32 I, int32 J, double MaxTime,
		FCellHit& OutHit)
	{
		const FVector P00(I, J, Grid.H(I, J));
		const FVector P10(I + 1, J, Grid.H(I + 1, J));
		const FVector P11(I + 1, J + 1, Grid.H(I + 1, J + 1));
		const FVector P01(I, J + 1, Grid.H(I, J + 1));
		bool bHit = false;
		double Time;
		// OutHit carries the best hit so far from quad to quad. The strict comparison keeps the
		// earlier find on an exact tie, so a tie on the diagonal goes to the X-side triangle, as
		// Fx >= Fy does in the vertical path.
		if (IntersectTriangle(Origin, Delta, P00, P10, P11, Time) && Time >= 0.0 && Time <= MaxTime && Time < OutHit.Time)
		{
			OutHit = {Time, I, J, false};
			bHit = true;
		}
		if (IntersectTriangle(Origin, Delta, P00, P11, P01, Time) && Time >= 0.0 && Time <= MaxTime && Time < OutHit.Time)
		{
			OutHit = {Time, I, J, true};
			bHit = true;
		}
		return bHit;
	}

	// Height changes linearly along the segment, so the two ends of the span give its extremes.
	// Touching a bound is not a miss; a flat quad, where Low equals High, depends on that.
	bool SpanMisses(const FVector& Origin, const FVector& Delta, double TEnter, double TExit, double Low, double High)
	{
		const double ZA = Origin.Z + Delta.Z * TEnter;
		const double ZB = Origin.Z + Delta.Z * TExit;
		return std::max(ZA, ZB) < Low || std::min(ZA, ZB) > High;
	}
}

bool FHeightfieldTrace::Trace(const ULandscapeHeightfieldCollisionComponent& Component, const FVector& Start,
	const FVector& End, double MaxTime, FPrimitiveTraceResult& OutResult)
{
	if (Component.CollisionSizeQuads <= 0 || Component.GetHeights().Num() == 0)
	{
		return false;
	}
	const FGrid Grid = MakeGrid(Component);
	if (Start.X == End.X && Start.Y == End.Y)
	{
		return TraceVertical(Grid, Start, End, MaxTime, OutResult);
	}
	// Only X and Y are scaled, as heights are already in cm. The mapping is linear, so a time
	// found in grid space holds for the world segment too.
	const FVector Origin((Start.X - Grid.OriginX) / Grid.QuadX, (Start.Y - Grid.OriginY) / Grid.QuadY, Start.Z - Grid.OriginZ);
	const FVector Delta((End.X - Start.X) / Grid.QuadX, (End.Y - Start.Y) / Grid.QuadY, End.Z - Start.Z);
	if (!UE::Collision::IsTraceableSegment(Origin, Origin + Delta))
	{
		return false;
	}
	double TEnter = 0.0;
	double TExit = MaxTime;
	const FVector GridMin(0.0, 0.0, Component.MinHeight);
	const FVector GridMax(Grid.Quads, Grid.Quads, Component.MaxHeight);
	if (!UE::Collision::ClipSegmentToBox(Origin, Delta, GridMin, GridMax, TEnter, TExit))
	{
		return false;
	}

	const int32 N = Grid.Quads;
	const int32 Blocks = Component.BlocksPerSide;
	FCellHit Hit;
	const auto VisitQuad = [&](int32 I, int32 J, double QuadEnter, double QuadExit) {
		const double Low = std::min(std::min(Grid.H(I, J), Grid.H(I + 1, J)), std::min(Grid.H(I, J + 1), Grid.H(I + 1, J + 1)));
		const double High = std::max(std::max(Grid.H(I, J), Grid.H(I + 1, J)), std::max(Grid.H(I, J + 1), Grid.H(I + 1, J + 1)));
		if (SpanMisses(Origin, Delta, QuadEnter, QuadExit, Low, High))
		{
			return false;
		}
		// The hit is limited by MaxTime and not by QuadExit, so one that rounding puts just
		// outside the quad's span still counts.
		return TraceQuad(Grid, Origin, Delta, I, J, MaxTime, Hit);
	};
	const auto VisitBlock = [&](int32 BlockX, int32 BlockY, double BlockEnter, double BlockExit) {
		const int32 Index = BlockY * Blocks + BlockX;
		if (SpanMisses(Origin, Delta, BlockEnter, BlockExit, Component.BlockMin[Index], Component.BlockMax[Index]))
		{
			return false;
		}
		const int32 FirstX = BlockX * BlockQuads;
		const int32 FirstY = BlockY * BlockQuads;
		// The last block may be partial: 126 quads make 16 blocks a side, and block 15 covers
		// quads 120 to 125.
		const UE::Collision::FGridCells Quads{
			0.0, 0.0, 1.0, 1.0, FirstX, FirstY, std::min(FirstX + BlockQuads, N) - 1, std::min(FirstY + BlockQuads, N) - 1};
		return UE::Collision::WalkGridCells(Origin, Delta, BlockEnter, BlockExit, Quads, VisitQuad);
	};
	const UE::Collision::FGridCells BlockGrid{0.0, 0.0, BlockQuads, BlockQuads, 0, 0, Blocks - 1, Blocks - 1};
	if (!UE::Collision::WalkGridCells(Origin, Delta, TEnter, TExit, BlockGrid, VisitBlock))
	{
		return false;
	}
	// TriangleNormal only needs the side of the diagonal, so a corner of the quad, (0, 1) or (1,
	// 0), serves as the point.
	const FVector Up = Grid.TriangleNormal(Hit.I, Hit.J, Hit.bUpper ? 0.0 : 1.0, Hit.bUpper ? 1.0 : 0.0);
	const FVector WorldDelta = End - Start;
	OutResult.Time = Hit.Time;
	OutResult.ImpactPoint = Start + WorldDelta * Hit.Time;
	OutResult.ImpactNormal = (Up | WorldDelta) > 0.0 ? -Up : Up;
	OutResult.bStartPenetrating = false;
	OutResult.FaceIndex = (Hit.J * N + Hit.I) * 2 + (Hit.bUpper ? 1 : 0);
	return true;
}

void FHeightfieldTrace::BuildBlockBounds(ULandscapeHeightfieldCollisionComponent& Component)
{
	const int32 N = Component.CollisionSizeQuads;
	const TArray<double>& Heights = Component.Heights;
	const int32 Blocks = (N + BlockQuads - 1) / BlockQuads;
	Component.BlocksPerSide = Blocks;
	Component.BlockMin.Init(Infinity, Blocks * Blocks);
	Component.BlockMax.Init(-Infinity, Blocks * Blocks);
	Component.MinHeight = Infinity;
	Component.MaxHeight = -Infinity;
	for (const double Height : Heights)
	{
		Component.MinHeight = std::min(Component.MinHeight, Height);
		Component.MaxHeight = std::max(Component.MaxHeight, Height);
	}
	// A block's bounds take in the vertices on its far edges too.
	for (int32 BlockY = 0; BlockY < Blocks; ++BlockY)
	{
		for (int32 BlockX = 0; BlockX < Blocks; ++BlockX)
		{
			double Low = Infinity;
			double High = -Infinity;
			// Block 0 reads vertex rows 0 to 8 and block 1 starts at 8 again. If the shared row
			// were left out, a peak on it could lie outside the bounds and VisitBlock would skip
			// quads that rise to it.
			for (int32 Row = BlockY * BlockQuads; Row <= std::min((BlockY + 1) * BlockQuads, N); ++Row)
			{
				for (int32 Column = BlockX * BlockQuads; Column <= std::min((BlockX + 1) * BlockQuads, N); ++Column)
				{
					const double Height = Heights[Row * (N + 1) + Column];
					Low = std::min(Low, Height);
					High = std::max(High, Height);
				}
			}
			Component.BlockMin[BlockY * Blocks + BlockX] = Low;
			Component.BlockMax[BlockY * Blocks + BlockX] = High;
		}
	}
}
