// The game started on the demo valley through the frame driver, as the program
// starts it: the trial mode appends its switches and sets the river reach up.
#pragma once

#include "DemoValleyLevel.h"
#include "FrameDriver.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "NativeRiverReach.h"
#include "QuillmoorTrialMode.h"
#include "QuillmoorWalker.h"
#include "ReachTestAccess.h"

#include <gtest/gtest.h>

class ValleyPlayTest : public testing::Test
{
protected:
	using Access = FReachTestAccess;

	/** Starts the game with CommandLine before the trial mode's switches; the walker and the reach it plays in. */
	void StartGame(const TCHAR* CommandLine)
	{
		FCommandLine::Set(CommandLine);
		const FString ProjectDir(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR));
		FPaths::SetProjectDir(ProjectDir);
		ASSERT_NO_FATAL_FAILURE(LoadDemoValleyLevel(Driver.GetWorld(), ProjectDir));
		FString Error;
		ASSERT_TRUE(Driver.StartGame(AQuillmoorTrialMode::StaticClass(), &Error)) << *Error;
		Walker = Cast<AQuillmoorWalker>(Driver.GetPlayerController()->GetPawn());
		ASSERT_NE(Walker, nullptr);
		Reach = Cast<ANativeRiverReach>(Walker->Patch);
		ASSERT_NE(Reach, nullptr);
	}

	/** The ground at vertex coordinates (U, V) as it is now. */
	FVector Ground(double U, double V) const
	{
		const FVector Point(U * 75.0 - 37800.0, V * 75.0 - 37800.0, 0.0);
		return FVector(Point.X, Point.Y, Access::TerrainHeightAt(*Reach, Point));
	}

	FFrameDriver Driver;
	AQuillmoorWalker* Walker = nullptr;
	ANativeRiverReach* Reach = nullptr;
};
