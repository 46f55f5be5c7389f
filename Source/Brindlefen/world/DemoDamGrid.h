#pragma once

#include "CoreMinimal.h"

// Where the demo dam stands in the reach's grid: on the grid line between cell
// rows 254 and 255 (vertex row 255), over the twelve faces of cell columns 497
// to 508, from vertex 497 to vertex 509. Its gate is cell column 502, between
// vertices 502 and 503.

/** The first cell row north of the dam, and the vertex row of the dam line. */
inline constexpr int32 DemoDamRow = 255;
inline constexpr int32 DemoDamFirstColumn = 497;
inline constexpr int32 DemoDamLastColumn = 508;
inline constexpr int32 DemoGateColumn = 502;

/** World y of the dam line, cm. */
inline constexpr double DemoDamLineY = -18675.0;
/** The dam's crest, a weir at 7.55 m. */
inline constexpr double DemoDamCrestCm = 755.0;
inline constexpr double DemoDamCrestM = 7.55;

/** Whether a face key ({X, Y, Dir}) is one of the dam's twelve faces. */
inline bool IsDemoDamFace(int32 X, int32 Y, int32 Dir)
{
	return Dir == 0 && Y == DemoDamRow && X >= DemoDamFirstColumn && X <= DemoDamLastColumn;
}
