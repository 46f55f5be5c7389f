/*
 * Cuts convex regions out of water polygons one plane at a time: the part outside a plane goes to
 * the output at once, the part inside goes on to the next plane, and what lies inside them all is
 * dropped. Each region supplies its planes and their order, while the header's templates do the
 * splitting and decide what becomes of a polygon the region misses. The order of the planes shapes
 * the leftover pieces, not the area removed.
 */
#include "WaterPolygonClip.h"

#include "WaterCutPlanes.h"

namespace
{
	/** Outline edges no longer than this in x and in y have no direction to cut along, cm. */
	constexpr double MinOutlineEdgeCm = 1e-5;

	// Measures from the first point, so large world coordinates cancel before the products are
	// taken. The square (0,0), (1,0), (1,1), (0,1) gives 1 + 1 = 2.
	template <typename FPointOf, typename FPoints>
	double ShoelaceOf(const FPoints& Points, const FPointOf& PointOf)
	{
		double Sum = 0.0;
		const int32 Count = Points.Num();
		if (Count < 3)
		{
			return 0.0;
		}
		const FVector2D P0 = PointOf(Points[0]);
		for (int32 K = 1; K + 1 < Count; ++K)
		{
			const FVector2D A = PointOf(Points[K]) - P0;
			const FVector2D B = PointOf(Points[K + 1]) - P0;
			Sum += A.X * B.Y - A.Y * B.X;
		}
		return Sum;
	}
}

void SubtractPieceSlab(FWaterPolygonList& List, const FPieceCut& Cut)
{
	SubtractRegion(List, true,
		[&Cut](FWaterPolygon& W, FWaterPolygonList& Out)
		{
			SplitOffOutside(W, FBelowTop{Cut}, Out);
			SplitOffOutside(W, FAlongFromStart{Cut}, Out);
			SplitOffOutside(W, FAlongToEnd{Cut}, Out);
			SplitOffOutside(W, FSlabLower{Cut}, Out);
			SplitOffOutside(W, FSlabUpper{Cut}, Out);
		});
}

// Polygon must not be an element of Out, which can reallocate while Polygon is still needed.
void SubtractConvexOutline(
	const FWaterPolygon& Polygon, TConstArrayView<FVector2D> Outline, double Sign, FWaterPolygonList& Out)
{
	SubtractRegionFromPolygon(Polygon, true,
		[Outline, Sign](FWaterPolygon& W, FWaterPolygonList& Pieces)
		{
			const int32 Count = Outline.Num();
			for (int32 K = 0; K < Count; ++K)
			{
				const FVector2D& P = Outline[K];
				const FVector2D D = Outline[K + 1 < Count ? K + 1 : 0] - P;
				if (FMath::Abs(D.X) <= MinOutlineEdgeCm && FMath::Abs(D.Y) <= MinOutlineEdgeCm)
				{
					continue;
				}
				SplitOffOutside(W, FInsideEdge{P, D, Sign}, Pieces);
			}
		},
		Out);
}

void SubtractConvexOutline(FWaterPolygonList& List, TConstArrayView<FVector2D> Outline, double Sign)
{
	FWaterPolygonList Result;
	for (const FWaterPolygon& Polygon : List)
	{
		SubtractConvexOutline(Polygon, Outline, Sign, Result);
	}
	List = MoveTemp(Result);
}

void SubtractSpillCrest(FWaterPolygonList& List, const FSpillCrestQuad& Quad)
{
	const FVector2D Corners[4] = {Quad.UpstreamA, Quad.UpstreamB, Quad.DownstreamB, Quad.DownstreamA};
	const FVector2D Centre = (Corners[0] + Corners[1] + Corners[2] + Corners[3]) * 0.25;
	FInsideEdge Edges[4];
	for (int32 K = 0; K < 4; ++K)
	{
		// The sign that puts the centre inside, so the corners may wind either way.
		const FVector2D& P = Corners[K];
		const FVector2D D = Corners[(K + 1) % 4] - P;
		// For corners (0,0), (2,0), (2,1), (0,1) the centre is (1,0.5) and the first edge gives 2
		// * 0.5 - 0 * 1 = 1, so +1; wound the other way, it gives -1.
		Edges[K] = {P, D, D.X * (Centre.Y - P.Y) - D.Y * (Centre.X - P.X) >= 0.0 ? 1.0 : -1.0};
	}
	SubtractRegion(List, false,
		[&Quad, &Edges](FWaterPolygon& W, FWaterPolygonList& Out)
		{
			// Going first, this takes off the water below the top in one piece, before the edges
			// can cut it up.
			SplitOffOutside(W, FAtOrAboveCrestTop{Quad.TopCm}, Out);
			for (const FInsideEdge& Edge : Edges)
			{
				SplitOffOutside(W, Edge, Out);
			}
		});
}

void SubtractOwnSideCut(FWaterPolygonList& List, const FPieceCut& Cut)
{
	SubtractRegion(List, false,
		[&Cut](FWaterPolygon& W, FWaterPolygonList& Out)
		{
			// Water past either end leaves here, so the top and face planes do not divide it.
			SplitOffOutside(W, FAlongFromStart{Cut}, Out);
			SplitOffOutside(W, FAlongToEnd{Cut}, Out);
			SplitOffOutside(W, FBelowTopInset{Cut}, Out);
			SplitOffOutside(W, FOwnSideInner{Cut}, Out);
		});
}

double ShoelaceSum(TConstArrayView<FVector2D> Points)
{
	return ShoelaceOf(Points, [](const FVector2D& P) { return P; });
}

double ShoelaceSum(TConstArrayView<FWaterVertex> Polygon)
{
	// Z is ignored, so a sloping polygon counts with its area seen from above.
	return ShoelaceOf(Polygon, [](const FWaterVertex& V) { return FVector2D(V.X, V.Y); });
}
