// The generated demo valley as the program loads it: the asset manifest, then the level.
#pragma once

#include "Engine/World.h"
#include "LevelLoader.h"

#include <gtest/gtest.h>

/** Loads the asset manifest and the valley's level of ProjectDir (with its trailing slash) into World. */
inline void LoadDemoValleyLevel(UWorld* World, const FString& ProjectDir = TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR))
{
	FString Error;
	ASSERT_TRUE(LoadAssetManifestFile(ProjectDir + TEXT("Content/AssetManifest.json"), Error)) << *Error;
	ASSERT_TRUE(LoadLevelFile(World, ProjectDir + TEXT("Content/Maps/DemoValley.json"), Error)) << *Error;
}
