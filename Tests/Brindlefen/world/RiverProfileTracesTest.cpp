#include "CollisionQueryParams.h"
#include "Engine/World.h"
#include "LandscapeGridBuilder.h"
#include "MeshSectionBuffers.h"
#include "ReachTestFixture.h"
#include "RiverCentreline.h"

#include <gtest/gtest.h>

namespace
{
	double RampHeight(int32 Row)
	{
		return Row * 2.018333333333326 + 187.9833333333354;
	}

	double RowY(int32 Row)
	{
		return FMath::Clamp(Row * 75.0 - 37800.0, -37799.95, 37799.95);
	}

	// The whole valley's landscape, flat at 500 cm.
	class RiverProfileTracesTest : public ReachTest
	{
	protected:
		void MakeFlatValley()
		{
			FLandscapeGridDesc Desc;
			Desc.HeightAt = [](int32, int32) { return 500.0; };
			ASSERT_NE(SpawnLandscapeGrid(World, Desc), nullptr);
		}

		FCollisionQueryParams Params() const { return FCollisionQueryParams(FName(TEXT("ReachSample")), false, Reach); }

	};
}

TEST_F(RiverProfileTracesTest, ProfileIsTheTracedCentrelinePlusTwentyFourShaped)
{
	MakeFlatValley();
	TArray<double> Profile;
	ASSERT_TRUE(Access::TraceRiverProfile(*Reach, Params(), Profile));
	ASSERT_EQ(Profile.Num(), 1009);
	EXPECT_EQ(World->GetTraceCount(FName(TEXT("ReachSample"))), 1009);
	// 524 cm lies below the whole ramp: south of it the flat traced level is made
	// to fall by the least fall from row 272, north of it to climb from the
	// ramp's top by the least rise.
	EXPECT_EQ(Profile[272], 524.0);
	EXPECT_NEAR(Profile[0], 524.0 - 0.05 * 272, 1e-9);
	EXPECT_NEAR(Profile[278], 0.5 * (524.0 + 761.19), 1e-9);
	EXPECT_EQ(Profile[290], RampHeight(290));
	EXPECT_NEAR(Profile[297], RampHeight(296) + 0.05, 1e-9);
	EXPECT_NEAR(Profile[1008], RampHeight(296) + 0.05 * 712, 1e-6);
}

TEST_F(RiverProfileTracesTest, ProfileTracesReachFrom250mDownTo80mBelowZero)
{
	FLandscapeGridDesc Desc;
	Desc.HeightAt = [](int32, int32 J) { return J < 100 ? -7900.0 : (J > 900 ? 24900.0 : 500.0); };
	ASSERT_NE(SpawnLandscapeGrid(World, Desc), nullptr);
	TArray<double> Profile;
	ASSERT_TRUE(Access::TraceRiverProfile(*Reach, Params(), Profile));
	EXPECT_EQ(Profile[99], -7900.0 + 24.0);
	EXPECT_EQ(Profile[901], 24900.0 + 24.0);
}

TEST_F(RiverProfileTracesTest, ProfileTraceThatMissesFails)
{
	TArray<double> Profile;
	EXPECT_FALSE(Access::TraceRiverProfile(*Reach, Params(), Profile));
}

TEST_F(RiverProfileTracesTest, RibbonIsTheWetPartOfTwentyOneSamplesAcrossEveryRowButTheRamp)
{
	MakeFlatValley();
	TArray<double> Profile;
	Profile.Init(520.0, 1009);
	FMeshSectionBuffers Ribbon;
	ASSERT_TRUE(Access::TraceProfileRibbon(*Reach, Params(), Profile, Ribbon));
	EXPECT_EQ(World->GetTraceCount(FName(TEXT("ReachSample"))), 21 * 1009);

	// The samples come first, row by row, at the profile's level.
	const int32 Samples = 21 * 1009;
	ASSERT_GE(Ribbon.Vertices.Num(), Samples);
	EXPECT_EQ(Ribbon.Vertices[0], FVector((RiverCentreline[0] - 10) * 75.0, -37799.95, 520.0));
	EXPECT_EQ(Ribbon.Vertices[20], FVector((RiverCentreline[0] + 10) * 75.0, -37799.95, 520.0));
	EXPECT_EQ(Ribbon.Vertices[21 * 300 + 10], FVector(RiverCentreline[300] * 75.0, RowY(300), 520.0));
	EXPECT_EQ(Ribbon.Vertices[Samples - 1], FVector((RiverCentreline[1007] + 10) * 75.0, 37799.95, 520.0));
	EXPECT_EQ(Ribbon.UV0[21 * 300 + 10], FVector2D(0.5, 30.0));
	EXPECT_EQ(Ribbon.VertexColors[0], FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	EXPECT_EQ(Ribbon.Normals[0], FVector(0.0, 0.0, 1.0));

	// 18.5 cm deep inside the band and dry at its two outer samples: a quad row
	// has 18 whole quads (36 triangles) and two edge quads cut to a quadrilateral
	// and a triangle each (7 points, 3 triangles): 122 points and 42 triangles,
	// on each of the 1008 quad rows but the 12 of the ramp.
	EXPECT_EQ(Ribbon.Vertices.Num(), Samples + 996 * 122);
	EXPECT_EQ(Ribbon.Triangles.Num(), 996 * 42 * 3);
	EXPECT_EQ(Ribbon.Normals.Num(), Ribbon.Vertices.Num());
	EXPECT_EQ(Ribbon.UV0.Num(), Ribbon.Vertices.Num());
	EXPECT_EQ(Ribbon.VertexColors.Num(), Ribbon.Vertices.Num());
	for (int32 Index = Samples; Index < Ribbon.Vertices.Num(); ++Index)
	{
		const double Y = Ribbon.Vertices[Index].Y;
		ASSERT_FALSE(Y > RowY(284) && Y < RowY(296)) << "a ribbon point on the ramp at " << Y;
		ASSERT_EQ(Ribbon.VertexColors[Index], FLinearColor(0.03f, 0.42f, 0.72f, 1.0f));
	}
	for (int32 Vertex : Ribbon.Triangles)
	{
		ASSERT_GE(Vertex, Samples);
	}
	// The east shore of row 300 lies between its last two samples, where the depth
	// falls from 18.5 cm to the -1 cm that keeps the band's outer samples dry.
	const double Shore = (RiverCentreline[300] + 9) * 75.0 + 75.0 * 18.5 / 19.5;
	double EastMost = -1e9;
	for (int32 Index = Samples; Index < Ribbon.Vertices.Num(); ++Index)
	{
		if (Ribbon.Vertices[Index].Y == RowY(300))
		{
			EastMost = FMath::Max(EastMost, Ribbon.Vertices[Index].X);
		}
	}
	EXPECT_NEAR(EastMost, Shore, 1e-9);
}

TEST_F(RiverProfileTracesTest, RibbonRowsWhoseGroundLiesAboveTheProfileShowNothing)
{
	MakeFlatValley();
	TArray<double> Profile;
	Profile.Init(520.0, 1009);
	Profile[500] = Profile[501] = 490.0;
	FMeshSectionBuffers Ribbon;
	ASSERT_TRUE(Access::TraceProfileRibbon(*Reach, Params(), Profile, Ribbon));
	// The water from rows 499 and 502 ends short of the dry rows.
	bool bAnyBetween = false;
	for (int32 Index = 21 * 1009; Index < Ribbon.Vertices.Num(); ++Index)
	{
		const double Y = Ribbon.Vertices[Index].Y;
		bAnyBetween |= Y >= RowY(500) && Y <= RowY(501);
	}
	EXPECT_FALSE(bAnyBetween);
	EXPECT_LT(Ribbon.Triangles.Num(), 996 * 42 * 3);
}

TEST_F(RiverProfileTracesTest, RibbonTraceThatMissesFails)
{
	TArray<double> Profile;
	Profile.Init(520.0, 1009);
	FMeshSectionBuffers Ribbon;
	EXPECT_FALSE(Access::TraceProfileRibbon(*Reach, Params(), Profile, Ribbon));
}
