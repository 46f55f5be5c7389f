#include "Engine/DirectionalLight.h"
#include "ReachTestFixture.h"

namespace
{
	using FModelPtr = TUniquePtr<FPatchModel, FPatchModelDeleter>;
	/** A rotation no sky update gives the sun, to see whether one ran. */
	const FRotator Unset(0.0, 0.0, 0.0);

	/** The world water as one cell 0.5 m deep that cannot spill, so the steps change nothing. */
	class ClimateClockTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			ReachTest::SetUp();
			World->NotifyBeginPlay();
			// The native bed as it is built, so its schedule can redraw it when the world water is gone.
			Access::NativeModel(*Reach) = FModelPtr(new FPatchModel(20, 12, 0.75, false));
			Access::NativeHeights(*Reach).Init(0.0, 127 * 127);
			Access::NativeEdits(*Reach).Init(0.0, 127 * 127);
			FPatchModel* Water = new FPatchModel(1, 1, 0.75, true);
			Water->SetCell(0, 0, 0.0, 0.28125);
			Access::WorldModel(*Reach) = FModelPtr(Water);
			Sun = World->SpawnActor<ADirectionalLight>();
			Access::DaySun(*Reach) = Sun;
			Access::bClimateOn(*Reach) = true;
		}

		/** One frame; true when the sky was updated in it. */
		bool Frame(float DeltaSeconds)
		{
			Sun->SetActorRotation(Unset);
			World->Tick(LEVELTICK_All, DeltaSeconds);
			return !Sun->GetActorRotation().Equals(Unset, 0.0);
		}

		bool HasWaterTemperature() { return !Access::WaterTemperatures(*Reach).IsEmpty(); }

		ADirectionalLight* Sun = nullptr;
	};
}

TEST_F(ClimateClockTest, FramesOfThreeTenthsCountAQuarterSecondEach)
{
	for (int32 Index = 1; Index <= 8; ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_TRUE(Frame(0.3f)) << "the sky is updated every frame";
		EXPECT_NEAR(Access::ClimateHours(*Reach), 9.0 + 0.005 * Index, 1e-12);
		EXPECT_EQ(HasWaterTemperature(), Index == 8) << "the water temperature every eighth";
		EXPECT_EQ(Access::SkyTimer(*Reach), 0.0);
		EXPECT_EQ(Access::TemperatureTimer(*Reach), Index == 8 ? 0.0 : 0.25 * Index);
	}
	// 0.04 game hours at 09:02:24, with the sun and air of that moment: 0.60016 and 25.1047 degrees.
	EXPECT_NEAR(Access::WaterTemperatures(*Reach)[FIntPoint(0, 0)], 21.993444009511887, 1e-12);
	EXPECT_NEAR(Access::SoilMoisture(*Reach)[0], 0.04 * 0.0029695, 1e-15);
}

TEST_F(ClimateClockTest, FramesOfATenthUpdateTheSkyEveryThirdAndTheWaterEveryTwentieth)
{
	for (int32 Index = 1; Index <= 20; ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_EQ(Frame(0.1f), Index % 3 == 0);
		EXPECT_EQ(HasWaterTemperature(), Index == 20);
	}
	EXPECT_NEAR(Access::ClimateHours(*Reach), 9.0 + 20 * 0.1 * 0.02, 1e-9);
	EXPECT_EQ(Access::TemperatureTimer(*Reach), 0.0);
	// The sky's timer restarted at frame 18.
	EXPECT_NEAR(Access::SkyTimer(*Reach), 0.2, 1e-6);
}

TEST_F(ClimateClockTest, ALongFrameCountsAQuarterSecond)
{
	EXPECT_TRUE(Frame(5.0f));
	EXPECT_DOUBLE_EQ(Access::ClimateHours(*Reach), 9.005);
	EXPECT_EQ(Access::TemperatureTimer(*Reach), 0.25);
}

TEST_F(ClimateClockTest, WithoutTheClimateOrTheWorldWaterTheClockStands)
{
	Access::bClimateOn(*Reach) = false;
	EXPECT_FALSE(Frame(0.3f));
	EXPECT_EQ(Access::ClimateHours(*Reach), 9.0);
	EXPECT_EQ(Access::SkyTimer(*Reach), 0.0);

	Access::bClimateOn(*Reach) = true;
	Access::WorldModel(*Reach).Reset();
	EXPECT_FALSE(Frame(0.3f));
	EXPECT_EQ(Access::ClimateHours(*Reach), 9.0);
	EXPECT_EQ(Access::TemperatureTimer(*Reach), 0.0);
}
