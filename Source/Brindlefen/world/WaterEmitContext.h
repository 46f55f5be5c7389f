#pragma once

#include "CoreMinimal.h"
#include "MeshSectionBuffers.h"
#include "PieceCut.h"
#include "SpillSheet.h"
#include "WaterPolygon.h"

/** Cell index (row * 1008 + column) to the closed free pieces near the cell, in registry order. */
using FPieceCutMap = TMap<int32, TArray<FPieceCut, TInlineAllocator<2>>>;

/** Cell index to the outlines of the water polygons already emitted into it. */
using FEmittedOutlineMap = TMap<int32, TArray<FWaterOutline, TInlineAllocator<4>>>;

/** Cell index to the crest footprints of the spill sheets whose bounding box covers it. */
using FSpillCrestCellMap = TMap<int32, TArray<FSpillCrestQuad>>;

/** What every water triangle of one surface rebuild is emitted with. */
struct FWaterEmitContext
{
	/** Complete before the first triangle is emitted. */
	FPieceCutMap PieceCuts;
	/** Empty at the start of the rebuild; filled only for cells with piece cuts. */
	FEmittedOutlineMap EmittedOutlines;
	/** Section 0 of the water. */
	FMeshSectionBuffers SurfaceBuffers;
	/** Complete before the first triangle is emitted; empty without spill sheets. */
	FSpillCrestCellMap SpillCrestCells;
};
