#include "DemoDamGrid.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "WaterSurfaceCells.h"
#include "WaterSurfaceSwitches.h"
#include "WaterVertexContext.h"

namespace
{
	/** A counted cell's water stands at least this far above its bed, m. */
	constexpr double MinCountedDepthM = 0.025;
	/** Where no cell counts, the vertex lies this far below the ground, cm. */
	constexpr double DryVertexBelowGroundCm = 1.0;
	/** Shortest flow with a direction: its square must exceed 1e-8 in single precision. */
	constexpr double MinFlowSquared = static_cast<double>(1e-8f);
	/** Flow weight t = (s - 0.0003) / 0.0061 as the product and difference the look was tuned with. */
	constexpr double FlowWeightScale = 163.93442622950818;
	constexpr double FlowWeightOffset = 0.04918032786885245;

	double FlowWeight(double Speed)
	{
		const double T = FMath::Clamp(Speed * FlowWeightScale - FlowWeightOffset, 0.0, 1.0);
		return T * T * (3.0 - 2.0 * T);
	}
}

FWaterVertex& ANativeRiverReach::WaterSurfaceVertex(const FWaterVertexContext& Context, FWaterVertex& Out,
	int32 VertexX, int32 VertexY, int32 SourceX, int32 SourceY)
{
	if (Context.Memo)
	{
		if (const FWaterVertex* Made = Context.Memo->Find(VertexX, VertexY))
		{
			Out = *Made;
			return Out;
		}
	}
	return MakeWaterSurfaceVertex(Context, Out, VertexX, VertexY, SourceX, SourceY);
}

FWaterVertex& ANativeRiverReach::MakeWaterSurfaceVertex(const FWaterVertexContext& Context, FWaterVertex& Out,
	int32 VertexX, int32 VertexY, int32 SourceX, int32 SourceY)
{
	const ANativeRiverReach& Reach = Context.Reach;
	const FPatchModel& Model = *Reach.WorldModel;
	const bool bFlowLook = GetWaterSurfaceSwitches().bFlowLook;
	const bool bUnedited = Context.EditedGround && !Context.EditedGround->Contains(VertexX, VertexY);
	const double Ground = bUnedited ? Reach.GridVertexHeight(VertexX, VertexY, 0.0) : Reach.VertexHeight(VertexX, VertexY);

	// Cells on the two sides of the closed dam line do not share the vertex.
	const bool bDamSplits = Reach.DemoGate && VertexY == DemoDamRow && VertexX >= DemoDamFirstColumn
		&& VertexX <= DemoDamLastColumn + 1
		&& !(Reach.bDemoGateOpen && (VertexX == DemoGateColumn || VertexX == DemoGateColumn + 1));
	const bool bSourceAboveDam = SourceY >= DemoDamRow;

	// Whether the source's water reaches a candidate without crossing a closed face.
	const auto IsReachable = [&Reach, SourceX, SourceY](int32 K, int32 M)
	{
		if (K == SourceX && M == SourceY)
		{
			return true;
		}
		if (K == SourceX || M == SourceY)
		{
			return !Reach.IsFaceClosed(SourceX, SourceY, K, M);
		}
		// A diagonal neighbour: around either corner of the L.
		if (!Reach.IsFaceClosed(SourceX, SourceY, K, SourceY) && !Reach.IsFaceClosed(K, SourceY, K, M))
		{
			return true;
		}
		return !Reach.IsFaceClosed(SourceX, SourceY, SourceX, M) && !Reach.IsFaceClosed(SourceX, M, K, M);
	};
	const bool bCheckPieces = !Reach.BarrierPieces.IsEmpty();

	int32 Counted = 0;
	double SumZ = 0.0;
	double SumFlowX = 0.0;
	double SumFlowY = 0.0;
	double SumFoam = 0.0;
	const int32 LastRow = FMath::Min(VertexY, ReachGridCells - 1);
	const int32 LastColumn = FMath::Min(VertexX, ReachGridCells - 1);
	for (int32 M = FMath::Max(VertexY - 1, 0); M <= LastRow; ++M)
	{
		for (int32 K = FMath::Max(VertexX - 1, 0); K <= LastColumn; ++K)
		{
			if (bDamSplits && (M >= DemoDamRow) != bSourceAboveDam)
			{
				continue;
			}
			if (bCheckPieces && !IsReachable(K, M))
			{
				continue;
			}
			const int32 Cell = K + M * ReachGridCells;
			if (!IsSurfaceWetVolume(Model, Model.Cells[Cell].Volume))
			{
				continue;
			}
			const double Depth = SurfaceCellDepth(Model, Cell);
			++Counted;
			SumZ += (FMath::Max(Depth, MinCountedDepthM) + Model.Cells[Cell].Bed) * 100.0;
			if (!bFlowLook)
			{
				continue;
			}
			if (const FCellFlow* Flow = Context.FlowField.Find(Cell))
			{
				const double Speed = FMath::Sqrt(Flow->FlowX * Flow->FlowX + Flow->FlowY * Flow->FlowY);
				const bool bHasDirection = Speed * Speed > MinFlowSquared;
				const double Weight = FlowWeight(Speed);
				SumFlowX += Weight * (bHasDirection ? Flow->FlowX / Speed : 0.0);
				SumFlowY += Weight * (bHasDirection ? Flow->FlowY / Speed : 0.0);
				SumFoam += Flow->Foam;
			}
		}
	}

	Out.X = ReachVertexWorldCm(VertexX);
	Out.Y = ReachVertexWorldCm(VertexY);
	Out.Z = Counted >= 1 ? SumZ / Counted : Ground - DryVertexBelowGroundCm;
	Out.DepthAboveGround = WaterDepthAboveGround(Out.Z, Ground);
	Out.FlowX = Counted >= 1 ? SumFlowX / Counted : 0.0;
	Out.FlowY = Counted >= 1 ? SumFlowY / Counted : 0.0;
	Out.Foam = Counted >= 1 ? SumFoam / Counted : 0.0;
	if (Context.Memo)
	{
		Context.Memo->Store(VertexX, VertexY, Out);
	}
	return Out;
}
