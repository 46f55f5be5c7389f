#pragma once

#include "CoreMinimal.h"
#include "PatchModel.h"
#include "ReachGrid.h"

// How the water surface reads the world water model's cells.

/** A cell is water for the surface at this depth or more, m. */
inline constexpr double SurfaceWetDepthM = 0.003;

/** Cell (Column, Row) lies in the reach's grid. */
inline bool IsReachCell(int32 Column, int32 Row)
{
	return Column >= 0 && Column < ReachGridCells && Row >= 0 && Row < ReachGridCells;
}

/** The model's Depth of a cell index known to lie in the grid, m, without its range check. */
inline double SurfaceCellDepth(const FPatchModel& Model, int32 Cell)
{
	return Model.Cells[static_cast<std::size_t>(Cell)].Volume / Model.CellArea;
}

/** Cell (Column, Row) lies in the grid and holds water for the surface. */
inline bool IsSurfaceWetCell(const FPatchModel& Model, int32 Column, int32 Row)
{
	return IsReachCell(Column, Row) && SurfaceCellDepth(Model, Column + Row * ReachGridCells) >= SurfaceWetDepthM;
}
