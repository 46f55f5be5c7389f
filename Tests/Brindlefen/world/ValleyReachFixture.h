// The demo valley loaded into a world and a river reach spawned in it, as the
// game mode spawns it, before its set-up.
#pragma once

#include "DemoValleyLevel.h"
#include "Engine/World.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "NativeRiverReach.h"
#include "ReachTestAccess.h"

#include <gtest/gtest.h>

/** The switches the game mode appends to the command line. */
inline const TCHAR* const DefaultGameSwitches =
	TEXT(" -NativeRiverReach -WorldWater -BasinBuild -BasinFlowLook -WorldWaterStitchedShore -WorldWaterFineShore "
		 "-BasinGradeBrush -BasinFreeBuild -BasinSpillSheets -BasinRicePaddies -BasinClimate");

class ValleyReachTest : public testing::Test
{
protected:
	using Access = FReachTestAccess;

	void TearDown() override
	{
		if (World)
		{
			World->DestroyWorld();
		}
	}

	/** Loads the valley of ProjectDir (with its trailing slash) and spawns the reach; the switches are CommandLine. */
	void LoadValley(const FString& ProjectDir, const TCHAR* CommandLine)
	{
		FCommandLine::Set(CommandLine);
		FPaths::SetProjectDir(ProjectDir);
		World = UWorld::CreateWorld();
		ASSERT_NO_FATAL_FAILURE(LoadDemoValleyLevel(World, ProjectDir));
		Reach = World->SpawnActor<ANativeRiverReach>();
		ASSERT_NE(Reach, nullptr);
	}

	void LoadBuiltValley(const TCHAR* CommandLine = DefaultGameSwitches)
	{
		LoadValley(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR), CommandLine);
	}

	UWorld* World = nullptr;
	ANativeRiverReach* Reach = nullptr;
};
