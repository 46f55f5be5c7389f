#include "ProceduralMeshComponent.h"
#include "ReachTestFixture.h"
#include "RicePaddy.h"

#include <stdexcept>

namespace
{
	/** A model of 3 x 2 temperature groups of 32 x 32 cells. */
	constexpr int32 ModelWidth = 96;
	constexpr int32 ModelHeight = 64;
	constexpr double CellArea = 0.5625;
	/** One update's game hours (2 s of play) and the 09:00 sun and air. */
	constexpr double DtHours = 0.04;
	constexpr double Sun = 0.84;
	constexpr double Air = 25.0;
	/** The exchange rate of 22-degree water in that sun and air, m per game hour. */
	constexpr double ExchangeAt22 = 0.0005038;

	class WaterTemperatureTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			ReachTest::SetUp();
			Access::WorldModel(*Reach).Reset(new FPatchModel(ModelWidth, ModelHeight, 0.75, true));
		}

		FPatchModel& Model() { return *Access::WorldModel(*Reach); }
		static int32 Index(int32 X, int32 Y) { return X + ModelWidth * Y; }
		double Volume(int32 X, int32 Y) { return Model().CellRef(X, Y).Volume; }
		TMap<FIntPoint, double>& Temperatures() { return Access::WaterTemperatures(*Reach); }
		TMap<int32, double>& Soil() { return Access::SoilMoisture(*Reach); }

		void Wet(int32 X, int32 Y, double DepthM) { Model().SetCell(X, Y, 0.0, DepthM * CellArea); }

		/** A cell in the active list with a volume the model itself would not call wet. */
		void ActiveWithVolume(int32 X, int32 Y, double Volume)
		{
			Model().CellRef(X, Y).Volume = Volume;
			Model().Active.push_back(Index(X, Y));
		}

		void Transfer(int32 From, int32 To, double Volume) { Model().Transfers.push_back({From, To, Volume}); }

		void Update(double Hours = DtHours, double SunFactor = Sun, double AirCelsius = Air)
		{
			Access::UpdateWaterTemperature(*Reach, Hours, SunFactor, AirCelsius);
		}

		TArray<FIntPoint> GroupKeys()
		{
			TArray<FIntPoint> Keys;
			Temperatures().GetKeys(Keys);
			Keys.Sort([](const FIntPoint& A, const FIntPoint& B) { return A.Y != B.Y ? A.Y < B.Y : A.X < B.X; });
			return Keys;
		}
	};
}

TEST_F(WaterTemperatureTest, GroupsOfWetCellsRelaxTowardsTheirEquilibrium)
{
	// Three cells 0.5 m deep, stored at 30 degrees; the rest start at 22.
	Wet(1, 1, 0.5);
	Wet(2, 1, 0.5);
	Wet(31, 31, 0.5);
	Temperatures().Add(FIntPoint(0, 0), 30.0);
	Temperatures().Add(FIntPoint(2, 0), 18.0); // no wet cell any more
	Wet(40, 5, 0.01);                          // mean depth clamped to 0.045 m
	Wet(70, 40, 3.0);                          // clamped to 2 m
	ActiveWithVolume(10, 40, 1e-8);            // the climate counts at least 1e-8 as wet
	ActiveWithVolume(50, 40, 0.99e-8);
	Update();

	EXPECT_EQ(GroupKeys(), TArray<FIntPoint>({FIntPoint(0, 0), FIntPoint(1, 0), FIntPoint(0, 1), FIntPoint(2, 1)}));
	EXPECT_NEAR(Temperatures()[FIntPoint(0, 0)], 29.973640221685155, 1e-12);
	EXPECT_NEAR(Temperatures()[FIntPoint(1, 0)], 21.90691652625805, 1e-12);
	EXPECT_NEAR(Temperatures()[FIntPoint(0, 1)], 21.90691652625805, 1e-12);
	EXPECT_NEAR(Temperatures()[FIntPoint(2, 1)], 21.99788754766173, 1e-12);
	// The cell of exactly 1e-8 m^3 evaporates too: less than one update takes, so it is left dry.
	EXPECT_EQ(Volume(10, 40), 0.0);
	EXPECT_TRUE(Soil().Contains(Index(10, 40)));
}

TEST_F(WaterTemperatureTest, AHalfMetreGroupMovesAboutASixHundredthOfTheWayPerUpdate)
{
	Wet(10, 10, 0.5);
	Update();
	// 1 - exp(-0.0198086 * 0.04 / 0.5) of the way from 22 to the equilibrium 16.6668.
	const double Equilibrium = Air + 7.826086956521739 * Sun - 29589.371980676326 * ExchangeAt22;
	EXPECT_NEAR(Equilibrium, 16.6668, 1e-4);
	EXPECT_NEAR(Temperatures()[FIntPoint(0, 0)], 22.0 + (Equilibrium - 22.0) * 0.0015834340386023937, 1e-12);
}

TEST_F(WaterTemperatureTest, ColdWaterUnderACoolNightSkyExchangesAtTheBaseRate)
{
	// Air at 18, the sun below the horizon and water at 12: of the exchange rate only its base 2.8e-5 is left.
	Wet(10, 10, 0.5);
	Temperatures().Add(FIntPoint(0, 0), 12.0);
	const double Before = Volume(10, 10);
	Update(DtHours, -0.5, 18.0);
	const double Equilibrium = 18.0 - 29589.371980676326 * 2.8e-5;
	EXPECT_NEAR(Temperatures()[FIntPoint(0, 0)], 12.0 + (Equilibrium - 12.0) * 0.0015834340386023937, 1e-12);
	EXPECT_NEAR(Before - Volume(10, 10), DtHours * (2.8e-5 + 0.0029695) * CellArea, 1e-15);
}

TEST_F(WaterTemperatureTest, InflowFromOtherGroupsAndOutsideMixesInBeforeTheRelaxation)
{
	Wet(1, 1, 0.5);
	Wet(5, 40, 0.01);
	Temperatures().Add(FIntPoint(2, 0), 10.0); // dry now, but its water still counts at 10
	const int32 Target = Index(1, 1);
	Transfer(-1, Target, 0.001);             // from outside: 19 degrees
	Transfer(Index(40, 1), Target, 0.002);   // from a group without a temperature: 22
	Transfer(Index(70, 1), Target, 0.0005);  // from the group at 10
	Transfer(Index(2, 1), Target, 0.5);      // inside the group: ignored
	Transfer(Target, -1, 0.5);               // to outside: ignored
	Transfer(Index(70, 1), -1, 0.5);         // to outside from another group: ignored too
	Transfer(Target, Index(40, 40), 0.5);    // into a group without wet cells: ignored
	Transfer(-1, Index(5, 40), 0.01);        // far more than the shallow group holds
	Update();

	// Weights 0.02, 0.04 and 0.01 at 19, 22 and 10 mix 0.2489 of the way: 21.36, then relaxed.
	EXPECT_NEAR(Temperatures()[FIntPoint(0, 0)], 21.352988408737712, 1e-12);
	// At most 0.8 of the way to the inflow: 19.6, then relaxed.
	EXPECT_NEAR(Temperatures()[FIntPoint(0, 1)], 19.56615740458509, 1e-12);
	EXPECT_FALSE(Temperatures().Contains(FIntPoint(2, 0)));
}

TEST_F(WaterTemperatureTest, EvaporationAndInfiltrationLeaveEveryCubicMetreAccountedFor)
{
	// Default soil (no weight grid): 0.0029695 m per game hour.
	Wet(1, 1, 0.5);
	Wet(2, 1, 0.2);
	Wet(3, 1, 0.04);
	const double Before[] = {Volume(1, 1), Volume(2, 1), Volume(3, 1)};
	Update();

	const double Evaporated = DtHours * ExchangeAt22 * CellArea;
	const double Absorbed = DtHours * 0.0029695;
	for (int32 X = 1; X <= 3; ++X)
	{
		SCOPED_TRACE(X);
		ASSERT_TRUE(Soil().Contains(Index(X, 1)));
		EXPECT_NEAR(Soil()[Index(X, 1)], Absorbed, 1e-15);
		EXPECT_NEAR(Before[X - 1] - Volume(X, 1), Evaporated + Absorbed * CellArea, 1e-15);
	}
	EXPECT_EQ(Soil().Num(), 3);
}

TEST_F(WaterTemperatureTest, ACellWithLessWaterThanEvaporatesLosesItAllAndItsSoilEntryDriesAway)
{
	Wet(1, 1, 0.5);
	Model().SetCell(2, 1, 0.0, 1e-5); // below the 1.13e-5 m^3 that evaporate
	Update();
	EXPECT_EQ(Volume(2, 1), 0.0);
	ASSERT_TRUE(Soil().Contains(Index(2, 1)));
	EXPECT_EQ(Soil()[Index(2, 1)], 0.0) << "made when the cell reached the soil, with nothing taken up";

	Update();
	EXPECT_FALSE(Soil().Contains(Index(2, 1))) << "a moisture that dries to exactly 0 is removed";
	EXPECT_TRUE(Soil().Contains(Index(1, 1)));
}

TEST_F(WaterTemperatureTest, TheSoilTakesUpWaterByItsWeightsAndNoMoreThanFull)
{
	// (byte 1 rock, byte 2 silt) at the cell's vertex, and the infiltration in m per game hour.
	struct FCase
	{
		int32 X;
		uint8 Rock;
		uint8 Silt;
		double Rate;
	};
	const FCase Cases[] = {
		{1, 0, 0, 0.004},      // topsoil drains at the fastest rate
		{2, 51, 102, 0.00172}, // 0.6 * 0.004 + 0.4 * 2.5e-4 - 0.2 * 0.0039
		{3, 0, 255, 2.5e-4},   // silt
		{4, 255, 0, 1e-4},     // rock
		{5, 255, 25, 8e-5},    // the slowest rate
	};
	Access::WeightGrid(*Reach).SetNumZeroed(1009 * 1009 * 3);
	for (const FCase& Case : Cases)
	{
		Wet(Case.X, 1, 0.5);
		const int32 Vertex = (1 * 1009 + Case.X) * 3;
		Access::WeightGrid(*Reach)[Vertex + 1] = Case.Rock;
		Access::WeightGrid(*Reach)[Vertex + 2] = Case.Silt;
	}
	// A full soil under a sixth cell.
	Wet(6, 1, 0.5);
	Soil().Add(Index(6, 1), 0.035);
	Update();

	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.X);
		EXPECT_NEAR(Soil()[Index(Case.X, 1)], DtHours * Case.Rate, 1e-15);
	}
	// Dried first (rate 5.458e-4 in this sun and air, times 0.7 for a full soil), then refilled as far
	// as the weight-grid rate (0.004 here) allows, never beyond full.
	const double Dried = 0.035 - DtHours * 5.458e-4 * 0.7;
	const double Refill = FMath::Min(DtHours * 0.004 * (1.0 - Dried / 0.035), 0.035 - Dried);
	EXPECT_NEAR(Soil()[Index(6, 1)], Dried + Refill, 1e-15);
	EXPECT_LT(Soil()[Index(6, 1)], 0.035);
}

TEST_F(WaterTemperatureTest, DryingIsFasterInWarmSunAndForWetterSoil)
{
	Soil().Add(Index(1, 1), 0.02);
	Soil().Add(Index(2, 1), 1e-6);
	Soil().Add(Index(3, 1), 0.05);
	// Air 30 and sun 0.5: 15 * 1.4e-5 + 0.5 * 4.2e-4 + 10 * 5e-6 + 2.8e-5 = 4.98e-4 m per game hour.
	Update(DtHours, 0.5, 30.0);
	EXPECT_NEAR(Soil()[Index(1, 1)], 0.02 - DtHours * 4.98e-4 * (0.02 / 0.035 * 0.6 + 0.1), 1e-15);
	EXPECT_FALSE(Soil().Contains(Index(2, 1)));
	EXPECT_NEAR(Soil()[Index(3, 1)], 0.05 - DtHours * 4.98e-4 * 0.7, 1e-15) << "the wetness factor stops at 1";

	// Cold air and the sun below the horizon: the smallest rate that is not clamped, 2.8e-5.
	Soil().Add(Index(4, 1), 0.02);
	Update(DtHours, -0.5, 10.0);
	EXPECT_NEAR(Soil()[Index(4, 1)], 0.02 - DtHours * 2.8e-5 * (0.02 / 0.035 * 0.6 + 0.1), 1e-15);
	EXPECT_TRUE(Temperatures().IsEmpty());
}

TEST_F(WaterTemperatureTest, TemperatureGroupsAreBlocksOf32CellsWithoutThePaddies)
{
	const FIntPoint Keys[][2] = {
		{{0, 0}, {0, 0}}, {{31, 31}, {0, 0}}, {{32, 0}, {1, 0}}, {{500, 265}, {15, 8}}, {{1007, 1007}, {31, 31}}};
	for (const auto& Case : Keys)
	{
		EXPECT_EQ(Access::TileKeyOf(*Reach, Case[0].X, Case[0].Y), Case[1]);
	}
}

TEST_F(WaterTemperatureTest, SoilWeightsComeFromTheWeightGridWhereItReaches)
{
	EXPECT_EQ(Access::SoilAt(*Reach, 3, 4).WeightB, 0.15);
	EXPECT_EQ(Access::SoilAt(*Reach, 3, 4).WeightG, 0.12);

	// A grid one vertex short: the last vertex falls back, the one before reads its bytes.
	TArray<uint8>& Grid = Access::WeightGrid(*Reach);
	Grid.SetNumZeroed(1009 * 1009 * 3 - 3);
	const int32 Before = (1008 * 1009 + 1007) * 3;
	Grid[Before] = 9;
	Grid[Before + 1] = 51;
	Grid[Before + 2] = 204;
	EXPECT_EQ(Access::SoilAt(*Reach, 1007, 1008).WeightG, 51 / 255.0);
	EXPECT_EQ(Access::SoilAt(*Reach, 1007, 1008).WeightB, 204 / 255.0);
	EXPECT_EQ(Access::SoilAt(*Reach, 1008, 1008).WeightB, 0.15);
	EXPECT_EQ(Access::SoilAt(*Reach, 1008, 1008).WeightG, 0.12);
	// The grid's first vertex reads its own bytes.
	Grid[1] = 102;
	Grid[2] = 153;
	EXPECT_EQ(Access::SoilAt(*Reach, 0, 0).WeightG, 102 / 255.0);
	EXPECT_EQ(Access::SoilAt(*Reach, 0, 0).WeightB, 153 / 255.0);
	// A grid one byte short has no third byte for its last vertex.
	Grid.SetNumZeroed(1009 * 1009 * 3 - 1);
	EXPECT_EQ(Access::SoilAt(*Reach, 1008, 1008).WeightB, 0.15);
}

TEST_F(WaterTemperatureTest, ANonFiniteClockOrACellOutsideTheGridEndsWithTheModelsErrors)
{
	Wet(1, 1, 0.5);
	try
	{
		Update(std::numeric_limits<double>::quiet_NaN());
		ADD_FAILURE() << "no error";
	}
	catch (const std::invalid_argument& Error)
	{
		EXPECT_STREQ(Error.what(), "nonfinite input");
	}

	Model().Active.push_back(ModelWidth * ModelHeight);
	try
	{
		Update();
		ADD_FAILURE() << "no error";
	}
	catch (const std::out_of_range& Error)
	{
		EXPECT_STREQ(Error.what(), "cell outside patch");
	}
}

namespace
{
	/** A cell and the paddy it was found in; -1 when none was found. */
	struct FPaddyCell
	{
		FIntPoint Cell;
		int32 Paddy = -1;
	};

	/** A cell whose centre lies at a paddy distance in [Low, High) of paddy Paddy, the first to hold it. */
	FPaddyCell FindPaddyCell(int32 Paddy, double Low, double High)
	{
		for (int32 Row = 245; Row <= 289; ++Row)
		{
			for (int32 Column = 476; Column <= 526; ++Column)
			{
				const double Distance = FReachTestAccess::PaddyDistance(RicePaddyTable[Paddy], Column + 0.5, Row + 0.5);
				if (Distance >= Low && Distance < High
					&& FReachTestAccess::PaddyIndexAt(Column + 0.5, Row + 0.5, High) == Paddy)
				{
					return {FIntPoint(Column, Row), Paddy};
				}
			}
		}
		return {};
	}

	class PaddyClimateTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			ReachTest::SetUp();
			Access::WorldModel(*Reach).Reset(new FPatchModel(1008, 1008, 0.75, true));
		}

		void SetPaddies(bool bOn)
		{
			Access::RicePlants(*Reach) = bOn ? NewObject<UProceduralMeshComponent>(Reach) : nullptr;
		}
	};
}

TEST_F(PaddyClimateTest, PaddiesFormTheirOwnGroupsAndSoilsWithinTheirRadii)
{
	const FPaddyCell Inner = FindPaddyCell(0, 0.0, 0.5);
	const FPaddyCell Rim = FindPaddyCell(0, 0.88, 0.94); // grouped with the paddy, but its own soil
	const FPaddyCell Other = FindPaddyCell(1, 0.0, 0.5);
	const FPaddyCell Outside = FindPaddyCell(0, 0.95, 1.5);
	ASSERT_EQ(Inner.Paddy, 0);
	ASSERT_EQ(Rim.Paddy, 0);
	ASSERT_EQ(Other.Paddy, 1);
	ASSERT_EQ(Outside.Paddy, 0);
	ASSERT_EQ(FReachTestAccess::PaddyIndexAt(Outside.Cell.X + 0.5, Outside.Cell.Y + 0.5, 0.94), -1);

	struct FCase
	{
		FIntPoint Cell;
		FIntPoint Group;
		double WeightB;
		double WeightG;
	};
	SetPaddies(true);
	const FCase WithPaddies[] = {
		{Inner.Cell, {-1, 0}, 0.9, 0.03},
		{Rim.Cell, {-1, 0}, 0.15, 0.12},
		{Other.Cell, {-1, 1}, 0.9, 0.03},
		{Outside.Cell, {Outside.Cell.X / 32, Outside.Cell.Y / 32}, 0.15, 0.12},
	};
	for (const FCase& Case : WithPaddies)
	{
		SCOPED_TRACE(testing::Message() << Case.Cell.X << ", " << Case.Cell.Y);
		EXPECT_EQ(Access::TileKeyOf(*Reach, Case.Cell.X, Case.Cell.Y), Case.Group);
		EXPECT_EQ(Access::SoilAt(*Reach, Case.Cell.X, Case.Cell.Y).WeightB, Case.WeightB);
		EXPECT_EQ(Access::SoilAt(*Reach, Case.Cell.X, Case.Cell.Y).WeightG, Case.WeightG);
	}
	// Every cell of the paddies' window by where its centre lies.
	for (int32 Row = 245; Row <= 289; ++Row)
	{
		for (int32 Column = 476; Column <= 526; ++Column)
		{
			const int32 Group = FReachTestAccess::PaddyIndexAt(Column + 0.5, Row + 0.5, 0.94);
			const bool bPaddySoil = FReachTestAccess::PaddyIndexAt(Column + 0.5, Row + 0.5, 0.87) != -1;
			EXPECT_EQ(Access::TileKeyOf(*Reach, Column, Row),
				Group == -1 ? FIntPoint(Column / 32, Row / 32) : FIntPoint(-1, Group)) << Column << ", " << Row;
			EXPECT_EQ(Access::SoilAt(*Reach, Column, Row).WeightB, bPaddySoil ? 0.9 : 0.15) << Column << ", " << Row;
		}
	}
	// Without the paddies the same cells group by blocks and read the weight grid (here its defaults).
	SetPaddies(false);
	for (const FCase& Case : WithPaddies)
	{
		EXPECT_EQ(Access::TileKeyOf(*Reach, Case.Cell.X, Case.Cell.Y), FIntPoint(Case.Cell.X / 32, Case.Cell.Y / 32));
		EXPECT_EQ(Access::SoilAt(*Reach, Case.Cell.X, Case.Cell.Y).WeightB, 0.15);
	}
}

TEST_F(PaddyClimateTest, APaddysWaterWarmsApartFromTheRiverBesideIt)
{
	const FPaddyCell Inner = FindPaddyCell(0, 0.0, 0.5);
	ASSERT_EQ(Inner.Paddy, 0);
	FPatchModel& Model = *Access::WorldModel(*Reach);
	const FIntPoint Paddy = Inner.Cell;
	// A river cell in the same 32 x 32 block, outside every paddy.
	FIntPoint River(-1, Paddy.Y);
	for (int32 Column = (Paddy.X / 32) * 32; Column < (Paddy.X / 32) * 32 + 32 && River.X < 0; ++Column)
	{
		if (FReachTestAccess::PaddyIndexAt(Column + 0.5, Paddy.Y + 0.5, 0.94) == -1)
		{
			River.X = Column;
		}
	}
	ASSERT_GE(River.X, 0);
	Model.SetCell(Paddy.X, Paddy.Y, 7.0, 0.1 * 0.5625);
	Model.SetCell(River.X, River.Y, 7.0, 0.1 * 0.5625);

	SetPaddies(true);
	Access::UpdateWaterTemperature(*Reach, DtHours, Sun, Air);
	EXPECT_EQ(Access::WaterTemperatures(*Reach).Num(), 2);
	EXPECT_TRUE(Access::WaterTemperatures(*Reach).Contains(FIntPoint(-1, 0)));
	EXPECT_TRUE(Access::WaterTemperatures(*Reach).Contains(FIntPoint(River.X / 32, River.Y / 32)));
	// The paddy's silt takes up 0.000508 m per game hour, the river bank's default soil 0.0029695.
	const int32 PaddyIndex = Model.CellIndex(Paddy.X, Paddy.Y);
	const int32 RiverIndex = Model.CellIndex(River.X, River.Y);
	EXPECT_NEAR(Access::SoilMoisture(*Reach)[PaddyIndex], DtHours * 0.000508, 1e-15);
	EXPECT_NEAR(Access::SoilMoisture(*Reach)[RiverIndex], DtHours * 0.0029695, 1e-15);

	SetPaddies(false);
	Access::UpdateWaterTemperature(*Reach, DtHours, Sun, Air);
	EXPECT_EQ(Access::WaterTemperatures(*Reach).Num(), 1);
	EXPECT_TRUE(Access::WaterTemperatures(*Reach).Contains(FIntPoint(River.X / 32, River.Y / 32)));
}
