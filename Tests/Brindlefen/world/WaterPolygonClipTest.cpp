#include "WaterCutPlanes.h"
#include "WaterPolygonClip.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	FWaterVertex At(double X, double Y, double Z = 0.0, double D = 1.0)
	{
		return {X, Y, Z, D, 0.0, 0.0, 0.0};
	}

	/** The 10 x 10 square from the origin, counter-clockwise, its fields growing with its corner number. */
	FWaterPolygon Square()
	{
		FWaterPolygon Polygon;
		Polygon.Add({0.0, 0.0, 1.0, 2.0, 0.1, 0.2, 0.3});
		Polygon.Add({10.0, 0.0, 3.0, 4.0, 0.3, 0.4, 0.5});
		Polygon.Add({10.0, 10.0, 5.0, 6.0, 0.5, 0.6, 0.7});
		Polygon.Add({0.0, 10.0, 7.0, 8.0, 0.7, 0.8, 0.9});
		return Polygon;
	}

	double Area(const FWaterPolygon& Polygon)
	{
		return 0.5 * ShoelaceSum(Polygon);
	}

	double Area(const FWaterPolygonList& List)
	{
		double Sum = 0.0;
		for (const FWaterPolygon& Polygon : List)
		{
			Sum += Area(Polygon);
		}
		return Sum;
	}

	TArray<FVector2D> Points(const FWaterPolygon& Polygon)
	{
		TArray<FVector2D> Out;
		for (const FWaterVertex& V : Polygon)
		{
			Out.Add(FVector2D(V.X, V.Y));
		}
		return Out;
	}

	/** A plane along a line in x: value A - X. */
	struct FLeftOf
	{
		double A;
		double operator()(const FWaterVertex& V) const { return A - V.X; }
	};

	struct FClipCase
	{
		const char* Name;
		double A;
		TArray<FVector2D> Inside;
		TArray<FVector2D> Outside;
	};

	void PrintTo(const FClipCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class WaterPolygonClipTable : public testing::TestWithParam<FClipCase>
	{
	};

	/** A free wall along x from (0, 0) to (100, 0), crest 50, half width 17.5, seen from a cell on the +y side. */
	FPieceCut AlongX()
	{
		FPieceCut Cut;
		Cut.Start = FVector2D(0.0, 0.0);
		Cut.Direction = FVector2D(1.0, 0.0);
		Cut.Normal = FVector2D(0.0, 1.0);
		Cut.Length = 100.0;
		Cut.TopCm = 50.0;
		Cut.Side = 1.0;
		Cut.HalfWidth = 17.5;
		return Cut;
	}
}

TEST_P(WaterPolygonClipTable, SplitsASquareIntoItsTwoSides)
{
	const FClipCase& Case = GetParam();
	EXPECT_EQ(Points(ClipWaterPolygon(Square(), FLeftOf{Case.A}, true)), Case.Inside) << Case.Name;
	EXPECT_EQ(Points(ClipWaterPolygon(Square(), FLeftOf{Case.A}, false)), Case.Outside) << Case.Name;
}

// The square's corners are (0, 0), (10, 0), (10, 10), (0, 10); inside is x <= A.
INSTANTIATE_TEST_SUITE_P(HalfPlanes, WaterPolygonClipTable,
	testing::Values(FClipCase{"wholly inside", 20.0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}},
		FClipCase{"wholly outside", -5.0, {}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
		FClipCase{"crossing", 5.0, {{0, 0}, {5, 0}, {5, 10}, {0, 10}}, {{5, 0}, {10, 0}, {10, 10}, {5, 10}}},
		FClipCase{"one side on the line is inside", 10.0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}},
		// The corners on the line stay inside, so the inside part has no area and the outside keeps them.
		FClipCase{"the other side on the line", 0.0, {{0, 0}, {0, 0}, {0, 10}, {0, 10}},
			{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}));

TEST(WaterPolygonClipTest, CrossingsInterpolateEveryFieldAndBothPartsShareThem)
{
	const FWaterPolygon Square = ::Square();
	// Inside x <= 2.5: the bottom edge is crossed a quarter of the way, the top edge three quarters back.
	const FWaterPolygon Inside = ClipWaterPolygon(Square, FLeftOf{2.5}, true);
	const FWaterPolygon Outside = ClipWaterPolygon(Square, FLeftOf{2.5}, false);
	ASSERT_EQ(Inside.Num(), 4);
	ASSERT_EQ(Outside.Num(), 4);
	const FWaterVertex& Bottom = Inside[1];
	EXPECT_DOUBLE_EQ(Bottom.X, 2.5);
	EXPECT_DOUBLE_EQ(Bottom.Z, 1.5);
	EXPECT_DOUBLE_EQ(Bottom.DepthAboveGround, 2.5);
	EXPECT_DOUBLE_EQ(Bottom.FlowX, 0.15);
	EXPECT_DOUBLE_EQ(Bottom.FlowY, 0.25);
	EXPECT_DOUBLE_EQ(Bottom.Foam, 0.35);
	const FWaterVertex& Top = Inside[2];
	EXPECT_DOUBLE_EQ(Top.X, 2.5);
	EXPECT_DOUBLE_EQ(Top.Z, 5.0 + (7.0 - 5.0) * 0.75);
	// The outside part starts at the same bottom crossing and ends at the same top one, bit for bit.
	EXPECT_EQ(std::memcmp(&Outside[0], &Bottom, sizeof(FWaterVertex)), 0);
	EXPECT_EQ(std::memcmp(&Outside[3], &Top, sizeof(FWaterVertex)), 0);
	EXPECT_DOUBLE_EQ(Area(Inside) + Area(Outside), 100.0);
}

TEST(WaterPolygonClipTest, SplitOffOutsideKeepsTheInsideAndDropsEmptyParts)
{
	FWaterPolygonList Out;
	FWaterPolygon W = Square();
	SplitOffOutside(W, FLeftOf{4.0}, Out);
	ASSERT_EQ(Out.Num(), 1);
	EXPECT_DOUBLE_EQ(Area(Out[0]), 60.0);
	EXPECT_DOUBLE_EQ(Area(W), 40.0);

	// Wholly inside: nothing split off.
	SplitOffOutside(W, FLeftOf{50.0}, Out);
	EXPECT_EQ(Out.Num(), 1);
	EXPECT_DOUBLE_EQ(Area(W), 40.0);

	// Wholly outside: all of it goes, and an emptied W does nothing more.
	SplitOffOutside(W, FLeftOf{-1.0}, Out);
	EXPECT_EQ(Out.Num(), 2);
	EXPECT_LT(W.Num(), 3);
	SplitOffOutside(W, FLeftOf{-100.0}, Out);
	EXPECT_EQ(Out.Num(), 2);
}

TEST(WaterPolygonClipTest, ConvexOutlineSubtractionLeavesMissedPolygonsWhole)
{
	const FWaterPolygon Square = ::Square();
	struct FCase
	{
		const char* Name;
		TArray<FVector2D> Outline;
		double Sign;
		double RemainingArea;
		int32 Parts;
	};
	const FCase Cases[] = {
		{"far away", {{20, 0}, {30, 0}, {30, 10}, {20, 10}}, 1.0, 100.0, 1},
		{"touching an edge only", {{10, 0}, {20, 0}, {20, 10}, {10, 10}}, 1.0, 100.0, 1},
		{"the right half", {{5, -1}, {11, -1}, {11, 11}, {5, 11}}, 1.0, 50.0, 1},
		{"the right half wound clockwise", {{5, 11}, {11, 11}, {11, -1}, {5, -1}}, -1.0, 50.0, 1},
		// A corner square: the L around it comes out in two pieces, one per edge that cuts.
		{"a corner", {{6, 6}, {12, 6}, {12, 12}, {6, 12}}, 1.0, 84.0, 2},
		{"a hole in the middle", {{4, 4}, {6, 4}, {6, 6}, {4, 6}}, 1.0, 96.0, 4},
		{"all of it", {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}, 1.0, 0.0, 0},
		// A repeated corner gives an edge without direction, which is passed over.
		{"with a repeated corner", {{5, -1}, {11, -1}, {11, -1}, {11, 11}, {5, 11}}, 1.0, 50.0, 1},
		// So is an edge of 7e-6 each way, here off the line of the next: that next edge, tilted by it, takes a
		// sliver of 8/3 x 7e-6 under y = 6 with the outline, and the L still comes in two pieces.
		{"with a corner doubled a hair off", {{6, 6}, {6 + 7e-6, 6 - 7e-6}, {12, 6}, {12, 12}, {6, 12}}, 1.0,
			84.0 - 8.0 / 3.0 * 7e-6, 2},
		// And edges of exactly 1e-5, one along y and one along x, on the corner triangle x + y <= 5 + 1e-5.
		{"with edges of exactly 1e-5", {{5, 0}, {5, 1e-5}, {1e-5, 5}, {0, 5}, {0, 0}}, 1.0, 87.5 - 5e-5, 1},
		{"missed, though the lines of two edges cross it", {{11, 5}, {15, 5}, {11, 9}}, 1.0, 100.0, 1},
	};
	for (const FCase& Case : Cases)
	{
		FWaterPolygonList List;
		List.Add(Square);
		SubtractConvexOutline(List, Case.Outline, Case.Sign);
		EXPECT_EQ(List.Num(), Case.Parts) << Case.Name;
		EXPECT_NEAR(Area(List), Case.RemainingArea, 1e-9) << Case.Name;
		for (const FWaterPolygon& Part : List)
		{
			EXPECT_GT(Area(Part), 0.0) << Case.Name << ": every part keeps the square's winding";
		}
	}

	// A polygon the outline misses is kept as it was, not rebuilt from pieces.
	FWaterPolygonList List;
	List.Add(Square);
	SubtractConvexOutline(List, TArray<FVector2D>{{20, 0}, {30, 0}, {30, 10}}, 1.0);
	ASSERT_EQ(List.Num(), 1);
	EXPECT_EQ(std::memcmp(List[0].GetData(), Square.GetData(), sizeof(FWaterVertex) * 4), 0);
}

TEST(WaterPolygonClipTest, PieceSlabIsRemovedOnlyUnderTheCrestBetweenTheEndsAndFaces)
{
	const FPieceCut Cut = AlongX();
	const auto Remaining = [&Cut](double X0, double Y0, double X1, double Y1, double Z)
	{
		FWaterPolygonList List;
		List.Add(FWaterPolygon({At(X0, Y0, Z), At(X1, Y0, Z), At(X1, Y1, Z), At(X0, Y1, Z)}));
		SubtractPieceSlab(List, Cut);
		return Area(List);
	};
	// The slab is 0 <= x <= 100, -17.5 <= y <= 17.5, z <= 50.
	EXPECT_NEAR(Remaining(10, -40, 20, 40, 0.0), 10.0 * (80.0 - 35.0), 1e-9);
	EXPECT_NEAR(Remaining(-10, -10, 10, 10, 0.0), 200.0, 1e-9) << "half of it lies before the first end";
	EXPECT_NEAR(Remaining(90, 0, 110, 10, 0.0), 100.0, 1e-9) << "half of it lies beyond the second end";
	EXPECT_NEAR(Remaining(10, -40, 20, 40, 50.0), 450.0, 1e-9) << "the crest's own height still belongs to it";
	EXPECT_NEAR(Remaining(10, -40, 20, 40, 50.5), 800.0, 1e-9) << "water above the crest is kept";
	EXPECT_NEAR(Remaining(10, 20, 20, 40, 0.0), 200.0, 1e-9) << "beside the slab";

	// Beyond the second end and through the crest's height: missed, so kept whole, not in the crest's two parts.
	const FWaterPolygon Beyond({At(110, 0, 40), At(120, 0, 40), At(120, 10, 60), At(110, 10, 60)});
	FWaterPolygonList List;
	List.Add(Beyond);
	SubtractPieceSlab(List, Cut);
	ASSERT_EQ(List.Num(), 1);
	EXPECT_EQ(std::memcmp(List[0].GetData(), Beyond.GetData(), sizeof(FWaterVertex) * 4), 0);
}

TEST(WaterPolygonClipTest, OwnSideCutRemovesThePieceBodyAndBeyondButBreaksWhatItMisses)
{
	const FPieceCut Cut = AlongX();
	// A cell on the +y side keeps only y > 17.5, and water above 49.95 over the wall.
	const auto Cut1 = [&Cut](double Y0, double Y1, double Z)
	{
		FWaterPolygonList List;
		List.Add(FWaterPolygon({At(10, Y0, Z), At(20, Y0, Z), At(20, Y1, Z), At(10, Y1, Z)}));
		SubtractOwnSideCut(List, Cut);
		return List;
	};
	EXPECT_NEAR(Area(Cut1(0, 40, 0.0)), 10.0 * (40.0 - 17.5), 1e-9);
	EXPECT_TRUE(Cut1(-40, 10, 0.0).IsEmpty()) << "wholly in the removed region";
	EXPECT_NEAR(Area(Cut1(-40, 10, 49.97)), 500.0, 1e-9) << "less than 0.05 under the crest is not cut";
	EXPECT_TRUE(Cut1(-40, 10, 49.9).IsEmpty());

	// Wholly on the cell's own side, but straddling the piece's first end: the
	// polygon comes out in the two parts that the end's plane made.
	FWaterPolygonList List;
	List.Add(FWaterPolygon({At(-10, 20), At(10, 20), At(10, 30), At(-10, 30)}));
	SubtractOwnSideCut(List, Cut);
	EXPECT_EQ(List.Num(), 2);
	EXPECT_NEAR(Area(List), 200.0, 1e-9);
}

TEST(WaterPolygonClipTest, SpillCrestRemovesTheWaterAtOrAboveTheTopWhicheverWayTheCornersWind)
{
	// A crest footprint from x = 0 to 36 across y = 0 to 75, top at 50.
	const FSpillCrestQuad Forward{{0, 0}, {0, 75}, {36, 75}, {36, 0}, 50.0};
	const FSpillCrestQuad Backward{{0, 75}, {0, 0}, {36, 0}, {36, 75}, 50.0};
	for (const FSpillCrestQuad& Quad : {Forward, Backward})
	{
		const auto Remaining = [&Quad](double Z)
		{
			FWaterPolygonList List;
			List.Add(FWaterPolygon({At(-30, 0, Z), At(20, 0, Z), At(20, 75, Z), At(-30, 75, Z)}));
			SubtractSpillCrest(List, Quad);
			return Area(List);
		};
		EXPECT_NEAR(Remaining(50.0), 30.0 * 75.0, 1e-9) << "at the top";
		EXPECT_NEAR(Remaining(60.0), 30.0 * 75.0, 1e-9);
		EXPECT_NEAR(Remaining(49.99), 50.0 * 75.0, 1e-9) << "below the top";
	}

	// Beside the footprint, across the line of its edge at y = 75: the crest keeps none of a polygon whole, so
	// it comes out in the two parts that line made.
	FWaterPolygonList List;
	List.Add(FWaterPolygon({At(40, 70, 60.0), At(60, 70, 60.0), At(60, 80, 60.0), At(40, 80, 60.0)}));
	SubtractSpillCrest(List, Forward);
	EXPECT_EQ(List.Num(), 2);
	EXPECT_NEAR(Area(List), 200.0, 1e-9);
}

TEST(WaterPolygonClipTest, ShoelaceSumIsTwiceTheSignedArea)
{
	EXPECT_DOUBLE_EQ(ShoelaceSum(Square()), 200.0);
	EXPECT_DOUBLE_EQ(ShoelaceSum(TArray<FVector2D>{{0, 0}, {0, 10}, {10, 10}, {10, 0}}), -200.0);
	EXPECT_EQ(ShoelaceSum(TArray<FVector2D>{{0, 0}, {10, 0}}), 0.0);
}
