#pragma once

#include "CoreMinimal.h"
#include "PieceCut.h"
#include "SpillSheet.h"
#include "WaterPolygon.h"

// Half-plane clipping of water polygons and the subtraction of convex regions
// from polygon lists, on which the cuts along free pieces and spill crests work.
// A plane is any callable giving a vertex a signed value (WaterCutPlanes.h).

/**
 * The part of Polygon on the plane's inside (value 0 or more) or, with
 * bKeepInside false, its outside. Both parts of one split cross each edge at the
 * same point, so they fit together exactly.
 */
template <typename FPlane>
FWaterPolygon ClipWaterPolygon(TConstArrayView<FWaterVertex> Polygon, const FPlane& Plane, bool bKeepInside)
{
	FWaterPolygon Out;
	const int32 Count = Polygon.Num();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FWaterVertex& P = Polygon[Index];
		const FWaterVertex& Q = Polygon[Index + 1 < Count ? Index + 1 : 0];
		const double A = Plane(P);
		const double B = Plane(Q);
		const bool bPWanted = (A >= 0.0) == bKeepInside;
		if (bPWanted)
		{
			Out.Add(P);
		}
		if (bPWanted != ((B >= 0.0) == bKeepInside))
		{
			Out.Add(LerpWaterVertex(P, Q, A / (A - B)));
		}
	}
	return Out;
}

/** Moves W's outside part, when it is a polygon, to Out and keeps W's inside part; nothing once W is empty. */
template <typename FPlane>
void SplitOffOutside(FWaterPolygon& W, const FPlane& Plane, FWaterPolygonList& Out)
{
	if (W.Num() < 3)
	{
		return;
	}
	FWaterPolygon Outside = ClipWaterPolygon(W, Plane, false);
	if (Outside.Num() >= 3)
	{
		Out.Add(MoveTemp(Outside));
	}
	W = ClipWaterPolygon(W, Plane, true);
}

/**
 * Appends to Out what is left of Polygon outside a region, given as the steps
 * that split it off plane by plane (Steps(W, Out)). With bKeepMissed a polygon
 * that the region does not reach stays whole; without it, it comes out in the
 * pieces that the planes cut it into.
 */
template <typename FSteps>
void SubtractRegionFromPolygon(
	const FWaterPolygon& Polygon, bool bKeepMissed, const FSteps& Steps, FWaterPolygonList& Out)
{
	const int32 Before = Out.Num();
	FWaterPolygon W = Polygon;
	Steps(W, Out);
	if (bKeepMissed && W.Num() < 3)
	{
		Out.SetNum(Before);
		Out.Add(Polygon);
	}
}

/** SubtractRegionFromPolygon over every polygon of List, which the result replaces. */
template <typename FSteps>
void SubtractRegion(FWaterPolygonList& List, bool bKeepMissed, const FSteps& Steps)
{
	FWaterPolygonList Result;
	for (const FWaterPolygon& Polygon : List)
	{
		SubtractRegionFromPolygon(Polygon, bKeepMissed, Steps, Result);
	}
	List = MoveTemp(Result);
}

/** Removes another piece's slab, under its crest and between its ends and faces, from every polygon. */
void SubtractPieceSlab(FWaterPolygonList& List, const FPieceCut& Cut);

/** Appends to Out what is left of Polygon outside a convex outline wound as Sign (+1 or -1) says. */
void SubtractConvexOutline(
	const FWaterPolygon& Polygon, TConstArrayView<FVector2D> Outline, double Sign, FWaterPolygonList& Out);

/** Removes a convex outline wound as Sign says from every polygon of List. */
void SubtractConvexOutline(FWaterPolygonList& List, TConstArrayView<FVector2D> Outline, double Sign);

/** Removes the water at or above a spill crest's top inside its footprint, as a cell's ordinary water loses it. */
void SubtractSpillCrest(FWaterPolygonList& List, const FSpillCrestQuad& Quad);

/** Removes the water beyond a free piece's near face, seen from the cell, as the cell's ordinary water loses it. */
void SubtractOwnSideCut(FWaterPolygonList& List, const FPieceCut& Cut);

/** Twice the signed area of the points, positive when they wind counter-clockwise; 0 for fewer than 3. */
double ShoelaceSum(TConstArrayView<FVector2D> Points);

/** ShoelaceSum of a polygon's X and Y. */
double ShoelaceSum(TConstArrayView<FWaterVertex> Polygon);
