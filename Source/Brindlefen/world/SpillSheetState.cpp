#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "SpillSheetState.h"

namespace
{
	/** The smallest smoothed rate that draws a sheet, m3/s. */
	constexpr double MinSheetRate = 2.7e-5;
	/** Each rebuild moves the smoothed rate this share of the way to the rate crossing now, ... */
	constexpr double SpillingSmoothing = 0.52;
	/** ... or toward 0 while none crosses. */
	constexpr double DryingSmoothing = 0.4;
	/** A summed flow no longer than this, squared (1e-8 in single precision), has no direction. */
	constexpr double MinFlowSquared = static_cast<double>(1e-8f);
}

void ANativeRiverReach::AccumulateSpill(FSpillAccumulatorMap& SpillAccumulators, int32 FromCell, int32 ToCell,
	double Rate, const FVector2D& Flow) const
{
	const FBarrierKey Face = FBarrierKey::FaceBetween(
		FromCell % ReachGridCells, FromCell / ReachGridCells, ToCell % ReachGridCells, ToCell / ReachGridCells);
	// Most transfers cross no piece; the mask says so without hashing the face.
	if (!WaterSurfaceTables.PieceFaces.MayHavePiece(Face))
	{
		return;
	}
	const FBarrierPiece* Piece = FindPieceOfFace(Face);
	if (!Piece || Piece->bOpen)
	{
		return;
	}
	FSpillSheetState& Spill = SpillAccumulators.FindOrAdd(Piece->Key);
	Spill.Rate += Rate;
	Spill.Flow += Flow;
	// The sheet falls where the strongest transfer goes; the first of equals wins.
	if (Rate > Spill.PeakRate)
	{
		Spill.PeakRate = Rate;
		Spill.ToCell = ToCell;
		Spill.FromCell = FromCell;
	}
}

FSpillSheetState* ANativeRiverReach::AdvanceSpillState(
	const FBarrierPiece& Piece, const FSpillAccumulatorMap& SpillAccumulators)
{
	// Only the top piece of a stack spills; the state below is left as it was.
	if (StackLinks.Contains(Piece.Key))
	{
		return nullptr;
	}
	const FSpillSheetState* Crossing = SpillAccumulators.Find(Piece.Key);
	FSpillSheetState* Smoothed = SpillSheets.Find(Piece.Key);
	if (!Crossing && !Smoothed)
	{
		return nullptr;
	}
	if (Piece.bOpen)
	{
		SpillSheets.Remove(Piece.Key);
		return nullptr;
	}
	if (!Smoothed)
	{
		Smoothed = &SpillSheets.Add(Piece.Key, FSpillSheetState());
	}

	double Target = 0.0;
	double Smoothing = DryingSmoothing;
	if (Crossing)
	{
		Smoothed->Flow = Crossing->Flow.GetSafeNormal(MinFlowSquared);
		Smoothed->ToCell = Crossing->ToCell;
		Smoothed->FromCell = Crossing->FromCell;
		Target = Crossing->Rate;
		Smoothing = SpillingSmoothing;
	}
	Smoothed->Rate = Smoothed->Rate + (Target - Smoothed->Rate) * Smoothing;

	if (Smoothed->Rate < MinSheetRate || Smoothed->ToCell == -1 || Smoothed->FromCell == -1)
	{
		// A sheet that has dried out is forgotten; one still fed keeps its state.
		if (!Crossing)
		{
			SpillSheets.Remove(Piece.Key);
		}
		return nullptr;
	}
	return Smoothed;
}
