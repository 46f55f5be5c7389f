#pragma once

#include "CoreMinimal.h"
#include "ReachGrid.h"

// Where the native bed lies in the reach's grid: a window of 127 x 127 traced
// vertices over tile (3, 2), and in it the 20 x 12-cell model of 75 cm cells
// whose corner (0, 0) is window vertex (106, 32).

inline constexpr int32 NativeWindowVertices = ReachTileVertices;
/** The grid vertex column and row of window vertex (0, 0). */
inline constexpr int32 NativeWindowFirstColumn = NativeBedTile.X * ReachTileCells;
inline constexpr int32 NativeWindowFirstRow = NativeBedTile.Y * ReachTileCells;
/** World x and y of window vertex (0, 0), cm. */
inline constexpr double NativeWindowOriginX = ReachGridOriginCm + NativeWindowFirstColumn * ReachCellCm;
inline constexpr double NativeWindowOriginY = ReachGridOriginCm + NativeWindowFirstRow * ReachCellCm;

inline constexpr int32 NativeModelColumns = 20;
inline constexpr int32 NativeModelRows = 12;
/** The window vertex at model corner (0, 0). */
inline constexpr int32 NativeModelFirstColumn = 106;
inline constexpr int32 NativeModelFirstRow = 32;
/** World x and y of model corner (0, 0), cm. */
inline constexpr double NativeModelOriginX = NativeWindowOriginX + NativeModelFirstColumn * ReachCellCm;
inline constexpr double NativeModelOriginY = NativeWindowOriginY + NativeModelFirstRow * ReachCellCm;

/** Index of window vertex (Column, Row) in the reach's NativeHeights and NativeEdits. */
inline constexpr int32 NativeWindowIndex(int32 Column, int32 Row)
{
	return Row * NativeWindowVertices + Column;
}
