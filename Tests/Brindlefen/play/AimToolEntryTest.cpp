/*
 * Checks which aim events the build tools take and which they leave to the walker. Each test
 * selects a tool, sends events through Tell or TellAtGround and reads the answer: true means the
 * tool took the event, false that the walker gets it. Access reads and sets the reach's state
 * behind that answer, and a count of tagged traces shows whether the ground was looked at. Order
 * matters for the level tool, whose Click must pick a height before Hold or Release has anything
 * to act on.
 */
#include "AimToolTestFixture.h"
#include "HAL/PlatformTime.h"

namespace
{
	class AimToolEntryTest : public AimToolTest
	{
	protected:
		const TCHAR* Switches() const override { return TEXT(""); }

		// Counts the traces made under this tag since the world began, so a test compares with
		// zero or with an earlier count. The name must match the tag the aim code traces with.
		int64 AimTraces() const { return World->GetTraceCount(FName(TEXT("SandboxBuildAim"))); }
	};

	const EAimMode AllModes[] = {EAimMode::Aim, EAimMode::Click, EAimMode::RightClick, EAimMode::Use, EAimMode::Hold,
		EAimMode::Release};
}

TEST_F(AimToolEntryTest, WithTheToolsOffEveryEventGoesToTheWalker)
{
	Access::bToolsEnabled(*Reach) = false;
	for (const EBuildTool Tool : {EBuildTool::DigFill, EBuildTool::Wall, EBuildTool::Level})
	{
		Select(Tool);
		for (const EAimMode Mode : AllModes)
		{
			EXPECT_FALSE(TellAtGround(Mode, OnGround(300.5, 400.1))) << int(Tool) << " " << int(Mode);
		}
	}
	EXPECT_EQ(AimTraces(), 0);
}

TEST_F(AimToolEntryTest, DigAndFillTakeOnlyE)
{
	Select(EBuildTool::DigFill);
	for (const EAimMode Mode : AllModes)
	{
		EXPECT_EQ(TellAtGround(Mode, OnGround(300.5, 400.1)), Mode == EAimMode::Use) << int(Mode);
	}
	// Only Use traced; the refused events were turned away before looking at the ground.
	EXPECT_EQ(AimTraces(), 1);
}

TEST_F(AimToolEntryTest, ReleaseForgetsTheLevelToolsPickAndIsLeftToTheWalkerOtherwise)
{
	Select(EBuildTool::Wall);
	EXPECT_FALSE(TellAtGround(EAimMode::Release, OnGround(300.5, 400.1)));
	Select(EBuildTool::Level);
	ASSERT_TRUE(TellAtGround(EAimMode::Click, OnGround(300.5, 400.1)));
	EXPECT_TRUE(Access::bLevelPicked(*Reach));
	EXPECT_TRUE(Access::bHasLastPaintPoint(*Reach));
	EXPECT_NEAR(Access::LevelHeightCm(*Reach), Flat(), 1e-6);
	// A paint time of zero is already past, so the first Hold after a pick need not wait.
	EXPECT_EQ(Access::NextPaintTime(*Reach), 0.0);
	EXPECT_TRUE(TellAtGround(EAimMode::Release, OnGround(300.5, 400.1)));
	EXPECT_FALSE(Access::bLevelPicked(*Reach));
	EXPECT_FALSE(Access::bHasLastPaintPoint(*Reach));
	EXPECT_FALSE(TellAtGround(EAimMode::Hold, OnGround(301.5, 400.1))) << "nothing picked";
}

TEST_F(AimToolEntryTest, HoldWaitsForThePaintTimeWithoutTracing)
{
	Select(EBuildTool::Smooth);
	EXPECT_FALSE(TellAtGround(EAimMode::Hold, OnGround(300.5, 400.1))) << "only the level tool holds";
	Select(EBuildTool::Level);
	ASSERT_TRUE(TellAtGround(EAimMode::Click, OnGround(300.5, 400.1)));
	Access::NextPaintTime(*Reach) = FPlatformTime::Seconds() + 0.01;
	const int64 Traces = AimTraces();
	// A Hold that comes too early is still taken, so it does not fall through to the walker, but
	// it neither traces nor edits.
	EXPECT_TRUE(TellAtGround(EAimMode::Hold, OnGround(310.5, 400.1)));
	EXPECT_EQ(AimTraces(), Traces);
	EXPECT_TRUE(Access::HeightEdits(*Reach).IsEmpty());
	// From the paint time on it traces again.
	FPlatformTime::SetSeconds(Access::NextPaintTime(*Reach));
	EXPECT_TRUE(TellAtGround(EAimMode::Hold, OnGround(310.5, 400.1)));
	EXPECT_EQ(AimTraces(), Traces + 1);
}

TEST_F(AimToolEntryTest, ARightClickWithTheGradingToolsDoesNothing)
{
	// Gives the right clicks an edit they could remove; the count of 1 at the end shows it was
	// left alone.
	Raise(300, 400, 30.0);
	for (const EBuildTool Tool : {EBuildTool::Level, EBuildTool::Smooth})
	{
		Select(Tool);
		EXPECT_TRUE(TellAtGround(EAimMode::RightClick, OnGround(300.0, 400.0)));
	}
	EXPECT_EQ(AimTraces(), 0);
	EXPECT_EQ(Access::HeightEdits(*Reach).Num(), 1);
}

TEST_F(AimToolEntryTest, EveryAimStartsFromTheAimText)
{
	Select(EBuildTool::Wall);
	Access::CandidateTopCm(*Reach) = 800.0;
	// At the sky: the trace misses and the text stays.
	EXPECT_TRUE(Tell(EAimMode::Aim, OnGround(300.5, 400.1) + FVector(0, 0, 200), OnGround(300.5, 400.1) + FVector(0, 0, 900)));
	EXPECT_EQ(AimText(), FString(TEXT("Aim at ground within 6 m")));
	EXPECT_FALSE(Access::CandidateTopCm(*Reach).IsSet());
	Access::LockedTopCm(*Reach) = 812.0;
	// Beyond 6 m the ground is not reached either.
	EXPECT_TRUE(Tell(EAimMode::Aim, OnGround(300.5, 400.1) + FVector(0, -500, 500), OnGround(300.5, 400.1)));
	EXPECT_EQ(AimText(), FString(TEXT("Aim at ground | H releases height")));
	EXPECT_TRUE(Access::BarrierPieces(*Reach).IsEmpty());
}
