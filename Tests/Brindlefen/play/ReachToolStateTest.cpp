// SelectTool and IsFreeBuild keep their switches for the process, so each test
// here sets one switch set before its first call.
#include "Engine/World.h"
#include "Misc/CommandLine.h"
#include "ReachTestFixture.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace
{
	class ReachToolStateTest : public ReachTest
	{
	protected:
		void SetToolsOn() { Access::bToolsEnabled(*Reach) = true; }

		/** Every optional and flag of the tool state set, as after some play. */
		void FillState()
		{
			Access::ToolHeading(*Reach) = 30.0;
			Access::LockedTopCm(*Reach) = 500.0;
			Access::CandidateTopCm(*Reach) = 200.0;
			Access::TopOffsetCm(*Reach) = 15.0;
			Access::FirstPieceTopCm(*Reach) = 100.0;
			Access::bLevelPicked(*Reach) = true;
			Access::LevelHeightCm(*Reach) = 750.0;
			Access::bHasLastPaintPoint(*Reach) = true;
		}

		/** The wheel from a given heading: the heading it leaves. */
		TOptional<double> Wheel(TOptional<double> From, double Steps, bool bFine)
		{
			Access::ToolHeading(*Reach) = From;
			EXPECT_TRUE(Reach->AdjustTool(Steps, bFine, 0.0));
			return Access::ToolHeading(*Reach);
		}
	};
}

TEST_F(ReachToolStateTest, SelectionWithGradingAndFreeBuild)
{
	FCommandLine::Set(TEXT("Game -BasinGradeBrush -BasinFreeBuild"));

	// Tools off: nothing changes.
	Reach->SelectTool(EBuildTool::Wall);
	EXPECT_EQ(Access::CurrentTool(*Reach), EBuildTool::DigFill);

	SetToolsOn();
	FillState();
	// Key 1 on the dig tool: the reset, keeping the lock and everything of the aim.
	Reach->SelectTool(EBuildTool::DigFill);
	EXPECT_FALSE(Access::FirstPieceTopCm(*Reach).IsSet());
	EXPECT_FALSE(Access::ToolHeading(*Reach).IsSet());
	EXPECT_EQ(Access::TopOffsetCm(*Reach), 0.0);
	EXPECT_EQ(Access::LockedTopCm(*Reach), TOptional<double>(500.0));
	EXPECT_EQ(Access::CandidateTopCm(*Reach), TOptional<double>(200.0));
	EXPECT_TRUE(Access::bLevelPicked(*Reach));
	EXPECT_TRUE(Access::bHasLastPaintPoint(*Reach));

	// Another tool: the aim's picks go; the crests stay.
	FillState();
	Reach->SelectTool(EBuildTool::Wall);
	EXPECT_EQ(Access::CurrentTool(*Reach), EBuildTool::Wall);
	EXPECT_FALSE(Access::CandidateTopCm(*Reach).IsSet());
	EXPECT_FALSE(Access::bLevelPicked(*Reach));
	EXPECT_FALSE(Access::bHasLastPaintPoint(*Reach));
	EXPECT_EQ(Access::FirstPieceTopCm(*Reach), TOptional<double>(100.0));
	EXPECT_EQ(Access::ToolHeading(*Reach), TOptional<double>(30.0));
	EXPECT_EQ(Access::TopOffsetCm(*Reach), 15.0);
	EXPECT_EQ(Access::LockedTopCm(*Reach), TOptional<double>(500.0));

	// The same tool again keeps them.
	FillState();
	Reach->SelectTool(EBuildTool::Wall);
	EXPECT_EQ(Access::CandidateTopCm(*Reach), TOptional<double>(200.0));
	EXPECT_TRUE(Access::bLevelPicked(*Reach));
	EXPECT_TRUE(Access::bHasLastPaintPoint(*Reach));

	// Grading tools are there with the switch.
	for (EBuildTool Tool : {EBuildTool::Level, EBuildTool::Smooth, EBuildTool::Sluice})
	{
		Reach->SelectTool(Tool);
		EXPECT_EQ(Access::CurrentTool(*Reach), Tool);
	}

	// Free build: the wall and sluice tools only, and only with the tools on.
	struct FCase
	{
		EBuildTool Tool;
		bool bToolsOn;
		bool bFree;
	};
	for (const FCase& Case : {FCase{EBuildTool::Wall, true, true}, FCase{EBuildTool::Sluice, true, true},
			 FCase{EBuildTool::DigFill, true, false}, FCase{EBuildTool::Level, true, false},
			 FCase{EBuildTool::Smooth, true, false}, FCase{EBuildTool::Wall, false, false}})
	{
		Access::CurrentTool(*Reach) = Case.Tool;
		Access::bToolsEnabled(*Reach) = Case.bToolsOn;
		EXPECT_EQ(Access::IsFreeBuild(*Reach), Case.bFree) << static_cast<int>(Case.Tool) << " " << Case.bToolsOn;
	}
}

TEST_F(ReachToolStateTest, WheelHeadingsWithFreeBuild)
{
	FCommandLine::Set(TEXT("Game -BasinFreeBuild"));
	SetToolsOn();
	Access::CurrentTool(*Reach) = EBuildTool::Wall;

	struct FCase
	{
		TOptional<double> From;
		double Steps;
		bool bFine;
		double Expected;
	};
	const FCase Cases[] = {
		{175.0, 1.0, false, -173.0},
		{-175.0, -1.0, false, 173.0},
		{168.0, 1.0, false, 180.0}, // the ends stay as they are
		{-168.0, -1.0, false, -180.0},
		{0.0, 30.0, false, 0.0}, // a whole turn
		{7.0, 1.0, true, 10.0},  // rounded to 5, then one step of 5
		{7.5, 1.0, true, 15.0},  // halves round up
		{-7.5, -1.0, true, -10.0},
		{178.0, 1.0, true, -175.0},
		{0.0, 1e6, false, 120.0}, // 12,000,000 degrees: 33,333 turns and 120
		{0.0, 2e20, false, -120.0}, // 2.4e21 degrees, where taking one turn off changes nothing
	};
	for (const FCase& Case : Cases)
	{
		const TOptional<double> Heading = Wheel(Case.From, Case.Steps, Case.bFine);
		ASSERT_TRUE(Heading.IsSet());
		EXPECT_EQ(Heading.GetValue(), Case.Expected) << Case.From.GetValue() << " by " << Case.Steps;
		EXPECT_FALSE(std::signbit(Heading.GetValue()) && Heading.GetValue() == 0.0);
	}

	// Without a wheel heading the last candidate's heading is the start: 0 before any candidate.
	EXPECT_EQ(Wheel(NullOpt, 1.0, false), TOptional<double>(12.0));
	Access::CandidateHeading(*Reach) = 40.0;
	EXPECT_EQ(Wheel(NullOpt, 1.0, false), TOptional<double>(52.0));
	EXPECT_EQ(Wheel(NullOpt, -1.0, true), TOptional<double>(35.0));
	Access::CandidateHeading(*Reach) = 0.0;
	EXPECT_EQ(Wheel(NullOpt, 1.0, false), TOptional<double>(12.0));

	// No turn, or no number: the heading stays (or stays unset), the call is taken.
	EXPECT_EQ(Wheel(NullOpt, 1e-8, false), TOptional<double>());
	EXPECT_EQ(Wheel(30.0, std::numeric_limits<double>::quiet_NaN(), false), TOptional<double>(30.0));
	EXPECT_EQ(Wheel(30.0, std::numeric_limits<double>::infinity(), false), TOptional<double>(30.0));
	EXPECT_EQ(Wheel(30.0, -std::numeric_limits<double>::infinity(), true), TOptional<double>(30.0));
	EXPECT_EQ(Wheel(NullOpt, std::numeric_limits<double>::infinity(), false), TOptional<double>());
}

TEST_F(ReachToolStateTest, HeightOffsetAndLockWithFreeBuild)
{
	FCommandLine::Set(TEXT("Game -BasinFreeBuild"));
	SetToolsOn();
	Access::CurrentTool(*Reach) = EBuildTool::Sluice;

	// Unlocked: the offset moves, within -170..280.
	struct FOffsetCase
	{
		double Start, Delta, Expected;
	};
	for (const FOffsetCase& Case : {FOffsetCase{0.0, 15.0, 15.0}, FOffsetCase{270.0, 30.0, 280.0},
			 FOffsetCase{-160.0, -30.0, -170.0}, FOffsetCase{12.5, 0.0, 12.5}})
	{
		Access::TopOffsetCm(*Reach) = Case.Start;
		EXPECT_TRUE(Reach->AdjustTool(0.0, false, Case.Delta));
		EXPECT_EQ(Access::TopOffsetCm(*Reach), Case.Expected) << Case.Start << " + " << Case.Delta;
	}

	// H with neither a lock nor a candidate does nothing.
	Access::TopOffsetCm(*Reach) = 40.0;
	Reach->ToggleHeightLock();
	EXPECT_FALSE(Access::LockedTopCm(*Reach).IsSet());
	EXPECT_EQ(Access::TopOffsetCm(*Reach), 40.0);

	// H locks the previewed crest and zeroes the offset.
	Access::CandidateTopCm(*Reach) = 812.0;
	Reach->ToggleHeightLock();
	EXPECT_EQ(Access::LockedTopCm(*Reach), TOptional<double>(812.0));
	EXPECT_EQ(Access::TopOffsetCm(*Reach), 0.0);

	// Locked: the locked crest moves instead, within -8000..25000; tiny deltas do nothing.
	struct FLockCase
	{
		double Start, Delta, Expected;
	};
	Access::TopOffsetCm(*Reach) = 7.0;
	for (const FLockCase& Case : {FLockCase{812.0, 10.0, 822.0}, FLockCase{24990.0, 50.0, 25000.0},
			 FLockCase{-7995.0, -10.0, -8000.0}, FLockCase{812.0, 1e-8, 812.0}, FLockCase{812.0, -1e-8, 812.0}})
	{
		Access::LockedTopCm(*Reach) = Case.Start;
		EXPECT_TRUE(Reach->AdjustTool(0.0, false, Case.Delta));
		EXPECT_EQ(Access::LockedTopCm(*Reach), TOptional<double>(Case.Expected)) << Case.Start << " + " << Case.Delta;
		EXPECT_EQ(Access::TopOffsetCm(*Reach), 7.0);
	}

	// H while locked releases the lock, with or without a candidate.
	Access::CandidateTopCm(*Reach) = 900.0;
	Reach->ToggleHeightLock();
	EXPECT_FALSE(Access::LockedTopCm(*Reach).IsSet());
	EXPECT_EQ(Access::TopOffsetCm(*Reach), 0.0);
	Access::LockedTopCm(*Reach) = 700.0;
	Access::CandidateTopCm(*Reach).Reset();
	Reach->ToggleHeightLock();
	EXPECT_FALSE(Access::LockedTopCm(*Reach).IsSet());
}

TEST_F(ReachToolStateTest, WithoutGradingOrFreeBuildTheKeysDoNothing)
{
	FCommandLine::Set(TEXT("Game -BasinBuild"));
	SetToolsOn();

	// Keys 3 and 4 of the grading set leave the tool as it was.
	Reach->SelectTool(EBuildTool::Wall);
	for (EBuildTool Tool : {EBuildTool::Smooth, EBuildTool::Level})
	{
		Reach->SelectTool(Tool);
		EXPECT_EQ(Access::CurrentTool(*Reach), EBuildTool::Wall);
	}

	// Grid build: the wheel, Shift+W/S and H are not taken and change nothing.
	EXPECT_FALSE(Access::IsFreeBuild(*Reach));
	Access::TopOffsetCm(*Reach) = 20.0;
	Access::CandidateTopCm(*Reach) = 812.0;
	EXPECT_FALSE(Reach->AdjustTool(1.0, false, 15.0));
	EXPECT_FALSE(Access::ToolHeading(*Reach).IsSet());
	EXPECT_EQ(Access::TopOffsetCm(*Reach), 20.0);
	Reach->ToggleHeightLock();
	EXPECT_FALSE(Access::LockedTopCm(*Reach).IsSet());
}

TEST_F(ReachToolStateTest, WithToolsOffTheKeysDoNothing)
{
	FCommandLine::Set(TEXT("Game -BasinGradeBrush -BasinFreeBuild"));
	FillState();
	Access::CurrentTool(*Reach) = EBuildTool::Wall;
	Reach->SelectTool(EBuildTool::DigFill);
	EXPECT_EQ(Access::CurrentTool(*Reach), EBuildTool::Wall);
	EXPECT_EQ(Access::ToolHeading(*Reach), TOptional<double>(30.0));
	EXPECT_FALSE(Reach->AdjustTool(1.0, false, 15.0));
	EXPECT_EQ(Access::ToolHeading(*Reach), TOptional<double>(30.0));
	EXPECT_EQ(Access::TopOffsetCm(*Reach), 15.0);
	Reach->ToggleHeightLock();
	EXPECT_EQ(Access::LockedTopCm(*Reach), TOptional<double>(500.0));
}
