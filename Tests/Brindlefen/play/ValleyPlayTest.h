// The game started on the demo valley through the frame driver, as the program
// starts it: the trial mode appends its switches and sets the river reach up.
#pragma once

#include "FrameDriver.h"
#include "GameFramework/PlayerController.h"
#include "LevelLoader.h"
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
		FString Error;
		ASSERT_TRUE(LoadAssetManifestFile(ProjectDir + TEXT("Content/AssetManifest.json"), Error)) << *Error;
		ASSERT_TRUE(LoadLevelFile(Driver.GetWorld(), ProjectDir + TEXT("Content/Maps/DemoValley.json"), Error)) << *Error;
		ASSERT_TRUE(Driver.StartGame(AQuillmoorTrialMode::StaticClass(), &Error)) << *Error;
		Walker = Cast<AQuillmoorWalker>(Driver.GetPlayerController()->GetPawn());
		ASSERT_NE(Walker, nullptr);
		Reach = Cast<ANativeRiverReach>(Walker->Patch);
		ASSERT_NE(Reach, nullptr);
	}

	FFrameDriver Driver;
	AQuillmoorWalker* Walker = nullptr;
	ANativeRiverReach* Reach = nullptr;
};
