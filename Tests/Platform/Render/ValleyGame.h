#pragma once

#include "FrameDriver.h"
#include "LevelLoader.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

/** Loads the generated demo valley into the driver's world and starts the game's own mode on it. */
inline void StartValleyGame(FFrameDriver& Driver)
{
	FString Error;
	const FString Project = TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR);
	FPaths::SetProjectDir(Project);
	ASSERT_TRUE(LoadAssetManifestFile(Project + TEXT("Content/AssetManifest.json"), Error)) << *Error;
	ASSERT_TRUE(LoadLevelFile(Driver.GetWorld(), Project + TEXT("Content/Maps/DemoValley.json"), Error)) << *Error;
	UClass* GameMode = UClass::FindClassByName(TEXT("QuillmoorTrialMode"));
	ASSERT_NE(GameMode, nullptr) << "the game module is linked into the tests";
	ASSERT_TRUE(Driver.StartGame(GameMode, &Error)) << *Error;
}
