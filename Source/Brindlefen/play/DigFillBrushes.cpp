#include "HeightEdit.h"
#include "CommandLineSwitch.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"

namespace
{
	/** How far one click digs or fills, cm. */
	constexpr double DigFillStepCm = 25.0;
	/** The soft brush reaches this many vertices beyond the hit cell each way. */
	constexpr int32 SoftBrushHalfWindow = 2;
	/** Vertices this close to the point get the whole change, in vertex units. */
	constexpr double SoftBrushFullRadius = 0.72;
	/** Vertices this far away or further get none. */
	constexpr double SoftBrushOuterRadius = 2.35;
	/** The width of the fall-off between the two radii. */
	constexpr double SoftBrushFadeWidth = 1.63;

	/** The share of the change that a soft-brush vertex at distance D from the point gets. */
	double SoftBrushWeight(double D)
	{
		const double T = FMath::Clamp((D - SoftBrushFullRadius) / SoftBrushFadeWidth, 0.0, 1.0);
		return 1.0 - T * T * (3.0 - 2.0 * T);
	}
}

bool ANativeRiverReach::DigAt(const FVector& Point)
{
	static const bool bSoftSwitch = HasCommandLineSwitch(TEXT("WorldWaterSoftBrush"));
	return ApplyDigFillBrush(Point, -DigFillStepCm, bSoftSwitch && WorldModel);
}

bool ANativeRiverReach::FillAt(const FVector& Point)
{
	static const bool bSoftSwitch = HasCommandLineSwitch(TEXT("WorldWaterSoftBrush"));
	return ApplyDigFillBrush(Point, DigFillStepCm, bSoftSwitch && WorldModel);
}

bool ANativeRiverReach::ApplyDigFillBrush(const FVector& Point, double DeltaCm, bool bSoft)
{
	if (!bWorldBuilt)
	{
		return false;
	}
	int32 CellX = 0;
	int32 CellY = 0;
	if (!ReachCellInGrid(Point.X, CellX) || !ReachCellInGrid(Point.Y, CellY))
	{
		return false;
	}
	const double U = ReachVertexUnits(Point.X);
	const double V = ReachVertexUnits(Point.Y);
	const int32 H = bSoft ? SoftBrushHalfWindow : 0;
	TArray<FHeightEdit, TInlineAllocator<16>> Edits;
	for (int32 Row = FMath::Max(CellY - H, 0); Row <= FMath::Min(CellY + H + 1, ReachGridCells); ++Row)
	{
		for (int32 Column = FMath::Max(CellX - H, 0); Column <= FMath::Min(CellX + H + 1, ReachGridCells); ++Column)
		{
			if (!bSoft)
			{
				Edits.Add(FHeightEdit{Column, Row, DeltaCm});
				continue;
			}
			const double D = FMath::Sqrt(FMath::Square(Column - U) + FMath::Square(Row - V));
			if (D < SoftBrushOuterRadius)
			{
				Edits.Add(FHeightEdit{Column, Row, DeltaCm * SoftBrushWeight(D)});
			}
		}
	}
	return ApplyHeightEdits(Edits, false);
}
