// The river reach set up without the world water, played through the frame
// driver on the demo valley: the walker starts on the native bed's window,
// which is its own ground, and the native bed's water runs and is redrawn.
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "FrameDriver.h"
#include "GameFramework/PlayerController.h"
#include "LevelLoader.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "ProceduralMeshComponent.h"
#include "QuillmoorTrialMode.h"
#include "QuillmoorWalker.h"
#include "ReachTestAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	using Access = FReachTestAccess;

	class NativeBedPlayTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// Room for " -NativeRiverReach" and no more of the default switches.
			std::string Line = "Game -Filler=";
			Line.append(16384 - 18 - Line.size(), 'x');
			FCommandLine::Set(Line.c_str());

			const FString ProjectDir(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR));
			FPaths::SetProjectDir(ProjectDir);
			FString Error;
			ASSERT_TRUE(LoadAssetManifestFile(ProjectDir + TEXT("Content/AssetManifest.json"), Error)) << *Error;
			ASSERT_TRUE(LoadLevelFile(Driver.GetWorld(), ProjectDir + TEXT("Content/Maps/DemoValley.json"), Error))
				<< *Error;
			ASSERT_TRUE(Driver.StartGame(AQuillmoorTrialMode::StaticClass(), &Error)) << *Error;
			Walker = Cast<AQuillmoorWalker>(Driver.GetPlayerController()->GetPawn());
			ASSERT_NE(Walker, nullptr);
			Reach = Cast<ANativeRiverReach>(Walker->Patch);
			ASSERT_NE(Reach, nullptr);
		}

		/** Window vertex (M, I)'s ground, cm. */
		double WindowGround(int32 M, int32 I) const
		{
			const int32 Index = I * 127 + M;
			return Access::NativeHeights(*Reach)[Index] + Access::NativeEdits(*Reach)[Index];
		}

		double WaterVolume() const
		{
			double Volume = 0.0;
			for (const FPatchCell& Cell : Access::NativeModel(*Reach)->Cells)
			{
				Volume += Cell.Volume;
			}
			return Volume;
		}

		FFrameDriver Driver;
		AQuillmoorWalker* Walker = nullptr;
		ANativeRiverReach* Reach = nullptr;
	};
}

TEST_F(NativeBedPlayTest, WalkerStandsOnTheWindowAndTheNativeWaterRuns)
{
	EXPECT_FALSE(Access::WorldModel(*Reach));
	EXPECT_FALSE(Access::bToolsEnabled(*Reach));
	EXPECT_EQ(Driver.GetPlayerController()->GetControlRotation().Yaw, 180.0);
	UProceduralMeshComponent* Water = Access::Water(*Reach);
	const int32 UploadsBefore = Water->GetSectionCallCounts(0).Creates;
	const double VolumeBefore = WaterVolume();

	Driver.RunFor(2.0);

	// On the window's own ground (the landscape under it no longer collides),
	// where it started: vertex (123, 40) at (-225, -15900).
	const FVector Feet = Walker->GetActorLocation()
		- FVector(0.0, 0.0, Walker->GetCapsuleComponent()->GetScaledCapsuleHalfHeight());
	EXPECT_NEAR(Feet.X, -225.0, 1.0);
	EXPECT_NEAR(Feet.Y, -15900.0, 1.0);
	EXPECT_NEAR(Feet.Z, WindowGround(123, 40), 5.0);

	// Twenty steps of 0.1 s, each of eight model steps, and a water mesh each.
	EXPECT_GE(Water->GetSectionCallCounts(0).Creates - UploadsBefore, 19);
	EXPECT_FALSE(Water->GetSectionData(0)->Triangles.IsEmpty());
	EXPECT_NE(WaterVolume(), VolumeBefore);
	// The status line gauges the native bed.
	EXPECT_EQ(std::string(*Reach->GetStatusText()).rfind("Local water test | East-bank gauge: ", 0), 0u);
}
