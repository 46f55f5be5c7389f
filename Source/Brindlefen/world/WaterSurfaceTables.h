#pragma once

#include "CoreMinimal.h"
#include "EditedGroundMask.h"
#include "GlintCache.h"
#include "PieceFaceMask.h"
#include "SpillSheetState.h"
#include "WaterEmitContext.h"
#include "WaterFlowField.h"
#include "WaterVertexMemo.h"

/**
 * The tables of one water surface rebuild. Each rebuild starts them empty; the
 * reach keeps them between rebuilds only so that their memory is reused.
 */
struct FWaterSurfaceTables
{
	FWaterFlowField FlowField;
	FSpillAccumulatorMap SpillAccumulators;
	/** The faces that may lead to a piece, while the rebuild runs. */
	FPieceFaceMask PieceFaces;
	FWaterEmitContext Emit;
	/** Section 1: the spill sheets, and the sheets in the order they were built. */
	FMeshSectionBuffers SheetBuffers;
	TArray<FSpillSheet> SpillSheetList;
	/** Dry cells beside wet ones, in order of first insertion. */
	TSet<int32> FringeCells;
	FGlintCache GlintCache;
	FWaterVertexMemo VertexMemo;
	FEditedGroundMask EditedGround;
	/**
	 * Off: the rebuild skips its shortcuts (each vertex made once, the glint
	 * pass's memory of recent buckets, the mask of faces that may hold a
	 * piece), so tests can check that both ways give the same meshes.
	 */
	bool bUseShortcuts = true;

	/** Empties every table, keeping its memory. */
	void Reset(int32 CellCount)
	{
		FlowField.Reset(CellCount);
		SpillAccumulators.Reset();
		Emit.PieceCuts.Reset();
		Emit.EmittedOutlines.Reset();
		Emit.SpillCrestCells.Reset();
		ResetBuffers(Emit.SurfaceBuffers);
		ResetBuffers(SheetBuffers);
		SpillSheetList.Reset();
		FringeCells.Reset();
		GlintCache.Reset();
		VertexMemo.Reset();
	}

	static void ResetBuffers(FMeshSectionBuffers& Buffers)
	{
		Buffers.Vertices.Reset();
		Buffers.Normals.Reset();
		Buffers.UV0.Reset();
		Buffers.UV1.Reset();
		Buffers.UV2.Reset();
		Buffers.VertexColors.Reset();
		Buffers.Triangles.Reset();
	}
};
