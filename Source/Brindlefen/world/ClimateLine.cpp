/*
 * Writes the climate readout from the game clock, then adds soil figures for the cell under the
 * first player's pawn and the water temperature there. Where the pawn, its cell or the water is
 * lacking, the line simply ends sooner; with the climate off or no model it is empty. Nothing is
 * changed by the call.
 */
#include "ClimateClock.h"
#include "FirstPlayerPawn.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "SoilWeights.h"

namespace
{
	const TCHAR* const MoonPhaseNames[] = {
		TEXT("New"),
		TEXT("Waxing crescent"),
		TEXT("First quarter"),
		TEXT("Waxing gibbous"),
		TEXT("Full"),
		TEXT("Waning gibbous"),
		TEXT("Last quarter"),
		TEXT("Waning crescent"),
	};

	/** The eighth of the month nearest the phase; the last half-eighth is new moon again. */
	const TCHAR* MoonPhaseName(double Phase)
	{
		// Phase 0.95 gives 7.6, rounds to 8 and wraps to index 0; without the wrap it would read
		// past the table.
		return MoonPhaseNames[FMath::RoundToInt(8.0 * Phase) % 8];
	}

	/** 0 to 1: dry or drowned ground, rock and bare sand grow little. */
	double Fertility(const FSoilWeights& Soil, double Moisture, double Depth)
	{
		// Starts at a depth of 0.14 and is complete at 0.74.
		const double Drowned = FMath::Clamp((Depth - 0.14) * 1.6666666666666667, 0.0, 1.0);
		const double Wet = FMath::Min(Moisture * 54.945054945054935, 1.0);
		// The first factor equals (0.23 + 0.77 * Wet) * (1 - 0.75 * Drowned): dry ground keeps 23
		// percent, fully drowned ground a quarter.
		const double F = (0.77 * Wet - 0.5775 * Wet * Drowned + (0.23 - 0.1725 * Drowned))
			* ((1.0 - 0.93 * Soil.WeightG) * (0.68 * Soil.WeightB + 0.32));
		return FMath::Clamp(F, 0.0, 1.0);
	}
}

FString ANativeRiverReach::BuildClimateLine() const
{
	if (!bClimateOn || !WorldModel)
	{
		return FString();
	}
	const double TimeOfDay = ClimateTimeOfDay(ClimateHours);
	// Rounded down before the split, so the minutes never show 60: 7.995 h is 479 minutes, 07:59.
	const int32 Minutes = FMath::FloorToInt32(TimeOfDay * 60.0);
	const int32 Hour = Minutes / 60;
	FString Line = FString::Printf(TEXT("Day %d  %02d:%02d | Air %.0f C | Moon: %s"), ClimateDay(ClimateHours), Hour,
		Minutes - 60 * Hour, ClimateAirCelsius(TimeOfDay), MoonPhaseName(ClimateMoonPhase(ClimateHours)));

	const APawn* Pawn = FirstPlayerPawn(GetWorld());
	if (!Pawn)
	{
		return Line;
	}
	const FVector Where = ActorRootLocation(Pawn);
	int32 Column = 0;
	int32 Row = 0;
	if (!ReachCellInGrid(Where.X, Column) || !ReachCellInGrid(Where.Y, Row))
	{
		return Line;
	}

	const FSoilWeights Soil = SoilAt(Column, Row);
	// A cell with no entry counts as dry.
	const double* Stored = SoilMoisture.Find(WorldModel->CellIndex(Column, Row));
	const double Moisture = Stored ? *Stored : 0.0;
	const double Depth = WorldModel->Depth(Column, Row);
	Line += FString::Printf(TEXT(" | Local soil %.0f%% wet, fertility %.0f/100"), Moisture * 2857.142857142857,
		100.0 * Fertility(Soil, Moisture, Depth));

	const double* Temperature = WaterTemperatures.Find(TileKeyOf(Column, Row));
	if (Temperature && Depth > 0.002)
	{
		Line += FString::Printf(TEXT(" | Water %.1f C"), *Temperature);
	}
	return Line;
}
