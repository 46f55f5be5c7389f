#pragma once

#include "CoreMinimal.h"
#include "WaterVertex.h"

/**
 * Wet cells of the main pass whose corners are made and whose triangles wait
 * for their normals. Each normal is a chain of square roots and divisions;
 * worked out for a few cells side by side, the chains overlap.
 */
struct FWetCellBatch
{
	static constexpr int32 Capacity = 4;

	FWaterVertex Corners[Capacity][4];
	int32 Columns[Capacity];
	int32 Rows[Capacity];
	/** All nine cells around hold water, so the fine shore leaves the cell's triangles whole. */
	bool bAmidWater[Capacity];
	int32 Num = 0;
};
