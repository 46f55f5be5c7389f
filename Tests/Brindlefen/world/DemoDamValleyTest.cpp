/*
 * Builds the dam in the generated valley and watches the model's transfers to see whether water
 * gets through. It also covers the two ways to have no dam: a set-up without the switch, which
 * succeeds, and one without the cube mesh, which fails and has to show the level's own stream
 * again.
 */
#include "Components/StaticMeshComponent.h"
#include "UObject/LoadableAssets.h"
#include "ValleyReachFixture.h"

namespace
{
	/** Whether the last model step moved water across the dam line in one of the dam's columns. */
	bool WaterCrossedDam(const FPatchModel& Model, int32 OnlyColumn = -1)
	{
		for (const FPatchTransfer& Transfer : Model.Transfers)
		{
			// A negative index names no cell, so it has no column or row to compare.
			if (Transfer.From < 0 || Transfer.To < 0)
			{
				continue;
			}
			// A cell's index is row * 1008 + column: 257542 is row 255, column 502, and 256534 is
			// the cell across the dam line from it. Taking the lower and higher index makes the
			// direction of flow irrelevant.
			const int32 Column = Transfer.From % 1008;
			const int32 Low = FMath::Min(Transfer.From, Transfer.To) / 1008;
			const int32 High = FMath::Max(Transfer.From, Transfer.To) / 1008;
			if (Transfer.To % 1008 == Column && Low == 254 && High == 255 && Column >= 497 && Column <= 508
				&& (OnlyColumn < 0 || Column == OnlyColumn))
			{
				return true;
			}
		}
		return false;
	}
}

TEST_F(ValleyReachTest, WithBasinDamTheSetUpBuildsTheDamAndStartsBesideIt)
{
	LoadBuiltValley(*(FString(DefaultGameSwitches) + TEXT(" -BasinDam")));
	ASSERT_TRUE(Reach->BuildWorld());
	UStaticMeshComponent* Gate = Access::DemoGate(*Reach);
	ASSERT_NE(Gate, nullptr);
	EXPECT_EQ(Reach->GetViewStart(), FVector(-637.5, -18825.0, Access::VertexHeight(*Reach, 495, 253) + 105.0));

	// The gate's block from the ground under it as the set-up left it, paddies carved.
	const double Lower = FMath::Min(Access::VertexHeight(*Reach, 502, 255), Access::VertexHeight(*Reach, 503, 255));
	// The same rule as on the flat test ground: 15 cm under the lower vertex, but at most 750,
	// which leaves a block at least 5 cm high.
	const double Bottom = FMath::Min(Lower - 15.0, 750.0);
	EXPECT_EQ(Access::GateClosedZ(*Reach), Bottom + (755.0 - Bottom) * 0.5);
	EXPECT_EQ(Access::GateLift(*Reach), 755.0 - Bottom + 10.0);
	EXPECT_FALSE(Access::bDemoGateOpen(*Reach));

	// The closed dam holds the river: no water crosses its line; through the open gate it does.
	FPatchModel& Model = *Access::WorldModel(*Reach);
	for (int32 Step = 0; Step < 100; ++Step)
	{
		Model.Step(0.1);
		ASSERT_FALSE(WaterCrossedDam(Model)) << Step;
	}
	Access::SetDemoGateOpen(*Reach, true);
	bool bPassed = false;
	// Transfers tell of the last step only, so they are checked after each one, and the loop ends
	// at the first crossing.
	for (int32 Step = 0; Step < 100 && !bPassed; ++Step)
	{
		Model.Step(0.1);
		bPassed = WaterCrossedDam(Model, 502);
	}
	EXPECT_TRUE(bPassed);
}

TEST_F(ValleyReachTest, WithoutTheCubeTheDamFailsTheSetUpAndTheLevelIsRestored)
{
	LoadBuiltValley(TEXT("-NativeRiverReach -WorldWater -BasinDam"));
	ASSERT_TRUE(FLoadableAssets::Remove(TEXT("/Engine/BasicShapes/Cube.Cube")));
	EXPECT_FALSE(Reach->BuildWorld());
	EXPECT_EQ(Access::DemoGate(*Reach), nullptr);
	ASSERT_NE(Access::NativeStream(*Reach), nullptr);
	EXPECT_TRUE(Access::NativeStream(*Reach)->GetVisibleFlag()) << "the stream shows again";
	// The removal is held in static state and would otherwise reach later tests.
	FLoadableAssets::Reset();
}

TEST_F(ValleyReachTest, WithoutBasinDamThereIsNoDam)
{
	LoadBuiltValley(TEXT("-NativeRiverReach -WorldWater"));
	ASSERT_TRUE(Reach->BuildWorld());
	EXPECT_EQ(Access::DemoGate(*Reach), nullptr);
	EXPECT_FALSE(WaterCrossedDam(*Access::WorldModel(*Reach)));
	// With no gate built, use must leave the flag alone.
	Reach->UseNearby();
	EXPECT_FALSE(Access::bDemoGateOpen(*Reach));
}
