// The status line reads "BasinGradeBrush" at every call, so one test may change it.
// Texts are compared exactly: FString's == ignores case.
#include "Components/StaticMeshComponent.h"
#include "Engine/World.h"
#include "Misc/CommandLine.h"
#include "ReachTestFixture.h"

#include <gtest/gtest.h>

namespace
{
	struct FCellDepth
	{
		int32 X;
		int32 Y;
		double DepthM;
	};

	class ReachStatusTextTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			FCommandLine::Set(TEXT("Game"));
			ReachTest::SetUp();
		}

		/** A model of 0.75 m cells whose listed cells hold the given depths, the rest dry. */
		static void Fill(TUniquePtr<FPatchModel, FPatchModelDeleter>& Model, int32 Width, int32 Height,
			std::initializer_list<FCellDepth> Depths)
		{
			Model.Reset(new FPatchModel(Width, Height, 0.75, Width > 100));
			for (const FCellDepth& Cell : Depths)
			{
				Model->SetCell(Cell.X, Cell.Y, 7.0, Cell.DepthM * 0.5625);
			}
		}

		FString Status() { return Reach->GetStatusText(); }
	};
}

TEST_F(ReachStatusTextTest, ToolsOffShowTheGauge)
{
	// No model at all: a gauge of nothing.
	EXPECT_STREQ(*Status(), TEXT("Local water test | East-bank gauge: 0 cm"));

	// The native bed's east-bank cell (17, 6).
	Fill(Access::NativeModel(*Reach), 20, 12, {{17, 6, 0.3049}, {16, 6, 0.9}});
	EXPECT_STREQ(*Status(), TEXT("Local water test | East-bank gauge: 30 cm"));

	// With the world water, its cell (501, 290) instead.
	Fill(Access::WorldModel(*Reach), 1008, 1008, {{501, 290, 0.236}, {502, 290, 0.9}});
	EXPECT_STREQ(*Status(), TEXT("Map-wide water | East-bank gauge: 24 cm"));

	// The tool set's switch changes nothing while the tools are off.
	FCommandLine::Set(TEXT("Game -BasinGradeBrush"));
	EXPECT_STREQ(*Status(), TEXT("Map-wide water | East-bank gauge: 24 cm"));
}

TEST_F(ReachStatusTextTest, ToolsOffWithTheDemoDamShowTheGateAndBothSides)
{
	Fill(Access::WorldModel(*Reach), 1008, 1008, {{502, 256, 0.456}, {502, 253, 0.123}, {501, 290, 0.5}});
	Access::DemoGate(*Reach) = NewObject<UStaticMeshComponent>(Reach);
	EXPECT_STREQ(*Status(), TEXT("DEMO DAM | E near gate: open | Upstream: 46 cm; downstream: 12 cm"));
	Access::bDemoGateOpen(*Reach) = true;
	EXPECT_STREQ(*Status(), TEXT("DEMO DAM | E near gate: close | Upstream: 46 cm; downstream: 12 cm"));

	// With the tools on the tool's line shows, dam or not.
	Access::bToolsEnabled(*Reach) = true;
	EXPECT_STREQ(*Status(), TEXT("1 Dig/fill | 2 Wall | 3 Sluice | pick a build tool to preview"));
}

TEST_F(ReachStatusTextTest, EveryToolLine)
{
	Access::bToolsEnabled(*Reach) = true;
	Access::AimText(*Reach) = TEXT("free | 12 deg | top 8.15 m (auto)");

	struct FCase
	{
		EBuildTool Tool;
		const TCHAR* CommandLine;
		bool bLevelPicked;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{EBuildTool::DigFill, TEXT("Game"), false, TEXT("1 Dig/fill | 2 Wall | 3 Sluice | pick a build tool to preview")},
		{EBuildTool::DigFill, TEXT("Game -BasinGradeBrush"), false,
			TEXT("1 Dig/fill | 2 Wall | 3 Level | 4 Smooth | 5 Sluice")},
		{EBuildTool::Level, TEXT("Game -BasinGradeBrush"), false,
			TEXT("LEVEL | hold LMB to pick height and drag to paint")},
		{EBuildTool::Level, TEXT("Game -BasinGradeBrush"), true,
			TEXT("LEVEL | painting from the first click | release to pick again")},
		{EBuildTool::Smooth, TEXT("Game -BasinGradeBrush"), false,
			TEXT("SMOOTH | LMB grades ground | 1 returns to dig/fill")},
		{EBuildTool::Wall, TEXT("Game"), false,
			TEXT("WALL | LMB place, RMB remove, E gate | free | 12 deg | top 8.15 m (auto)")},
		{EBuildTool::Sluice, TEXT("Game"), true,
			TEXT("SLUICE | LMB place, RMB remove, E gate | free | 12 deg | top 8.15 m (auto)")},
	};
	for (const FCase& Case : Cases)
	{
		FCommandLine::Set(Case.CommandLine);
		Access::CurrentTool(*Reach) = Case.Tool;
		Access::bLevelPicked(*Reach) = Case.bLevelPicked;
		EXPECT_STREQ(*Status(), Case.Expected);
	}

	// An empty aim text leaves the line ending in its last separator.
	Access::CurrentTool(*Reach) = EBuildTool::Wall;
	Access::AimText(*Reach).Empty();
	EXPECT_STREQ(*Status(), TEXT("WALL | LMB place, RMB remove, E gate | "));
}
