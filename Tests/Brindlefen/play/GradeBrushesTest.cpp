#include "WaterReachFixture.h"

#include <limits>

namespace
{
	constexpr int32 FlatStored = 3328;

	/** The world point of grid coordinates (U, V), in vertex units. */
	FVector At(double U, double V)
	{
		return FVector(U * 75.0 - 37800.0, V * 75.0 - 37800.0, 900.0);
	}

	/** The share of a change that a vertex at Distance gets: whole up to Full, none from 2.65. */
	double Weight(double Distance, double Full)
	{
		const double T = std::clamp((Distance - Full) / (2.65 - Full), 0.0, 1.0);
		return 1.0 - T * T * (3.0 - 2.0 * T);
	}

	struct FEdit
	{
		int32 X;
		int32 Y;
		double DeltaCm;
	};

	/** Flat ground over the whole grid, with the world water model. */
	class GradeBrushesTest : public WaterReachTest
	{
	protected:
		void SetUp() override
		{
			WaterReachTest::SetUp();
			BuildReach([](int32, int32) { return FlatStored; });
		}

		double Flat() const { return GridCm(FlatStored); }

		/** Raises one vertex before the brush runs, as a play edit. */
		void Raise(int32 X, int32 Y, double Cm) { Access::HeightEdits(*Reach).Add(FIntPoint(X, Y), Cm); }

		/** Every offset the brush left, in the order the vertices were first edited. */
		void ExpectOffsets(const std::vector<FEdit>& Expected, double Tolerance = 1e-9)
		{
			const TMap<FIntPoint, double>& Edits = Access::HeightEdits(*Reach);
			ASSERT_EQ(Edits.Num(), static_cast<int32>(Expected.size()));
			int32 Index = 0;
			for (const TPair<FIntPoint, double>& Entry : Edits)
			{
				const FEdit& Edit = Expected[Index++];
				EXPECT_EQ(Entry.Key, FIntPoint(Edit.X, Edit.Y)) << Index;
				EXPECT_NEAR(Entry.Value, Edit.DeltaCm, Tolerance) << Edit.X << ", " << Edit.Y;
			}
		}

		double Offset(int32 X, int32 Y) const
		{
			const double* Found = Access::HeightEdits(*Reach).Find(FIntPoint(X, Y));
			return Found ? *Found : 0.0;
		}
	};
}

TEST_F(GradeBrushesTest, SmoothingFlatGroundChangesNothing)
{
	EXPECT_TRUE(Access::ApplySmoothBrush(*Reach, At(300.3, 400.6)));
	EXPECT_TRUE(Access::HeightEdits(*Reach).IsEmpty());
	EXPECT_TRUE(Access::EditTiles(*Reach).IsEmpty());
	EXPECT_TRUE(Access::ApplySmoothBrush(*Reach, At(-500.0, 400.0))) << "far outside the grid";
	EXPECT_TRUE(Access::ApplySmoothBrush(*Reach, FVector(1e300, 0.0, 0.0)));
}

TEST_F(GradeBrushesTest, ASpikeSinksByTwoThirdsOfItsHeightAndLiftsItsNeighbours)
{
	Raise(300, 400, 10.0);
	ASSERT_TRUE(Access::ApplySmoothBrush(*Reach, At(300.0, 400.0)));
	// Its four neighbours' mean rises by 2.5; the diagonals' neighbours are all flat.
	const double Side = 0.65 * 2.5 * Weight(1.0, 0.7);
	ExpectOffsets({{300, 400, 10.0 - 6.5}, {300, 399, Side}, {299, 400, Side}, {301, 400, Side}, {300, 401, Side}});
	EXPECT_NEAR(Access::VertexHeight(*Reach, 300, 400), Flat() + 3.5, 1e-9);
	// The model's beds follow the ground.
	EXPECT_NEAR(Access::WorldModel(*Reach)->CellRef(300, 400).Bed, CellBed(300, 400), 1e-12);
}

TEST_F(GradeBrushesTest, ASmoothClickPullsAtMost18Cm)
{
	Raise(300, 400, 100.0);
	ASSERT_TRUE(Access::ApplySmoothBrush(*Reach, At(300.2, 400.1)));
	EXPECT_EQ(Offset(300, 400), 82.0) << "within 0.7 of the aim the whole pull";
	EXPECT_NEAR(Offset(301, 400), 16.25 * Weight(FMath::Sqrt(0.8 * 0.8 + 0.01), 0.7), 1e-9);

	// Spikes in the last column and the last row of the window, 2.47 from the aim, still sink a little.
	Raise(503, 500, 100.0);
	Raise(500, 503, 100.0);
	ASSERT_TRUE(Access::ApplySmoothBrush(*Reach, At(500.6, 500.6)));
	const double Edge = 100.0 - 18.0 * Weight(FMath::Sqrt(2.4 * 2.4 + 0.6 * 0.6), 0.7);
	EXPECT_NEAR(Offset(503, 500), Edge, 1e-9);
	EXPECT_NEAR(Offset(500, 503), Edge, 1e-9);
}

TEST_F(GradeBrushesTest, ASmoothEditIsAPlayEdit)
{
	// Pulled up by 18 toward higher neighbours, 240 cm above the ground as loaded stops at 250.
	Raise(700, 700, 240.0);
	for (const FIntPoint Neighbour : {FIntPoint(699, 700), FIntPoint(701, 700), FIntPoint(700, 699), FIntPoint(700, 701)})
	{
		Raise(Neighbour.X, Neighbour.Y, 300.0);
	}
	ASSERT_TRUE(Access::ApplySmoothBrush(*Reach, At(700.0, 700.0)));
	EXPECT_EQ(Offset(700, 700), 250.0);
}

TEST_F(GradeBrushesTest, OneClickReadsTheGroundBeforeItChangesAny)
{
	Raise(300, 400, 10.0);
	Raise(301, 400, 10.0);
	ASSERT_TRUE(Access::ApplySmoothBrush(*Reach, At(300.5, 400.0)));
	// Each spike sees the other at its old height: mean 2.5 above flat, so both pull the same.
	EXPECT_NEAR(Offset(300, 400), 10.0 - 0.65 * 7.5, 1e-9);
	EXPECT_NEAR(Offset(301, 400), 10.0 - 0.65 * 7.5, 1e-9);
}

TEST_F(GradeBrushesTest, TheOuterRingIsNeverEdited)
{
	Raise(1, 0, 40.0);
	Raise(0, 1, 40.0);
	ASSERT_TRUE(Access::ApplySmoothBrush(*Reach, At(0.6, 0.6)));
	EXPECT_EQ(Offset(1, 0), 40.0);
	EXPECT_EQ(Offset(0, 1), 40.0);
	EXPECT_GT(Offset(1, 1), 0.0) << "pulled up toward the raised ring";
	for (const TPair<FIntPoint, double>& Entry : Access::HeightEdits(*Reach))
	{
		if (Entry.Key != FIntPoint(1, 0) && Entry.Key != FIntPoint(0, 1))
		{
			EXPECT_TRUE(Entry.Key.X >= 1 && Entry.Key.Y >= 1 && Entry.Key.X <= 1007 && Entry.Key.Y <= 1007);
		}
	}

	const double Target = Flat() + 50.0;
	ASSERT_TRUE(Access::ApplyLevelStroke(*Reach, At(1007.0, 1008.0), At(1008.0, 1007.0), Target));
	EXPECT_EQ(Offset(1008, 1007), 0.0);
	EXPECT_EQ(Offset(1007, 1008), 0.0);
	EXPECT_NEAR(Offset(1007, 1007), 50.0, 1e-9);
}

TEST_F(GradeBrushesTest, ADabLevelsADiscAndBlendsItOut)
{
	const double Target = Flat() + 50.0;
	ASSERT_TRUE(Access::ApplyLevelStroke(*Reach, At(300.0, 400.0), At(300.0, 400.0), Target));
	std::vector<FEdit> Expected;
	for (int32 Y = 397; Y <= 403; ++Y)
	{
		for (int32 X = 297; X <= 303; ++X)
		{
			const double D = FMath::Sqrt(double((X - 300) * (X - 300) + (Y - 400) * (Y - 400)));
			if (D < 2.65)
			{
				Expected.push_back({X, Y, 50.0 * Weight(D, 1.35)});
			}
		}
	}
	ASSERT_EQ(Expected.size(), 21u);
	ExpectOffsets(Expected);
	EXPECT_NEAR(Access::VertexHeight(*Reach, 301, 400), Target, 1e-9);
	EXPECT_NEAR(Offset(301, 401), 50.0 * Weight(FMath::Sqrt(2.0), 1.35), 1e-9) << "just beyond 1.35";
}

TEST_F(GradeBrushesTest, AStrokeLevelsABandAlongItsSegment)
{
	const double Target = Flat() - 30.0;
	ASSERT_TRUE(Access::ApplyLevelStroke(*Reach, At(300.0, 400.0), At(304.0, 400.0), Target));
	for (int32 X = 300; X <= 304; ++X)
	{
		EXPECT_NEAR(Offset(X, 400), -30.0, 1e-9) << X;
		EXPECT_NEAR(Offset(X, 401), -30.0, 1e-9) << X;
		EXPECT_NEAR(Offset(X, 398), -15.0, 1e-9) << X << ": 2 from the segment, half";
		EXPECT_EQ(Offset(X, 397), 0.0) << X;
	}
	// Past the ends the distance is to the end point.
	EXPECT_NEAR(Offset(299, 400), -30.0, 1e-9);
	EXPECT_NEAR(Offset(306, 400), -15.0, 1e-9);
	EXPECT_NEAR(Offset(306, 401), -30.0 * Weight(FMath::Sqrt(5.0), 1.35), 1e-9);
	EXPECT_EQ(Offset(307, 400), 0.0);
	EXPECT_EQ(Offset(297, 400), 0.0);
}

TEST_F(GradeBrushesTest, GroundAlreadyLevelGetsNoEdits)
{
	EXPECT_TRUE(Access::ApplyLevelStroke(*Reach, At(300.0, 400.0), At(303.0, 402.0), Flat() + 0.02));
	EXPECT_TRUE(Access::HeightEdits(*Reach).IsEmpty());
	EXPECT_TRUE(Access::ApplyLevelStroke(*Reach, At(300.0, 400.0), At(303.0, 402.0), Flat() - 0.02));
	EXPECT_TRUE(Access::HeightEdits(*Reach).IsEmpty());
}

TEST_F(GradeBrushesTest, LevellingStops250CmFromTheGroundAsLoaded)
{
	ASSERT_TRUE(Access::ApplyLevelStroke(*Reach, At(300.0, 400.0), At(300.0, 400.0), Flat() + 400.0));
	EXPECT_EQ(Offset(300, 400), 250.0);
	ASSERT_TRUE(Access::ApplyLevelStroke(*Reach, At(300.0, 400.0), At(300.0, 400.0), Flat() - 400.0));
	EXPECT_EQ(Offset(300, 400), -250.0);
}

TEST_F(GradeBrushesTest, RefusalsChangeNothing)
{
	const double Nan = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	EXPECT_FALSE(Access::ApplyLevelStroke(*Reach, At(300.0, 400.0), At(301.0, 400.0), Nan));
	EXPECT_FALSE(Access::ApplyLevelStroke(*Reach, At(300.0, 400.0), At(301.0, 400.0), -Inf));
	Raise(300, 400, 10.0);
	Access::WorldModel(*Reach).Reset();
	EXPECT_FALSE(Access::ApplySmoothBrush(*Reach, At(300.0, 400.0)));
	EXPECT_FALSE(Access::ApplyLevelStroke(*Reach, At(300.0, 400.0), At(301.0, 400.0), 700.0));
	EXPECT_EQ(Access::HeightEdits(*Reach).Num(), 1);
	EXPECT_EQ(Offset(300, 400), 10.0);
}
