#pragma once

#include "CoreMinimal.h"

// The river reach's grid: 1008 x 1008 cells of 75 cm over 756 m, 1009 x 1009
// vertices at the cell corners, in 8 x 8 tiles of 126 x 126 cells that match
// the level's landscape components.

inline constexpr int32 ReachGridCells = 1008;
inline constexpr int32 ReachGridVertices = 1009;
inline constexpr double ReachCellCm = 75.0;
/** A cell's side and area as the water models hold them, m and m^2. */
inline constexpr double ReachCellM = ReachCellCm / 100.0;
inline constexpr double ReachCellAreaM2 = ReachCellM * ReachCellM;
/** World x and y of vertex 0, cm. */
inline constexpr double ReachGridOriginCm = -37800.0;
inline constexpr int32 ReachTileCells = 126;
inline constexpr int32 ReachTileVertices = 127;
inline constexpr int32 ReachTilesPerSide = 8;

/** Centimetres per step of a stored grid height (25600 / 65535). */
inline constexpr double ReachHeightScaleCm = 0.3906309605554284;
/** The height of a stored 0, cm. */
inline constexpr double ReachHeightOffsetCm = -600.0;

/** The tile under the native-bed window. */
inline constexpr FIntPoint NativeBedTile(3, 2);

/** World x or y of vertex column or row Index, cm. */
inline double ReachVertexWorldCm(int32 Index)
{
	return Index * ReachCellCm + ReachGridOriginCm;
}

/** A world x or y in vertex units: 0 at vertex 0, 1 per 75 cm. */
inline double ReachVertexUnits(double WorldCm)
{
	return (WorldCm - ReachGridOriginCm) / ReachCellCm;
}

/** The cell column or row of a world x or y inside the grid; false outside it or for a value that is not a number. */
inline bool ReachCellInGrid(double WorldCm, int32& OutCell)
{
	// Decided in double first: a far or non-finite position has no int32 cell.
	const double Cell = FMath::FloorToDouble(ReachVertexUnits(WorldCm));
	if (!(Cell >= 0.0 && Cell < ReachGridCells))
	{
		return false;
	}
	OutCell = static_cast<int32>(Cell);
	return true;
}

/** The cell column or row of a world x or y (outside the grid where it lies outside). */
inline int32 ReachCellOfWorldCm(double WorldCm)
{
	return FMath::FloorToInt32((WorldCm - ReachGridOriginCm) / ReachCellCm);
}

/** The tile that holds cell (Column, Row). */
inline FIntPoint ReachTileOfCell(int32 Column, int32 Row)
{
	return FIntPoint(Column / ReachTileCells, Row / ReachTileCells);
}
