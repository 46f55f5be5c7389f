#pragma once

#include "CoreMinimal.h"
#include "PatchModel.h"
#include "ReachGrid.h"

#include <cmath>
#include <limits>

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

/**
 * The smallest volume whose depth, volume / Area, comes out at Depth or more.
 * The division never falls as the volume grows, so a volume at least this large
 * is exactly a depth at least Depth.
 */
inline double SmallestVolumeAtDepth(double Area, double Depth)
{
	double Volume = Depth * Area;
	while (Volume / Area < Depth)
	{
		Volume = std::nextafter(Volume, std::numeric_limits<double>::infinity());
	}
	while (std::nextafter(Volume, 0.0) / Area >= Depth)
	{
		Volume = std::nextafter(Volume, 0.0);
	}
	return Volume;
}

/** The volume at which a reach cell is water for the surface, so most wet tests need no division. */
inline const double ReachSurfaceWetVolume = SmallestVolumeAtDepth(ReachCellAreaM2, SurfaceWetDepthM);

/** A cell of the model holding this volume is water for the surface: its depth is 0.003 m or more. */
inline bool IsSurfaceWetVolume(const FPatchModel& Model, double Volume)
{
	return Model.CellArea == ReachCellAreaM2 ? Volume >= ReachSurfaceWetVolume
											 : Volume / Model.CellArea >= SurfaceWetDepthM;
}

/** Cell (Column, Row) lies in the grid and holds water for the surface. */
inline bool IsSurfaceWetCell(const FPatchModel& Model, int32 Column, int32 Row)
{
	return IsReachCell(Column, Row)
		&& IsSurfaceWetVolume(Model, Model.Cells[static_cast<std::size_t>(Column + Row * ReachGridCells)].Volume);
}

/** The cells around (Column, Row) and the cell itself as bits: (Column + dc, Row + dr) at 3 (dr + 1) + dc + 1. */
inline constexpr uint32 WetAroundBit(int32 DeltaColumn, int32 DeltaRow)
{
	return 1u << (3 * (DeltaRow + 1) + DeltaColumn + 1);
}

/** All nine cells around a cell, the cell among them, hold water. */
inline constexpr uint32 AllNineWet = (1u << 9) - 1;

/** Which of the nine cells around (Column, Row) lie in the grid and hold water for the surface. */
inline uint32 WetCellsAround(const FPatchModel& Model, int32 Column, int32 Row)
{
	uint32 Wet = 0;
	for (int32 DeltaRow = -1; DeltaRow <= 1; ++DeltaRow)
	{
		for (int32 DeltaColumn = -1; DeltaColumn <= 1; ++DeltaColumn)
		{
			Wet |= IsSurfaceWetCell(Model, Column + DeltaColumn, Row + DeltaRow) ? WetAroundBit(DeltaColumn, DeltaRow) : 0u;
		}
	}
	return Wet;
}
