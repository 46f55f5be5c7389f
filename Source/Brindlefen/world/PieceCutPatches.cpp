#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "WaterCutPlanes.h"
#include "WaterEmitContext.h"
#include "WaterPolygonClip.h"
#include "WaterSurfaceCells.h"
#include "WaterVertexContext.h"

namespace
{
	/** Patch parts, crest quads and outlines with less than this of twice their area are too thin to count, cm2. */
	constexpr double MinShoelaceSum = 0.001;

	using FOutlineList = TArray<FWaterOutline, TInlineAllocator<4>>;

	/**
	 * What of one patch triangle stays in the cell: beyond the piece's far face,
	 * above the ground, and clear of the other pieces' slabs, the spill crests and
	 * the water already drawn there.
	 */
	void CutPatchTriangle(const FWaterVertex& K0, const FWaterVertex& K1, const FWaterVertex& K2,
		TConstArrayView<FPieceCut> Cuts, int32 OwnCut, const TArray<FSpillCrestQuad>* CrestQuads,
		const FOutlineList& Outlines, FWaterPolygonList& Out)
	{
		const FPieceCut& Cut = Cuts[OwnCut];
		const FWaterVertex Triangle[3] = {K0, K1, K2};
		FWaterPolygon W = ClipWaterPolygon(TConstArrayView<FWaterVertex>(Triangle, 3), FAlongFromStart{Cut}, true);
		W = ClipWaterPolygon(W, FAlongToEnd{Cut}, true);
		W = ClipWaterPolygon(W, FFarSideOuter{Cut}, true);
		W = ClipWaterPolygon(W, FAtOrAboveGround(), true);
		Out.Reset();
		if (W.Num() < 3)
		{
			return;
		}
		Out.Add(MoveTemp(W));
		for (int32 Index = 0; Index < Cuts.Num() && !Out.IsEmpty(); ++Index)
		{
			if (Index != OwnCut)
			{
				SubtractPieceSlab(Out, Cuts[Index]);
			}
		}
		const auto SubtractOutline = [&Out](TConstArrayView<FVector2D> Outline)
		{
			const double Area2 = ShoelaceSum(Outline);
			if (FMath::Abs(Area2) >= MinShoelaceSum)
			{
				SubtractConvexOutline(Out, Outline, Area2 > 0.0 ? 1.0 : -1.0);
			}
		};
		if (CrestQuads)
		{
			for (int32 Index = 0; Index < CrestQuads->Num() && !Out.IsEmpty(); ++Index)
			{
				const FSpillCrestQuad& Quad = (*CrestQuads)[Index];
				const FVector2D Corners[4] = {Quad.UpstreamA, Quad.UpstreamB, Quad.DownstreamB, Quad.DownstreamA};
				SubtractOutline(TConstArrayView<FVector2D>(Corners, 4));
			}
		}
		for (int32 Index = 0; Index < Outlines.Num() && !Out.IsEmpty(); ++Index)
		{
			if (Outlines[Index].Num() >= 3)
			{
				SubtractOutline(Outlines[Index]);
			}
		}
	}
}

bool ANativeRiverReach::PieceCutPatchCorners(const FWaterVertexContext& VertexContext, const FPieceCut& Cut,
	int32 Col, int32 Row, FWaterVertex (&Corners)[4]) const
{
	const int32 NeighbourCol = Cut.NeighbourCell.X;
	const int32 NeighbourRow = Cut.NeighbourCell.Y;
	if (!IsSurfaceWetCell(*WorldModel, NeighbourCol, NeighbourRow))
	{
		return false;
	}
	// The neighbour's water at the face it shares with the cell, at the face's two ends.
	const bool bAcrossColumns = NeighbourCol != Col;
	FWaterVertex Face[2];
	if (bAcrossColumns)
	{
		const int32 FaceX = FMath::Max(NeighbourCol, Col);
		WaterSurfaceVertex(VertexContext, Face[0], FaceX, Row, NeighbourCol, NeighbourRow);
		WaterSurfaceVertex(VertexContext, Face[1], FaceX, Row + 1, NeighbourCol, NeighbourRow);
	}
	else
	{
		const int32 FaceY = FMath::Max(NeighbourRow, Row);
		WaterSurfaceVertex(VertexContext, Face[0], Col, FaceY, NeighbourCol, NeighbourRow);
		WaterSurfaceVertex(VertexContext, Face[1], Col + 1, FaceY, NeighbourCol, NeighbourRow);
	}
	if (!(FMath::Max(Face[0].DepthAboveGround, Face[1].DepthAboveGround) > 0.0))
	{
		return false;
	}

	// Carried flat across the cell: each corner takes the sample at its end of the face.
	const FIntPoint Vertices[4] = {{Col, Row}, {Col + 1, Row}, {Col + 1, Row + 1}, {Col, Row + 1}};
	for (int32 K = 0; K < 4; ++K)
	{
		const FIntPoint& V = Vertices[K];
		const bool bFarEnd = bAcrossColumns ? V.Y != Row : V.X != Col;
		Corners[K] = Face[bFarEnd ? 1 : 0];
		Corners[K].X = ReachVertexWorldCm(V.X);
		Corners[K].Y = ReachVertexWorldCm(V.Y);
		Corners[K].DepthAboveGround = WaterDepthAboveGround(Corners[K].Z, VertexHeight(V.X, V.Y));
	}
	return true;
}

void ANativeRiverReach::FillPieceCutPatches(FWaterEmitContext& Context, const FWaterVertexContext& VertexContext) const
{
	const FVector Up(0.0, 0.0, 1.0);
	FWaterPolygonList Parts;
	for (const auto& Pair : Context.PieceCuts)
	{
		const int32 Cell = Pair.Key;
		const int32 Col = Cell % ReachGridCells;
		const int32 Row = Cell / ReachGridCells;
		// The outlines grow with every patch emitted here, so later patches stay clear of earlier ones.
		const FOutlineList& Outlines = Context.EmittedOutlines.FindOrAdd(Cell);
		const TArray<FSpillCrestQuad>* CrestQuads =
			Context.SpillCrestCells.IsEmpty() ? nullptr : Context.SpillCrestCells.Find(Cell);
		const TConstArrayView<FPieceCut> Cuts = Pair.Value;
		for (int32 Index = 0; Index < Cuts.Num(); ++Index)
		{
			FWaterVertex K[4];
			if (!PieceCutPatchCorners(VertexContext, Cuts[Index], Col, Row, K))
			{
				continue;
			}
			const FWaterVertex* const Triangles[2][3] = {{&K[0], &K[2], &K[1]}, {&K[0], &K[3], &K[2]}};
			for (const auto& Triangle : Triangles)
			{
				CutPatchTriangle(*Triangle[0], *Triangle[1], *Triangle[2], Cuts, Index, CrestQuads, Outlines, Parts);
				for (const FWaterPolygon& Part : Parts)
				{
					// EmitWaterPolygon also adds the part's outline to this cell's.
					if (FMath::Abs(ShoelaceSum(Part)) >= MinShoelaceSum)
					{
						EmitWaterPolygon(Context, Part, Up, Col, Row);
					}
				}
			}
		}
	}
}
