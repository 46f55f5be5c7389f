#pragma once

#include "BarrierKey.h"
#include "CoreMinimal.h"

/**
 * The spill over one piece: summed over one rebuild's transfers while
 * accumulating, and smoothed from rebuild to rebuild in the reach's SpillSheets.
 */
struct FSpillSheetState
{
	/** m3/s: the summed rate, or the smoothed one. */
	double Rate = 0.0;
	/** The largest single rate while accumulating, m3/s. */
	double PeakRate = 0.0;
	/** Receiving and giving cell of the peak transfer, or -1. */
	int32 ToCell = -1;
	int32 FromCell = -1;
	/** The summed flow vectors, or the unit direction of the last sum. */
	FVector2D Flow = FVector2D::ZeroVector;
};

/** Piece key to the spill that crossed it in one rebuild. */
using FSpillAccumulatorMap = TMap<FBarrierKey, FSpillSheetState>;
