// The window holds the mouse exactly while the game wants it: the walker lets it
// go on Escape and takes it back with a left click.

#include "FramePresenters.h"

#include "FrameDriver.h"
#include "LevelLoader.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

TEST(MouseCapture, FollowsTheWalkersEscapeAndClick)
{
	const FString Project = TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR);
	FPaths::SetProjectDir(Project);
	FFrameDriver Driver;
	FString Error;
	ASSERT_TRUE(LoadAssetManifestFile(Project + TEXT("Content/AssetManifest.json"), Error)) << *Error;
	ASSERT_TRUE(LoadLevelFile(Driver.GetWorld(), Project + TEXT("Content/Maps/DemoValley.json"), Error)) << *Error;
	UClass* GameMode = UClass::FindClassByName(TEXT("QuillmoorTrialMode"));
	ASSERT_NE(GameMode, nullptr);
	ASSERT_TRUE(Driver.StartGame(GameMode, &Error)) << *Error;
	Driver.Step(1.f / 30.f);
	EXPECT_TRUE(WantsMouseCaptured(Driver)) << "play starts with the mouse held";

	Driver.Click(FKey(TEXT("Escape")));
	Driver.Step(1.f / 30.f);
	EXPECT_FALSE(WantsMouseCaptured(Driver)) << "Escape lets the mouse go";

	Driver.Press(FKey(TEXT("LeftMouseButton")));
	Driver.Step(1.f / 30.f);
	EXPECT_TRUE(WantsMouseCaptured(Driver)) << "a left click takes it back";
	Driver.Release(FKey(TEXT("LeftMouseButton")));
	Driver.Step(1.f / 30.f);
	EXPECT_TRUE(WantsMouseCaptured(Driver));
}
