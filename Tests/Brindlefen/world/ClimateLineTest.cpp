/*
 * Checks the line of text that the reach builds from its climate: day and time, air temperature
 * and moon, then the soil and water of the cell the player stands in. The fixture supplies a
 * full-size world water and switches the climate on. The tests write the hour, soil moisture,
 * ground weights and water temperatures straight into the reach, build the line and compare it as
 * a whole. Without a player inside the grid just the clock part remains, which is why some tests
 * add one and others do not.
 */
#include "ClimateTestLevel.h"

namespace
{
	/** The world centre of grid cell (Column, Row) at ground level. */
	FVector CellCentre(int32 Column, int32 Row)
	{
		// The grid is centred on the origin, 504 cells of 75 cm to either side. Cell (500, 265)
		// has its centre at (-262.5, -17887.5).
		return FVector(Column * 75.0 - 37800.0 + 37.5, Row * 75.0 - 37800.0 + 37.5, 800.0);
	}

	class ClimateLineTest : public ClimateTest
	{
	protected:
		void SetUp() override
		{
			ClimateTest::SetUp();
			// 1008 cells of 0.75 m make 756 m, the same span that CellCentre counts over.
			Access::WorldModel(*Reach).Reset(new FPatchModel(1008, 1008, 0.75, true));
			Access::bClimateOn(*Reach) = true;
		}

		FString LineAt(double Hours)
		{
			Access::ClimateHours(*Reach) = Hours;
			return Reach->BuildClimateLine();
		}

		void SetDepth(int32 Column, int32 Row, double DepthM)
		{
			// SetCell takes a volume, so the depth is multiplied by the cell's area of 0.75 * 0.75
			// m²: 0.3 m becomes 0.16875 m³.
			Access::WorldModel(*Reach)->SetCell(Column, Row, 7.0, DepthM * 0.5625);
		}
	};
}

TEST_F(ClimateLineTest, WithoutTheClimateOrTheWorldWaterThereIsNoLine)
{
	// The player stands inside the grid, so an empty line can't be put down to a missing player.
	AddPlayer(CellCentre(500, 265));
	Access::bClimateOn(*Reach) = false;
	EXPECT_EQ(Reach->BuildClimateLine(), TEXT(""));
	Access::bClimateOn(*Reach) = true;
	Access::WorldModel(*Reach).Reset();
	EXPECT_EQ(Reach->BuildClimateLine(), TEXT(""));
}

TEST_F(ClimateLineTest, DayTimeAirAndMoonFollowTheClock)
{
	struct FCase
	{
		double Hours;
		const TCHAR* Line;
	};
	// Hours count from midnight of day 1 and the minutes are cut, not rounded: 47.999 still reads
	// 23:59 on day 2. The moon's name is the nearest eighth of the month: 0.4374 * 8 = 3.499 gives
	// 3, waxing gibbous, and 0.4376 * 8 = 3.501 gives 4, full.
	const FCase Cases[] = {
		{9.0, TEXT("Day 1  09:00 | Air 25 C | Moon: Waxing gibbous")},
		{0.0, TEXT("Day 1  00:00 | Air 18 C | Moon: Waxing gibbous")},
		{13.75, TEXT("Day 1  13:45 | Air 34 C | Moon: Waxing gibbous")},
		{47.999, TEXT("Day 2  23:59 | Air 18 C | Moon: Full")},
		{48.0, TEXT("Day 3  00:00 | Air 18 C | Moon: Full")},
		// Phase band edges: 0.4374 and 0.4376 either side of 3.5 / 8, 0.06235 and 0.06264 of 0.5 / 8,
		// 0.93736 and 0.93764 of 7.5 / 8, where the month comes round to new moon again.
		{33.56, TEXT("Day 2  09:33 | Air 26 C | Moon: Waxing gibbous")},
		{33.76, TEXT("Day 2  09:45 | Air 27 C | Moon: Full")},
		{476.52, TEXT("Day 20  20:31 | Air 26 C | Moon: New")},
		{476.72, TEXT("Day 20  20:43 | Air 26 C | Moon: Waxing crescent")},
		{387.93, TEXT("Day 17  03:55 | Air 15 C | Moon: Waning crescent")},
		{388.13, TEXT("Day 17  04:07 | Air 15 C | Moon: New")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(LineAt(Case.Hours), Case.Line) << Case.Hours;
	}
}

TEST_F(ClimateLineTest, ThePlayersCellAddsItsSoilAndWater)
{
	// Cell (500, 265): group (15, 8); vertex (500, 265) weighs 51 rock and 102 silt.
	TArray<uint8>& Weights = Access::WeightGrid(*Reach);
	Weights.SetNumZeroed(1009 * 1009 * 3);
	// Three weights per vertex and 1009 vertices to a row, one more than there are cells. The cell
	// index below therefore uses 1008, and the two must not be mixed up.
	const int32 Vertex = (265 * 1009 + 500) * 3;
	Weights[Vertex + 1] = 51;
	Weights[Vertex + 2] = 102;
	const int32 Cell = 500 + 1008 * 265;
	APawn* Pawn = AddPlayer(CellCentre(500, 265));

	struct FCase
	{
		const char* Name;
		double Moisture; // < 0: no entry
		double Depth;
		double Temperature; // < 0: no group temperature
		const TCHAR* Tail;
	};
	// The wetness is a share of 0.035, so 0.0091 reads 26%. The water part needs both a depth
	// above 2 mm and a temperature for the group.
	const FCase Cases[] = {
		{"dry, no soil entry", -1.0, 0.0, -1.0, TEXT(" | Local soil 0% wet, fertility 11/100")},
		{"wet soil under 0.3 m of water", 0.0091, 0.3, 21.347,
			TEXT(" | Local soil 26% wet, fertility 24/100 | Water 21.3 C")},
		{"water of a group without a temperature", 0.0091, 0.3, -1.0, TEXT(" | Local soil 26% wet, fertility 24/100")},
		{"a film no deeper than 2 mm", 0.0, 0.0015, 18.96, TEXT(" | Local soil 0% wet, fertility 11/100")},
		{"a film of exactly 2 mm", 0.0, 0.002, 18.96, TEXT(" | Local soil 0% wet, fertility 11/100")},
		{"just deeper", 0.0, 0.0021, 18.96, TEXT(" | Local soil 0% wet, fertility 11/100 | Water 19.0 C")},
		{"full soil", 0.035, 0.0, -1.0, TEXT(" | Local soil 100% wet, fertility 48/100")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Entries of the case before would otherwise show up in the cases that expect none.
		Access::SoilMoisture(*Reach).Reset();
		Access::WaterTemperatures(*Reach).Reset();
		if (Case.Moisture >= 0.0)
		{
			Access::SoilMoisture(*Reach).Add(Cell, Case.Moisture);
		}
		if (Case.Temperature >= 0.0)
		{
			Access::WaterTemperatures(*Reach).Add(FIntPoint(15, 8), Case.Temperature);
		}
		SetDepth(500, 265, Case.Depth);
		EXPECT_EQ(LineAt(9.0), FString(TEXT("Day 1  09:00 | Air 25 C | Moon: Waxing gibbous")) + Case.Tail);
	}

	// Default weights: 100 * 0.23 * (0.32 + 0.68 * 0.15) * (1 - 0.93 * 0.12) = 8.62.
	Weights.Empty();
	Access::SoilMoisture(*Reach).Reset();
	SetDepth(500, 265, 0.0);
	EXPECT_EQ(LineAt(9.0), TEXT("Day 1  09:00 | Air 25 C | Moon: Waxing gibbous | Local soil 0% wet, fertility 9/100"));
	// Deep water drowns the soil: a quarter of its fertility is left.
	Access::SoilMoisture(*Reach).Add(Cell, 0.02);
	// No group temperature is left from the table's last case, so even 1 m of water adds no water
	// part to the line.
	SetDepth(500, 265, 1.0);
	EXPECT_EQ(LineAt(9.0), TEXT("Day 1  09:00 | Air 25 C | Moon: Waxing gibbous | Local soil 57% wet, fertility 9/100"));
	// A full soil of silt without rock, out of the water, grows all it can.
	Weights.SetNumZeroed(1009 * 1009 * 3);
	Weights[Vertex + 2] = 255;
	// Adding under the same key replaces the 0.02 set above.
	Access::SoilMoisture(*Reach).Add(Cell, 0.035);
	SetDepth(500, 265, 0.0);
	EXPECT_EQ(LineAt(9.0), TEXT("Day 1  09:00 | Air 25 C | Moon: Waxing gibbous | Local soil 100% wet, fertility 100/100"));
	EXPECT_EQ(Pawn->GetActorLocation(), CellCentre(500, 265));
}

TEST_F(ClimateLineTest, APlayerOutsideTheGridReadsOnlyTheClock)
{
	const TCHAR* const ClockOnly = TEXT("Day 1  09:00 | Air 25 C | Moon: Waxing gibbous");
	// The lower edges belong to the grid and the upper ones do not: 37800 would be column 1008,
	// one past the last. The values of 1e30 give cell numbers far beyond what an int32 holds.
	const FVector Places[] = {
		FVector(37800.0, 0.0, 800.0),
		FVector(-37800.01, 0.0, 800.0),
		FVector(0.0, 37800.0, 800.0),
		FVector(0.0, -37800.01, 800.0),
		FVector(1e30, 0.0, 800.0),
		FVector(0.0, -1e30, 800.0),
	};
	for (const FVector& Place : Places)
	{
		AddPlayer(Place);
		EXPECT_EQ(LineAt(9.0), ClockOnly) << Place.X << " " << Place.Y;
	}
	// The grid's first and last cells are inside.
	AddPlayer(FVector(-37800.0, 37799.99, 800.0));
	// Column 0 and row 1007, since (37799.99 + 37800) / 75 is just under 1008. Any soil part at
	// all shows that the cell was found.
	EXPECT_NE(LineAt(9.0), ClockOnly);
}
