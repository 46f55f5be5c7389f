// The window holds the mouse exactly while the game wants it: the walker lets it
// go on Escape and takes it back with a left click.

#include "FramePresenters.h"

#include "ValleyGame.h"

TEST(MouseCapture, FollowsTheWalkersEscapeAndClick)
{
	FFrameDriver Driver;
	ASSERT_NO_FATAL_FAILURE(StartValleyGame(Driver));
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
