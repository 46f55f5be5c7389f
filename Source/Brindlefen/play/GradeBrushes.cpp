#include "HeightEdit.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"

namespace
{
	/** Both brushes leave the grid's outermost ring of vertices alone. */
	constexpr int32 FirstInnerVertex = 1;
	constexpr int32 LastInnerVertex = ReachGridCells - 1;
	/** Vertices this far from the aim or the stroke, vertex units, are left alone. */
	constexpr double BrushOuterRadius = 2.65;
	/** Smaller changes are dropped, cm. */
	constexpr double NegligibleEditCm = 0.025;

	constexpr int32 SmoothHalfWindow = 3;
	constexpr double SmoothFullRadius = 0.7;
	/** 1 / (2.65 - 0.7). */
	constexpr double SmoothFadeFactor = 0.5128205128205129;
	constexpr double SmoothPull = 0.65;
	constexpr double SmoothMaxPullCm = 18.0;

	constexpr double LevelFullRadius = 1.35;
	/** 1 / (2.65 - 1.35). */
	constexpr double LevelFadeFactor = 0.7692307692307694;

	/** 1 inside the full radius, fading smoothly to 0 at the outer one. */
	double Falloff(double Distance, double FullRadius, double FadeFactor)
	{
		const double T = FMath::Clamp((Distance - FullRadius) * FadeFactor, 0.0, 1.0);
		return 1.0 - T * T * (3.0 - 2.0 * T);
	}

	/** The inner vertices from Low to High, rounded outward; empty (First > Last) when none. */
	void InnerRange(double Low, double High, int32& OutFirst, int32& OutLast)
	{
		const double First = FMath::Max(FMath::FloorToDouble(Low), double(FirstInnerVertex));
		const double Last = FMath::Min(FMath::CeilToDouble(High), double(LastInnerVertex));
		// Written so that a point far outside the grid, or not a number, gives no vertices.
		if (!(First <= Last))
		{
			OutFirst = 1;
			OutLast = 0;
			return;
		}
		OutFirst = static_cast<int32>(First);
		OutLast = static_cast<int32>(Last);
	}
}

bool ANativeRiverReach::ApplySmoothBrush(const FVector& Point)
{
	if (!WorldModel)
	{
		return false;
	}
	const double U = ReachVertexUnits(Point.X);
	const double V = ReachVertexUnits(Point.Y);
	int32 FirstColumn;
	int32 LastColumn;
	int32 FirstRow;
	int32 LastRow;
	InnerRange(FMath::FloorToDouble(U) - SmoothHalfWindow, FMath::FloorToDouble(U) + SmoothHalfWindow, FirstColumn, LastColumn);
	InnerRange(FMath::FloorToDouble(V) - SmoothHalfWindow, FMath::FloorToDouble(V) + SmoothHalfWindow, FirstRow, LastRow);

	// Every height is read before any edit goes in: one click is one step over the old ground.
	TArray<FHeightEdit, TInlineAllocator<32>> Edits;
	for (int32 Row = FirstRow; Row <= LastRow; ++Row)
	{
		for (int32 Column = FirstColumn; Column <= LastColumn; ++Column)
		{
			const double Distance = FMath::Sqrt(FMath::Square(Column - U) + FMath::Square(Row - V));
			if (Distance >= BrushOuterRadius)
			{
				continue;
			}
			const double Mean = (VertexHeight(Column, Row + 1) + VertexHeight(Column, Row - 1)
				+ VertexHeight(Column - 1, Row) + VertexHeight(Column + 1, Row)) / 4.0;
			const double Pull =
				FMath::Clamp((Mean - VertexHeight(Column, Row)) * SmoothPull, -SmoothMaxPullCm, SmoothMaxPullCm);
			const double Delta = Pull * Falloff(Distance, SmoothFullRadius, SmoothFadeFactor);
			if (FMath::Abs(Delta) > NegligibleEditCm)
			{
				Edits.Add(FHeightEdit{Column, Row, Delta});
			}
		}
	}
	return Edits.IsEmpty() || ApplyHeightEdits(Edits, false);
}

bool ANativeRiverReach::ApplyLevelStroke(const FVector& From, const FVector& To, double HeightCm)
{
	if (!WorldModel || !FMath::IsFinite(HeightCm))
	{
		return false;
	}
	const FVector2D A(ReachVertexUnits(From.X), ReachVertexUnits(From.Y));
	const FVector2D B(ReachVertexUnits(To.X), ReachVertexUnits(To.Y));
	int32 FirstColumn;
	int32 LastColumn;
	int32 FirstRow;
	int32 LastRow;
	InnerRange(FMath::Min(A.X, B.X) - BrushOuterRadius, FMath::Max(A.X, B.X) + BrushOuterRadius, FirstColumn, LastColumn);
	InnerRange(FMath::Min(A.Y, B.Y) - BrushOuterRadius, FMath::Max(A.Y, B.Y) + BrushOuterRadius, FirstRow, LastRow);

	const FVector2D Segment = B - A;
	const double SegmentSq = Segment.SizeSquared();
	TArray<FHeightEdit, TInlineAllocator<96>> Edits;
	for (int32 Row = FirstRow; Row <= LastRow; ++Row)
	{
		for (int32 Column = FirstColumn; Column <= LastColumn; ++Column)
		{
			const FVector2D Vertex(Column, Row);
			const double S = SegmentSq <= 1e-8 ? 0.0 : FMath::Clamp(((Vertex - A) | Segment) / SegmentSq, 0.0, 1.0);
			const double Distance = (Vertex - (A + Segment * S)).Size();
			if (Distance >= BrushOuterRadius)
			{
				continue;
			}
			const double Delta =
				(HeightCm - VertexHeight(Column, Row)) * Falloff(Distance, LevelFullRadius, LevelFadeFactor);
			if (FMath::Abs(Delta) > NegligibleEditCm)
			{
				Edits.Add(FHeightEdit{Column, Row, Delta});
			}
		}
	}
	return Edits.IsEmpty() || ApplyHeightEdits(Edits, false);
}
