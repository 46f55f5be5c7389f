// The river's water level along the valley, one value per grid vertex row.
#pragma once

#include "Containers/ArrayView.h"
#include "CoreMinimal.h"

inline constexpr int32 RiverProfileRows = 1009;

/** Rows of the straight ramp that the native bed lies on. */
inline constexpr int32 RiverRampFirstRow = 284;
inline constexpr int32 RiverRampLastRow = 296;
/** Ramp height at its first and last row, cm. */
inline constexpr double RiverRampFirstCm = 761.19;
inline constexpr double RiverRampLastCm = 785.41;
/** The ramp's rise per row, cm: (785.41 - 761.19) / 12. */
inline constexpr double RiverRampSlopeCm = 2.018333333333326;
/** The ramp's height at row 0, were it continued there, cm. */
inline constexpr double RiverRampOffsetCm = 187.9833333333354;

/** The traced river lies this far under the water level it is given, cm. */
inline constexpr double RiverTracedDepthCm = 24.0;

/** Height of the ramp's straight line at a row, cm. */
inline double RiverRampHeight(int32 Row)
{
	return Row * RiverRampSlopeCm + RiverRampOffsetCm;
}

/**
 * Turns traced levels (bed + 24 cm, one per row) into the river's profile: the
 * ramp rows become the straight ramp, the twelve rows on each side are drawn
 * toward its ends, and the level then falls by at least 0.05 cm per row below
 * the ramp and rises by at least that above it, so water always runs south.
 */
void ShapeRiverProfile(TArrayView<double> Profile);
