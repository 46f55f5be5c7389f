#include "CollisionQueryParams.h"
#include "DemoDamGrid.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "Smoothstep.h"
#include "WaterSurfaceCells.h"
#include "WaterSurfaceSwitches.h"
#include "WaterTriangleNormal.h"
#include "WaterVertexContext.h"
#include "WetCellBatch.h"

namespace
{
	/** The world water steps 0.1 s, so a transfer's volume times 10 is its rate, m3/s. */
	constexpr double TransferRatePerVolume = 10.0;
	/** Transfers at or below this rate are not read, m3/s. */
	constexpr double MinTransferRate = 2e-5;
	/** Transfers above this rate show as flow and foam, m3/s. */
	constexpr double MinFlowLookRate = 1.5e-4;
	/** Foam grows with the rate over this range, m3/s, ... */
	constexpr double FoamRateLow = 0.0005;
	constexpr double FoamRateHigh = 0.014;
	/** ... and with the bed's drop over this one, m. */
	constexpr double FoamDropLow = 0.09;
	constexpr double FoamDropHigh = 0.23;
	constexpr int32 ReachCellCount = ReachGridCells * ReachGridCells;

	bool IsReachCellIndex(int32 Cell)
	{
		return Cell >= 0 && Cell < ReachCellCount;
	}
}

FWaterSurfaceSwitches ReadWaterSurfaceSwitches()
{
	const TCHAR* CommandLine = FCommandLine::Get();
	FWaterSurfaceSwitches Switches;
	Switches.bFlowLook = FParse::Param(CommandLine, TEXT("BasinFlowLook"));
	Switches.bDepthLook = FParse::Param(CommandLine, TEXT("WorldWaterDepthLook"));
	Switches.bSpillSheets = FParse::Param(CommandLine, TEXT("BasinSpillSheets"));
	Switches.bStitchedShore = FParse::Param(CommandLine, TEXT("WorldWaterStitchedShore"));
	Switches.bShoreFringe = Switches.bStitchedShore || FParse::Param(CommandLine, TEXT("WorldWaterShoreFringe"));
	Switches.bFineShore = Switches.bStitchedShore && FParse::Param(CommandLine, TEXT("WorldWaterFineShore"));
	return Switches;
}

void ANativeRiverReach::RebuildWaterSurface()
{
	// The surface reads the model as the reach's own grid; any other model has none.
	if (!WorldModel || WorldModel->Width != ReachGridCells || WorldModel->Height != ReachGridCells)
	{
		return;
	}
	const FWaterSurfaceSwitches& Switches = GetWaterSurfaceSwitches();
	FWaterSurfaceTables& Tables = WaterSurfaceTables;
	Tables.Reset(ReachCellCount);

	// Most faces the surface asks about hold no piece; the mask answers those without a lookup.
	if (!BarrierPieces.IsEmpty() && Tables.bUseShortcuts)
	{
		Tables.PieceFaces.Build(BarrierPieces, FaceOwners, StackLinks);
	}

	if (Switches.bFlowLook || Switches.bSpillSheets)
	{
		BuildFlowField(Tables.FlowField, Tables.SpillAccumulators);
	}

	static const FName GlintTraceTag(TEXT("WaterGlintOcclusion"));
	FCollisionQueryParams GlintQueryParams(GlintTraceTag, TStatId(), false, nullptr);
	// The player's own body must not shade the water it stands in.
	if (const APlayerController* Player = GetWorld()->GetFirstPlayerController())
	{
		if (APawn* Pawn = Player->GetPawn())
		{
			GlintQueryParams.AddIgnoredActor(Pawn);
		}
	}

	// The spill crests and the cuts along free pieces are complete before the first water triangle.
	if (Switches.bSpillSheets)
	{
		BuildSpillSheets(Tables.SpillAccumulators, Tables.FlowField, Tables.SheetBuffers, Tables.SpillSheetList,
			Tables.Emit.SpillCrestCells);
		JoinSpillSheets(Tables.SheetBuffers, Tables.SpillSheetList);
		ApplyGlintOcclusion(Tables.SheetBuffers, Tables.GlintCache, GlintQueryParams);
		UploadMeshSection(Tables.SheetBuffers, Water, 1, false);
	}
	BuildPieceCuts(Tables.Emit.PieceCuts);

	// From here on the flow field stays as it is, so each vertex needs making only once.
	FWaterVertexContext VertexContext{*this, Tables.FlowField};
	if (Tables.bUseShortcuts)
	{
		MarkSplitVertices(Tables.VertexMemo);
		VertexContext.Memo = &Tables.VertexMemo;
		Tables.EditedGround.Build(HeightEdits);
		VertexContext.EditedGround = &Tables.EditedGround;
	}
	EmitWetCells(Tables.Emit, VertexContext, Tables.FringeCells);
	if (Switches.bShoreFringe)
	{
		EmitShoreFringe(Tables.Emit, VertexContext, Tables.FringeCells);
	}

	// The patches beyond free pieces follow the fringe, once every ordinary triangle is out.
	FillPieceCutPatches(Tables.Emit, VertexContext);

	if (Switches.bFlowLook)
	{
		ApplyGlintOcclusion(Tables.Emit.SurfaceBuffers, Tables.GlintCache, GlintQueryParams);
	}
	UploadMeshSection(Tables.Emit.SurfaceBuffers, Water, 0, false);
	Tables.PieceFaces.Release();
}

void ANativeRiverReach::MarkSplitVertices(FWaterVertexMemo& Memo) const
{
	if (DemoGate)
	{
		for (int32 X = DemoDamFirstColumn; X <= DemoDamLastColumn + 1; ++X)
		{
			Memo.MarkSplit(X, DemoDamRow);
		}
	}
	if (BarrierPieces.IsEmpty())
	{
		return;
	}
	// A face can lead to a piece only through these keys; both of its ends are split when it is closed.
	const auto MarkIfClosed = [this, &Memo](const FBarrierKey& Face)
	{
		if (Face.Dir > 1)
		{
			return;
		}
		const FBarrierPiece* Piece = FindPieceOfFace(Face);
		if (Piece && !Piece->bOpen)
		{
			Memo.MarkSplit(Face.X, Face.Y);
			Memo.MarkSplit(Face.X + (Face.Dir == 0 ? 1 : 0), Face.Y + (Face.Dir == 1 ? 1 : 0));
		}
	};
	for (const TPair<FBarrierKey, FBarrierPiece>& Entry : BarrierPieces)
	{
		MarkIfClosed(Entry.Key);
	}
	for (const TPair<FBarrierKey, FBarrierKey>& Entry : FaceOwners)
	{
		MarkIfClosed(Entry.Key);
	}
	for (const TPair<FBarrierKey, FBarrierKey>& Entry : StackLinks)
	{
		MarkIfClosed(Entry.Key);
	}
}

void ANativeRiverReach::BuildFlowField(FWaterFlowField& FlowField, FSpillAccumulatorMap& SpillAccumulators) const
{
	const FPatchModel& Model = *WorldModel;
	const bool bFlowLook = GetWaterSurfaceSwitches().bFlowLook;
	const bool bSpills = GetWaterSurfaceSwitches().bSpillSheets && !BarrierPieces.IsEmpty();
	for (const FPatchTransfer& Transfer : Model.Transfers)
	{
		const double Rate = Transfer.Volume * TransferRatePerVolume;
		if (!IsReachCellIndex(Transfer.From) || !IsReachCellIndex(Transfer.To) || !(Rate > MinTransferRate))
		{
			continue;
		}
		const double FlowX = (Transfer.To % ReachGridCells - Transfer.From % ReachGridCells) * Rate;
		const double FlowY = (Transfer.To / ReachGridCells - Transfer.From / ReachGridCells) * Rate;
		if (bFlowLook && Rate > MinFlowLookRate)
		{
			FCellFlow& From = FlowField.FindOrAdd(Transfer.From);
			From.FlowX += FlowX;
			From.FlowY += FlowY;
			FCellFlow& To = FlowField.FindOrAdd(Transfer.To);
			To.FlowX += FlowX;
			To.FlowY += FlowY;
			const double Drop = Model.Cells[Transfer.From].Bed - Model.Cells[Transfer.To].Bed;
			To.Foam = FMath::Max(
				To.Foam, Smoothstep(Rate, FoamRateLow, FoamRateHigh) * Smoothstep(Drop, FoamDropLow, FoamDropHigh));
		}
		if (bSpills)
		{
			AccumulateSpill(SpillAccumulators, Transfer.From, Transfer.To, Rate, FVector2D(FlowX, FlowY));
		}
	}
}

void ANativeRiverReach::EmitWetCells(
	FWaterEmitContext& Context, const FWaterVertexContext& VertexContext, TSet<int32>& FringeCells) const
{
	const FPatchModel& Model = *WorldModel;
	const bool bShoreFringe = GetWaterSurfaceSwitches().bShoreFringe;
	const bool bBatchNormals = WaterSurfaceTables.bUseShortcuts;
	FWetCellBatch Batch;
	for (const int32 Cell : Model.Active)
	{
		const int32 Column = Cell % ReachGridCells;
		const int32 Row = Cell / ReachGridCells;
		if (!IsSurfaceWetCell(Model, Column, Row))
		{
			continue;
		}
		const uint32 WetAround = WetCellsAround(Model, Column, Row);
		FWaterVertex(&Corners)[4] = Batch.Corners[Batch.Num];
		MakeWetCellCorners(VertexContext, Column, Row, Corners);
		if (bBatchNormals)
		{
			// The emission waits for the batch; it changes nothing the corners or the fringe set are made from.
			Batch.Columns[Batch.Num] = Column;
			Batch.Rows[Batch.Num] = Row;
			Batch.bAmidWater[Batch.Num] = WetAround == AllNineWet;
			if (++Batch.Num == FWetCellBatch::Capacity)
			{
				EmitWetCellBatch(Context, Batch);
			}
		}
		else
		{
			RefineShoreTriangle(Context, Corners[0], Corners[2], Corners[1], Column, Row);
			RefineShoreTriangle(Context, Corners[0], Corners[3], Corners[2], Column, Row);
		}
		if (bShoreFringe)
		{
			AddFringeNeighbours(Column, Row, WetAround, FringeCells);
		}
	}
	EmitWetCellBatch(Context, Batch);
}

void ANativeRiverReach::MakeWetCellCorners(
	const FWaterVertexContext& VertexContext, int32 Column, int32 Row, FWaterVertex (&Corners)[4])
{
	// Most corners were made for a neighbour already; those are read here without a call.
	for (int32 Corner = 0; Corner < 4; ++Corner)
	{
		const int32 VertexX = Column + (Corner == 1 || Corner == 2 ? 1 : 0);
		const int32 VertexY = Row + (Corner >= 2 ? 1 : 0);
		const FWaterVertex* Made = VertexContext.Memo ? VertexContext.Memo->Find(VertexX, VertexY) : nullptr;
		if (Made)
		{
			Corners[Corner] = *Made;
		}
		else
		{
			MakeWaterSurfaceVertex(VertexContext, Corners[Corner], VertexX, VertexY, Column, Row);
		}
	}
}

void ANativeRiverReach::EmitWetCellBatch(FWaterEmitContext& Context, FWetCellBatch& Batch) const
{
	FVector Normals[2 * FWetCellBatch::Capacity];
	if (Batch.Num == FWetCellBatch::Capacity)
	{
		WaterTriangleNormals::MakeCellPairs(Batch.Corners, Normals);
	}
	else
	{
		for (int32 Index = 0; Index < Batch.Num; ++Index)
		{
			WaterTriangleNormals::MakeCellPair(Batch.Corners[Index], Normals[2 * Index], Normals[2 * Index + 1]);
		}
	}
	for (int32 Index = 0; Index < Batch.Num; ++Index)
	{
		// A triangle that is refined into parts still takes its own normals.
		const FWaterVertex(&Corners)[4] = Batch.Corners[Index];
		const int32 Column = Batch.Columns[Index];
		const int32 Row = Batch.Rows[Index];
		const bool bAmidWater = Batch.bAmidWater[Index];
		RefineShoreTriangleWithNormal(
			Context, Corners[0], Corners[2], Corners[1], Column, Row, &Normals[2 * Index], bAmidWater);
		RefineShoreTriangleWithNormal(
			Context, Corners[0], Corners[3], Corners[2], Column, Row, &Normals[2 * Index + 1], bAmidWater);
	}
	Batch.Num = 0;
}

void ANativeRiverReach::AddFringeNeighbours(int32 Column, int32 Row, uint32 WetAround, TSet<int32>& FringeCells)
{
	constexpr uint32 AllFourWet = WetAroundBit(0, -1) | WetAroundBit(1, 0) | WetAroundBit(0, 1) | WetAroundBit(-1, 0);
	if ((WetAround & AllFourWet) == AllFourWet)
	{
		return;
	}
	const FIntPoint Steps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
	for (const FIntPoint& Step : Steps)
	{
		const int32 X = Column + Step.X;
		const int32 Y = Row + Step.Y;
		if (IsReachCell(X, Y) && !(WetAround & WetAroundBit(Step.X, Step.Y)))
		{
			FringeCells.Add(X + Y * ReachGridCells);
		}
	}
}
