#include "HeightfieldTrace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
	constexpr double Infinity = std::numeric_limits<double>::infinity();
	// Barycentric slack, so a segment through a shared triangle edge meets one of them.
	constexpr double EdgeSlack = 1e-9;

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
		if (!(U >= 0.0 && U <= Grid.Quads && V >= 0.0 && V <= Grid.Quads))
		{
			return false;
		}
		const int32 I = std::min(static_cast<int32>(U), Grid.Quads - 1);
		const int32 J = std::min(static_cast<int32>(V), Grid.Quads - 1);
		const double Fx = U - I;
		const double Fy = V - J;
		const double H00 = Grid.H(I, J);
		const double H11 = Grid.H(I + 1, J + 1);
		const double Height = Fx >= Fy ? (1.0 - Fx) * H00 + (Fx - Fy) * Grid.H(I + 1, J) + Fy * H11
									   : (1.0 - Fy) * H00 + (Fy - Fx) * Grid.H(I, J + 1) + Fx * H11;
		const double Z = Grid.OriginZ == 0.0 ? Height : Grid.OriginZ + Height;
		const double Low = std::min(Start.Z, End.Z);
		const double High = std::max(Start.Z, End.Z);
		if (!(Z >= Low && Z <= High))
		{
			return false;
		}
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
		OutResult.FaceIndex = (J * Grid.Quads + I) * 2 + (Fx >= Fy ? 0 : 1);
		return true;
	}

	// Moller-Trumbore in grid space, where the segment's time is the same as in
	// world space.
	bool IntersectTriangle(const FVector& Origin, const FVector& Delta, const FVector& P0, const FVector& P1,
		const FVector& P2, double& OutTime)
	{
		const FVector Edge1 = P1 - P0;
		const FVector Edge2 = P2 - P0;
		const FVector PVec = Delta ^ Edge2;
		const double Det = Edge1 | PVec;
		if (std::abs(Det) < 1e-300)
		{
			return false;
		}
		const double InvDet = 1.0 / Det;
		const FVector TVec = Origin - P0;
		const double U = (TVec | PVec) * InvDet;
		if (U < -EdgeSlack || U > 1.0 + EdgeSlack)
		{
			return false;
		}
		const FVector QVec = TVec ^ Edge1;
		const double V = (Delta | QVec) * InvDet;
		if (V < -EdgeSlack || U + V > 1.0 + EdgeSlack)
		{
			return false;
		}
		OutTime = (Edge2 | QVec) * InvDet;
		return true;
	}

	// Visits the cells of a square grid that the segment's X-Y path crosses
	// between times TStart and TEnd, nearest first, until Visit returns true.
	template <typename FVisit>
	bool WalkCells(const FVector& Origin, const FVector& Delta, double TStart, double TEnd, double CellSize, int32 MinX,
		int32 MinY, int32 MaxX, int32 MaxY, FVisit&& Visit)
	{
		const double StartX = Origin.X + Delta.X * TStart;
		const double StartY = Origin.Y + Delta.Y * TStart;
		int32 CellX = std::clamp(static_cast<int32>(std::floor(StartX / CellSize)), MinX, MaxX);
		int32 CellY = std::clamp(static_cast<int32>(std::floor(StartY / CellSize)), MinY, MaxY);
		const int32 StepX = Delta.X > 0.0 ? 1 : (Delta.X < 0.0 ? -1 : 0);
		const int32 StepY = Delta.Y > 0.0 ? 1 : (Delta.Y < 0.0 ? -1 : 0);
		double NextX = StepX ? ((CellX + (StepX > 0 ? 1 : 0)) * CellSize - Origin.X) / Delta.X : Infinity;
		double NextY = StepY ? ((CellY + (StepY > 0 ? 1 : 0)) * CellSize - Origin.Y) / Delta.Y : Infinity;
		const double StepTimeX = StepX ? CellSize / std::abs(Delta.X) : Infinity;
		const double StepTimeY = StepY ? CellSize / std::abs(Delta.Y) : Infinity;
		double Time = TStart;
		for (;;)
		{
			const double Exit = std::min(std::min(NextX, NextY), TEnd);
			if (Visit(CellX, CellY, Time, Exit))
			{
				return true;
			}
			if (Exit >= TEnd)
			{
				return false;
			}
			if (NextX <= NextY)
			{
				CellX += StepX;
				Time = NextX;
				NextX += StepTimeX;
			}
			else
			{
				CellY += StepY;
				Time = NextY;
				NextY += StepTimeY;
			}
			if (CellX < MinX || CellX > MaxX || CellY < MinY || CellY > MaxY)
			{
				return false;
			}
		}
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
	const FVector Origin((Start.X - Grid.OriginX) / Grid.QuadX, (Start.Y - Grid.OriginY) / Grid.QuadY, Start.Z - Grid.OriginZ);
	const FVector Delta((End.X - Start.X) / Grid.QuadX, (End.Y - Start.Y) / Grid.QuadY, End.Z - Start.Z);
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
		return WalkCells(Origin, Delta, BlockEnter, BlockExit, 1.0, FirstX, FirstY, std::min(FirstX + BlockQuads, N) - 1,
			std::min(FirstY + BlockQuads, N) - 1, VisitQuad);
	};
	if (!WalkCells(Origin, Delta, TEnter, TExit, BlockQuads, 0, 0, Blocks - 1, Blocks - 1, VisitBlock))
	{
		return false;
	}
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
