#pragma once

#include "CoreMinimal.h"
#include "PieceCut.h"
#include "SpillSheet.h"
#include "WaterVertex.h"

// The planes that water polygons are cut along. Each gives a vertex a signed
// value; 0 or more is inside.

/** How far along a piece line from its start a vertex lies, cm. */
inline double AlongPieceLine(const FPieceCut& Cut, const FWaterVertex& V)
{
	return (V.X - Cut.Start.X) * Cut.Direction.X + (V.Y - Cut.Start.Y) * Cut.Direction.Y;
}

/** How far off a piece line toward its Normal a vertex lies, cm. */
inline double AcrossPieceLine(const FPieceCut& Cut, const FWaterVertex& V)
{
	return (V.X - Cut.Start.X) * Cut.Normal.X + (V.Y - Cut.Start.Y) * Cut.Normal.Y;
}

/** Inside: not before the piece's first end. */
struct FAlongFromStart
{
	const FPieceCut& Cut;
	double operator()(const FWaterVertex& V) const { return AlongPieceLine(Cut, V); }
};

/** Inside: not beyond the piece's second end. */
struct FAlongToEnd
{
	const FPieceCut& Cut;
	double operator()(const FWaterVertex& V) const { return Cut.Length - AlongPieceLine(Cut, V); }
};

/** Inside: at least 0.05 cm under the crest, so water standing over a wall is never cut. */
struct FBelowTopInset
{
	const FPieceCut& Cut;
	double operator()(const FWaterVertex& V) const { return (Cut.TopCm - 0.05) - V.Z; }
};

/** Inside: not above the crest. */
struct FBelowTop
{
	const FPieceCut& Cut;
	double operator()(const FWaterVertex& V) const { return Cut.TopCm - V.Z; }
};

/** Inside: no further than HalfWidth into the cell's own side: the piece body and all beyond it. */
struct FOwnSideInner
{
	const FPieceCut& Cut;
	double operator()(const FWaterVertex& V) const { return Cut.HalfWidth - Cut.Side * AcrossPieceLine(Cut, V); }
};

/** Inside: beyond the piece's far face, away from the cell. */
struct FFarSideOuter
{
	const FPieceCut& Cut;
	double operator()(const FWaterVertex& V) const { return -Cut.HalfWidth - Cut.Side * AcrossPieceLine(Cut, V); }
};

/** Inside: not more than HalfWidth off the line on the side away from Normal. */
struct FSlabLower
{
	const FPieceCut& Cut;
	double operator()(const FWaterVertex& V) const { return AcrossPieceLine(Cut, V) + Cut.HalfWidth; }
};

/** Inside: not more than HalfWidth off the line toward Normal. */
struct FSlabUpper
{
	const FPieceCut& Cut;
	double operator()(const FWaterVertex& V) const { return Cut.HalfWidth - AcrossPieceLine(Cut, V); }
};

/** Inside: at or above a spilling piece's top. */
struct FAtOrAboveCrestTop
{
	double TopCm = 0.0;
	double operator()(const FWaterVertex& V) const { return V.Z - TopCm; }
};

/** Inside: on the Sign side of the edge from P along D; the inside of a convex outline when Sign matches its winding. */
struct FInsideEdge
{
	FVector2D P;
	FVector2D D;
	double Sign = 1.0;
	double operator()(const FWaterVertex& V) const { return Sign * (D.X * (V.Y - P.Y) - D.Y * (V.X - P.X)); }
};

/** Inside: at or above the ground, as the patches beyond free pieces keep their water. */
struct FAtOrAboveGround
{
	double operator()(const FWaterVertex& V) const { return V.DepthAboveGround; }
};
