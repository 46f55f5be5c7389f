#include "RiverProfile.h"

#include <gtest/gtest.h>

namespace
{
	// The ramp line written out, not through the module's helper.
	double Ramp(int32 Row)
	{
		return Row * 2.018333333333326 + 187.9833333333354;
	}

	// A traced profile that rises by PerRow from Base at row 0.
	TArray<double> Rising(double Base, double PerRow)
	{
		TArray<double> Profile;
		for (int32 Row = 0; Row < 1009; ++Row)
		{
			Profile.Add(Base + PerRow * Row);
		}
		return Profile;
	}

	// Traced levels Offset under the ramp's line south of it and Offset over it
	// north of it: far enough that neither monotone pass changes anything.
	TArray<double> AroundRamp(double Offset)
	{
		TArray<double> Profile;
		for (int32 Row = 0; Row < 1009; ++Row)
		{
			Profile.Add(Ramp(Row) + (Row < 290 ? -Offset : Offset));
		}
		return Profile;
	}
}

TEST(RiverProfile, RampRowsAreTheStraightLineWhateverWasTraced)
{
	// Traced levels that fall to the north and jump about on the ramp.
	TArray<double> Profile = Rising(2000.0, -1.5);
	Profile[284] = -500.0;
	Profile[290] = 1e6;
	Profile[296] = 0.0;
	ShapeRiverProfile(Profile);
	for (int32 Row = 284; Row <= 296; ++Row)
	{
		EXPECT_EQ(Profile[Row], Ramp(Row)) << "row " << Row;
	}
	EXPECT_EQ(Profile[290], 2.018333333333326 * 290 + 187.9833333333354);
	EXPECT_NEAR(Profile[284], 761.19, 1e-9);
	EXPECT_NEAR(Profile[296], 785.41, 1e-9);
}

TEST(RiverProfile, RowsBesideTheRampAreDrawnTowardItsEnds)
{
	TArray<double> Traced = AroundRamp(200.0);
	// Levels whose last bit a blend by twelve twelfths would move.
	Traced[272] = 400.5;
	Traced[308] = 1500.3;
	TArray<double> Profile = Traced;
	ShapeRiverProfile(Profile);
	// Twelve rows away a level is untouched, to the last bit.
	EXPECT_EQ(Profile[272], 400.5);
	EXPECT_EQ(Profile[308], 1500.3);

	struct FCase
	{
		int32 Row;
		double Expected;
	};
	const FCase Cases[] = {
		{273, (Traced[273] - Ramp(284)) * 11 * (1.0 / 12) + Ramp(284)}, // eleven twelfths of its own height kept
		{278, 0.5 * (Traced[278] + 761.19)},                            // half way: the mean
		{283, (Traced[283] - Ramp(284)) / 12 + Ramp(284)},
		{297, (Traced[297] - Ramp(296)) / 12 + Ramp(296)},
		{302, 0.5 * (Traced[302] + 785.41)},
		{307, (Traced[307] - Ramp(296)) * 11 / 12 + Ramp(296)},
		{0, Traced[0]},
		{1008, Traced[1008]},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_NEAR(Profile[Case.Row], Case.Expected, 1e-9) << "row " << Case.Row;
	}
}

TEST(RiverProfile, RowTwoSeventyEightMayBeLoweredFurtherByTheDownstreamPass)
{
	TArray<double> Traced = AroundRamp(200.0);
	Traced[278] = 900.0; // mean with 761.19 is 830.595, above row 279's level
	TArray<double> Profile = Traced;
	ShapeRiverProfile(Profile);
	const double Row279 = (Traced[279] - Ramp(284)) * 5 / 12 + Ramp(284);
	EXPECT_NEAR(Profile[279], Row279, 1e-9);
	EXPECT_NEAR(Profile[278], Row279 - 0.05, 1e-9);
}

TEST(RiverProfile, BumpBelowTheRampIsCutJustUnderTheNextRow)
{
	TArray<double> Traced = Rising(400.0, 1.0);
	Traced[100] = Traced[101] + 10.0;
	TArray<double> Profile = Traced;
	ShapeRiverProfile(Profile);
	EXPECT_EQ(Profile[101], 501.0);
	EXPECT_EQ(Profile[100], 501.0 - 0.05);
	EXPECT_EQ(Profile[99], 499.0);
}

TEST(RiverProfile, LevelThatDoesNotFallIsMadeToFallFromTheRamp)
{
	// Flat 900 cm, above the ramp's start: every row below the ramp ends 0.05 cm
	// under the one north of it, counted down from 761.19.
	TArray<double> Profile;
	Profile.Init(900.0, 1009);
	ShapeRiverProfile(Profile);
	for (int32 Row : {283, 282, 273, 272, 100, 0})
	{
		EXPECT_NEAR(Profile[Row], 761.19 - 0.05 * (284 - Row), 1e-9) << "row " << Row;
	}
	// Above the ramp the flat level already rises past 785.41 by more than 0.05.
	EXPECT_EQ(Profile[308], 900.0);
}

TEST(RiverProfile, DipAboveTheRampIsRaisedJustOverThePreviousRow)
{
	TArray<double> Traced = Rising(400.0, 1.0);
	Traced[500] = Traced[499] - 10.0;
	TArray<double> Profile = Traced;
	ShapeRiverProfile(Profile);
	EXPECT_EQ(Profile[499], 899.0);
	EXPECT_EQ(Profile[500], 899.0 + 0.05);
	EXPECT_EQ(Profile[501], 901.0);

	// A traced level far below the ramp's top: the rows above are lifted
	// 0.05 cm per row from 785.41 until the traced level overtakes them.
	TArray<double> Low = Rising(0.0, 0.0);
	ShapeRiverProfile(Low);
	EXPECT_NEAR(Low[297], Ramp(296) + 0.05, 1e-9);
	EXPECT_NEAR(Low[1008], Ramp(296) + 0.05 * 712, 1e-6);
}
