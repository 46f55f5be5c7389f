/*
 * Checks which grid vertices a dig or fill click moves, and by how many centimetres. At turns
 * vertex units into a world point, the click goes through DigAt or FillAt, and ExpectEdits
 * compares the stored offsets in order with a hand-written list or with SoftEdits' own sum. The
 * brush shape hangs on a command line switch, so SetUpReach sets the command line before it builds
 * the reach. Because a brush keeps the switch from its first use, tests with different switches
 * can't share a process.
 */
#include "Misc/CommandLine.h"
#include "WaterReachFixture.h"

#include <cmath>
#include <limits>

namespace
{
	/** The world point of grid coordinates (U, V), in vertex units. */
	FVector At(double U, double V)
	{
		// Vertices lie 75 cm apart and vertex 504 falls on world 0, as 504 * 75 = 37800. U = 500.5
		// gives -262.5.
		return FVector(U * 75.0 - 37800.0, V * 75.0 - 37800.0, 900.0);
	}

	struct FEdit
	{
		int32 X;
		int32 Y;
		double DeltaCm;
	};

	/** The soft brush's edits around (U, V), worked out from its fall-off. */
	std::vector<FEdit> SoftEdits(double U, double V, double DeltaCm)
	{
		// Rows run outside and columns inside, since ExpectEdits also compares the order of the
		// edits.
		std::vector<FEdit> Edits;
		const int32 I = static_cast<int32>(std::floor(U));
		const int32 J = static_cast<int32>(std::floor(V));
		// The window from J - 2 to J + 3 misses nothing: the next rows out lie at least 3 away,
		// beyond the 2.35 radius. The clamp to 0 and 1008 keeps to vertices that exist.
		for (int32 Row = std::max(J - 2, 0); Row <= std::min(J + 3, 1008); ++Row)
		{
			for (int32 Column = std::max(I - 2, 0); Column <= std::min(I + 3, 1008); ++Column)
			{
				const double D = std::hypot(Column - U, Row - V);
				if (D < 2.35)
				{
					// T is 0 up to 0.72 and 1 at 2.35, so the change fades smoothly to nothing.
					// From a cell's centre its corners, 0.707 away, get the whole 25 cm; a vertex
					// 1.58 away has T = 0.528 and gets about 11.4 cm.
					const double T = std::clamp((D - 0.72) / 1.63, 0.0, 1.0);
					Edits.push_back({Column, Row, DeltaCm * (1.0 - T * T * (3.0 - 2.0 * T))});
				}
			}
		}
		return Edits;
	}

	class DigFillBrushesTest : public WaterReachTest
	{
	protected:
		/** Builds the reach with the world water, or with the native bed when bWorldModel is false. */
		void SetUpReach(const TCHAR* CommandLine, bool bWorldModel = true)
		{
			FCommandLine::Set(CommandLine);
			BuildReach(GentleSlope, bWorldModel);
		}

		/** The offsets in the order their vertices were first edited: the brush's list on a fresh reach. */
		std::vector<FEdit> EditedVertices() const
		{
			std::vector<FEdit> Edits;
			// The map yields entries in the order they were added, as long as none is removed; a
			// second click on a vertex keeps its place.
			for (const TPair<FIntPoint, double>& Entry : Access::HeightEdits(*Reach))
			{
				Edits.push_back({Entry.Key.X, Entry.Key.Y, Entry.Value});
			}
			return Edits;
		}

		void ExpectEdits(const std::vector<FEdit>& Expected, double Tolerance = 0.0) const
		{
			const std::vector<FEdit> Actual = EditedVertices();
			// Stops here on a size mismatch, so that the loop can't read past the end of Expected.
			ASSERT_EQ(Actual.size(), Expected.size());
			for (std::size_t Index = 0; Index < Actual.size(); ++Index)
			{
				EXPECT_EQ(Actual[Index].X, Expected[Index].X) << Index;
				EXPECT_EQ(Actual[Index].Y, Expected[Index].Y) << Index;
				EXPECT_NEAR(Actual[Index].DeltaCm, Expected[Index].DeltaCm, Tolerance) << Index;
			}
		}
	};
}

TEST_F(DigFillBrushesTest, HardBrushEditsTheFourCornersOfTheHitCell)
{
	SetUpReach(TEXT("-WorldWater -BasinBuild"));
	// This is the grid's last cell, so its far corners are the last vertices, 1008.
	EXPECT_TRUE(Reach->DigAt(At(1007.5, 1007.9)));
	ExpectEdits({{1007, 1007, -25.0}, {1008, 1007, -25.0}, {1007, 1008, -25.0}, {1008, 1008, -25.0}});

	// This point and the next fall into the same cell, (300, 200): only the whole part of the
	// coordinates counts. The offset goes 25, 0, -25.
	EXPECT_TRUE(Reach->FillAt(At(300.01, 200.99)));
	EXPECT_TRUE(Reach->DigAt(At(300.5, 200.5)));
	EXPECT_TRUE(Reach->DigAt(At(300.5, 200.5)));
	EXPECT_EQ(Offset(300, 200), -25.0) << "one fill and two digs";
	EXPECT_EQ(Offset(301, 201), -25.0);
	// Nine digs take -25 to -250; the tenth changes nothing there but still returns true.
	for (int32 Click = 0; Click < 10; ++Click)
	{
		EXPECT_TRUE(Reach->DigAt(At(300.5, 200.5)));
	}
	EXPECT_EQ(Offset(300, 200), -250.0) << "a play edit stops 250 cm below the ground as loaded";
	// Two cells with four corners each: repeated clicks add to existing entries.
	EXPECT_EQ(Access::HeightEdits(*Reach).Num(), 8);

	// The grid's first cell: its corners on row and column 0 too.
	EXPECT_TRUE(Reach->DigAt(At(0.2, 0.7)));
	for (const FIntPoint Corner : {FIntPoint(0, 0), FIntPoint(1, 0), FIntPoint(0, 1), FIntPoint(1, 1)})
	{
		EXPECT_EQ(Offset(Corner.X, Corner.Y), -25.0) << Corner.X << ", " << Corner.Y;
	}
}

TEST_F(DigFillBrushesTest, ABrushRefusesBeforeTheWorldIsBuiltAndOutsideTheGrid)
{
	SetUpReach(TEXT(""));
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	// The valid range is 0 up to but not including 1008: vertex 1008 exists, but no cell starts
	// there. NaN is tried in X and in Y separately.
	const FVector Outside[] = {At(-0.01, 500.0), At(500.0, -0.01), At(1008.0, 500.0), At(500.0, 1008.0),
		FVector(NaN, 0.0, 0.0), FVector(0.0, NaN, 0.0)};
	for (const FVector& Point : Outside)
	{
		EXPECT_FALSE(Reach->DigAt(Point)) << Point.X << ", " << Point.Y;
		EXPECT_FALSE(Reach->FillAt(Point)) << Point.X << ", " << Point.Y;
	}
	// The next point is inside the grid, so only the cleared flag can cause the refusal.
	Access::bWorldBuilt(*Reach) = false;
	EXPECT_FALSE(Reach->DigAt(At(500.5, 500.5)));
	EXPECT_EQ(Access::HeightEdits(*Reach).Num(), 0);
	EXPECT_EQ(Access::EditTiles(*Reach).Num(), 0);
}

// One process per switch set: the brushes look the switch up once, on their first use.

TEST_F(DigFillBrushesTest, SoftBrushSwitchGivesARoundFallOff)
{
	SetUpReach(TEXT("-WorldWater -WorldWaterSoftBrush"));
	ASSERT_TRUE(Reach->FillAt(At(500.5, 500.5)));
	const std::vector<FEdit> Expected = SoftEdits(500.5, 500.5, 25.0);
	ASSERT_EQ(Expected.size(), 16u) << "columns and rows 499 to 502; the outer ring lies 2.5 away or more";
	ExpectEdits(Expected, 1e-12);
	EXPECT_EQ(Offset(500, 500), 25.0);
	EXPECT_EQ(Offset(501, 501), 25.0);
}

TEST_F(DigFillBrushesTest, SoftBrushSwitchKeepsTheWindowInsideTheGrid)
{
	SetUpReach(TEXT("-WorldWater -WorldWaterSoftBrush"));
	// Unclamped, the window would be columns -2 to 3 and rows 1005 to 1010.
	ASSERT_TRUE(Reach->DigAt(At(0.3, 1007.6)));
	ExpectEdits(SoftEdits(0.3, 1007.6, -25.0), 1e-12);
	for (const FEdit& Edit : EditedVertices())
	{
		EXPECT_TRUE(Edit.X >= 0 && Edit.X <= 3 && Edit.Y >= 1005 && Edit.Y <= 1008) << Edit.X << ", " << Edit.Y;
	}
}

TEST_F(DigFillBrushesTest, SoftBrushSwitchWithoutWorldWaterUsesTheHardBrush)
{
	SetUpReach(TEXT("-WorldWaterSoftBrush"), false);
	ASSERT_TRUE(Reach->DigAt(At(100.5, 100.5)));
	ExpectEdits({{100, 100, -25.0}, {101, 100, -25.0}, {100, 101, -25.0}, {101, 101, -25.0}});
}

TEST_F(DigFillBrushesTest, DigAndFillEachKeepTheSwitchTheyFirstSaw)
{
	SetUpReach(TEXT("-WorldWater"));
	// The first dig settles the hard brush for digging, so the dig after the switch appears is
	// still hard. Filling is first used with the switch present and stays soft once it is gone.
	ASSERT_TRUE(Reach->DigAt(At(200.5, 200.5)));
	FCommandLine::Set(TEXT("-WorldWater -WorldWaterSoftBrush"));
	ASSERT_TRUE(Reach->DigAt(At(300.5, 300.5)));
	ASSERT_TRUE(Reach->FillAt(At(400.5, 400.5)));
	FCommandLine::Set(TEXT("-WorldWater"));
	ASSERT_TRUE(Reach->FillAt(At(600.5, 600.5)));

	std::vector<FEdit> Expected = {{200, 200, -25.0}, {201, 200, -25.0}, {200, 201, -25.0}, {201, 201, -25.0},
		{300, 300, -25.0}, {301, 300, -25.0}, {300, 301, -25.0}, {301, 301, -25.0}};
	for (const std::vector<FEdit>& Soft : {SoftEdits(400.5, 400.5, 25.0), SoftEdits(600.5, 600.5, 25.0)})
	{
		Expected.insert(Expected.end(), Soft.begin(), Soft.end());
	}
	ExpectEdits(Expected, 1e-12);
}
