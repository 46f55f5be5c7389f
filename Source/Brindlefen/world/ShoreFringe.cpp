#include "DemoDamGrid.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "WaterEmitContext.h"
#include "WaterSurfaceCells.h"
#include "WaterSurfaceSwitches.h"
#include "WaterVertexContext.h"

#include <limits>

/**
 * A dry cell beside the water as the fringe sees it. Corner k and neighbour n
 * go around the cell from its south-west corner and its south side; neighbour n
 * shares corners n and n + 1.
 */
struct FShoreFringeCell
{
	int32 Column = 0;
	int32 Row = 0;
	double Ground[4] = {};
	bool bWet[4] = {};
	bool bConnected[4] = {};
	/** Water level of each connected neighbour, cm. */
	double Level[4] = {};
	/** The fringe's level: the lowest connected level that stands clear of its shared corners, cm. */
	double FringeLevel = 0.0;
};

namespace
{
	constexpr int32 CornerOffsets[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	constexpr int32 NeighbourOffsets[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

	/** A neighbour's level sets the fringe level only this far above its lower shared corner, cm. */
	constexpr double MinLevelAboveCornerCm = 1.5;
	/** Levels within this of the fringe level count as the same water, cm. */
	constexpr double LevelAgreementCm = 4.0;
	/** A corner is under water when its DepthAboveGround exceeds this, cm. */
	constexpr double UnderWaterCm = 1e-4;
	/** Stitched corners taken from two neighbours must agree this closely, cm. */
	constexpr double StitchToleranceCm = 0.025;

	constexpr double NoLevel = std::numeric_limits<double>::max();

	int32 NextCorner(int32 K)
	{
		return (K + 1) % 4;
	}

	bool IsUnderWater(const FWaterVertex& A, const FWaterVertex& B)
	{
		return FMath::Max(A.DepthAboveGround, B.DepthAboveGround) > UnderWaterCm;
	}

	bool DiffersFrom(const FWaterVertex& A, const FWaterVertex& B)
	{
		return FMath::Abs(A.X - B.X) > StitchToleranceCm || FMath::Abs(A.Y - B.Y) > StitchToleranceCm
			|| FMath::Abs(A.Z - B.Z) > StitchToleranceCm;
	}
}

void ANativeRiverReach::EmitShoreFringe(
	FWaterEmitContext& Context, const FWaterVertexContext& VertexContext, const TSet<int32>& FringeCells) const
{
	const bool bStitched = GetWaterSurfaceSwitches().bStitchedShore;
	FShoreFringeCell Fringe;
	for (const int32 Cell : FringeCells)
	{
		if (!GatherFringeCell(Cell % ReachGridCells, Cell / ReachGridCells, Fringe))
		{
			continue;
		}
		if (bStitched)
		{
			EmitStitchedFringeCell(Context, VertexContext, Fringe);
		}
		else
		{
			EmitPlainFringeCell(Context, Fringe);
		}
	}
}

bool ANativeRiverReach::GatherFringeCell(int32 Column, int32 Row, FShoreFringeCell& Out) const
{
	const FPatchModel& Model = *WorldModel;
	Out.Column = Column;
	Out.Row = Row;
	for (int32 K = 0; K < 4; ++K)
	{
		Out.Ground[K] = VertexHeight(Column + CornerOffsets[K][0], Row + CornerOffsets[K][1]);
	}
	const bool bDamClosed = DemoGate && Column >= DemoDamFirstColumn && Column <= DemoDamLastColumn
		&& !(Column == DemoGateColumn && bDemoGateOpen);
	const bool bCheckPieces = !BarrierPieces.IsEmpty();
	Out.FringeLevel = NoLevel;
	for (int32 N = 0; N < 4; ++N)
	{
		const int32 NeighbourColumn = Column + NeighbourOffsets[N][0];
		const int32 NeighbourRow = Row + NeighbourOffsets[N][1];
		Out.bWet[N] = IsSurfaceWetCell(Model, NeighbourColumn, NeighbourRow);
		Out.bConnected[N] = false;
		if (!Out.bWet[N])
		{
			continue;
		}
		const bool bAcrossDam = bDamClosed && NeighbourColumn == Column
			&& FMath::Min(Row, NeighbourRow) == DemoDamRow - 1 && FMath::Max(Row, NeighbourRow) == DemoDamRow;
		if (bAcrossDam || (bCheckPieces && IsFaceClosed(Column, Row, NeighbourColumn, NeighbourRow)))
		{
			continue;
		}
		Out.bConnected[N] = true;
		Out.Level[N] = Model.SurfaceLevel(NeighbourColumn, NeighbourRow) * 100.0;
		if (Out.Level[N] > FMath::Min(Out.Ground[N], Out.Ground[NextCorner(N)]) + MinLevelAboveCornerCm)
		{
			Out.FringeLevel = FMath::Min(Out.FringeLevel, Out.Level[N]);
		}
	}
	return Out.FringeLevel != NoLevel;
}

void ANativeRiverReach::EmitPlainFringeCell(FWaterEmitContext& Context, const FShoreFringeCell& Fringe) const
{
	const double L = Fringe.FringeLevel;
	FWaterVertex P[4];
	for (int32 K = 0; K < 4; ++K)
	{
		P[K].X = ReachVertexWorldCm(Fringe.Column + CornerOffsets[K][0]);
		P[K].Y = ReachVertexWorldCm(Fringe.Row + CornerOffsets[K][1]);
		P[K].Z = L;
		P[K].DepthAboveGround = WaterDepthAboveGround(L, Fringe.Ground[K]);
	}
	// Whether the sheet reaches toward neighbour N: its water agrees with the fringe and covers a shared corner.
	const auto Reaches = [&Fringe, &P, L](int32 N)
	{
		return Fringe.bConnected[N] && FMath::Abs(Fringe.Level[N] - L) < LevelAgreementCm
			&& IsUnderWater(P[N], P[NextCorner(N)]);
	};
	const bool bQ = Reaches(0) || Reaches(1);
	const bool bR = Reaches(2) || Reaches(3);
	const bool bS = IsUnderWater(P[0], P[2]);
	if (bQ || (bR && bS))
	{
		EmitWaterTriangle(Context, P[0], P[2], P[1], Fringe.Column, Fringe.Row);
	}
	if (bR || (bQ && bS))
	{
		EmitWaterTriangle(Context, P[0], P[3], P[2], Fringe.Column, Fringe.Row);
	}
}

void ANativeRiverReach::EmitStitchedFringeCell(
	FWaterEmitContext& Context, const FWaterVertexContext& VertexContext, const FShoreFringeCell& Fringe) const
{
	const int32 Column = Fringe.Column;
	const int32 Row = Fringe.Row;
	FWaterVertex V[4];
	bool bSet[4] = {};
	bool bUsed[4] = {};
	for (int32 N = 0; N < 4; ++N)
	{
		if (!Fringe.bConnected[N])
		{
			continue;
		}
		// The shared corners exactly as the neighbour's own triangles have them.
		const int32 SourceX = Column + NeighbourOffsets[N][0];
		const int32 SourceY = Row + NeighbourOffsets[N][1];
		const int32 M = NextCorner(N);
		FWaterVertex A;
		FWaterVertex B;
		WaterSurfaceVertex(VertexContext, A, Column + CornerOffsets[N][0], Row + CornerOffsets[N][1], SourceX, SourceY);
		WaterSurfaceVertex(VertexContext, B, Column + CornerOffsets[M][0], Row + CornerOffsets[M][1], SourceX, SourceY);
		if (!IsUnderWater(A, B))
		{
			continue;
		}
		if (FMath::Max(A.Z, B.Z) > Fringe.Level[N] + LevelAgreementCm)
		{
			return;
		}
		if ((bSet[N] && DiffersFrom(V[N], A)) || (bSet[M] && DiffersFrom(V[M], B)))
		{
			return;
		}
		V[N] = A;
		V[M] = B;
		bSet[N] = bSet[M] = true;
		bUsed[N] = true;
	}
	if (!bUsed[0] && !bUsed[1] && !bUsed[2] && !bUsed[3])
	{
		return;
	}
	for (int32 K = 0; K < 4; ++K)
	{
		if (bSet[K])
		{
			continue;
		}
		FWaterVertex W;
		WaterSurfaceVertex(VertexContext, W, Column + CornerOffsets[K][0], Row + CornerOffsets[K][1], Column, Row);
		const double Z = FMath::Min(Fringe.FringeLevel, W.Z);
		V[K] = {W.X, W.Y, Z, WaterDepthAboveGround(Z, Fringe.Ground[K]), 0.0, 0.0, 0.0};
	}
	// Water that cannot reach the cell must not be drawn over the corners it borders.
	for (int32 N = 0; N < 4; ++N)
	{
		if (Fringe.bWet[N] && !bUsed[N] && IsUnderWater(V[N], V[NextCorner(N)]))
		{
			return;
		}
	}
	const bool bQ = bUsed[0] || bUsed[1];
	const bool bR = bUsed[2] || bUsed[3];
	const bool bS = IsUnderWater(V[0], V[2]);
	if (bQ || (bR && bS))
	{
		RefineShoreTriangle(Context, V[0], V[2], V[1], Column, Row);
	}
	if (bR || (bQ && bS))
	{
		RefineShoreTriangle(Context, V[0], V[3], V[2], Column, Row);
	}
}
