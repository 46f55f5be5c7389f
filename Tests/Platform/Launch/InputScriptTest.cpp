// An input script gives timed events, one a line; each reaches the player
// before the first frame that starts at or after its time. A wrong line is
// refused with its number and what is wrong.
#include "InputScript.h"

#include "FrameDriver.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"

#include <gtest/gtest.h>

// Turns script text into timed events and feeds them to a running game, checking reading and
// delivery separately. Parse either fills the event list or leaves it empty and sets an error
// text. For delivery, DeliverDue is called with a frame's start time just before the driver steps
// that frame, until IsFinished reports the end. Error texts are compared whole, so rewording a
// message means changing the table of cases too.
TEST(InputScriptTest, ReadsEveryKindOfEvent)
{
	FInputScript Script;
	FString Error;
	// The text mixes in a comment, an empty line, spare spaces, a carriage return and both letter
	// cases. None of these may add an event or change one: "down w" still gives EKeys::W.
	ASSERT_TRUE(Script.Parse(TEXT("# walk, look and dig\n"
								  "\n"
								  "0.5 down w\n"
								  "  2   UP   W  \r\n"
								  "2 click LeftMouseButton\n"
								  "3.25 mouse 10 -4.5\n"
								  "4 wheel -1\n"
								  "5 look 950 -15555 700\n"),
		Error))
		<< *Error;
	const TArray<FScriptEvent>& Events = Script.GetEvents();
	ASSERT_EQ(Events.Num(), 6);
	EXPECT_EQ(Events[0].Kind, EScriptEventKind::KeyDown);
	EXPECT_EQ(Events[0].Key, EKeys::W);
	EXPECT_EQ(Events[0].Time, 0.5);
	EXPECT_EQ(Events[1].Kind, EScriptEventKind::KeyUp);
	EXPECT_EQ(Events[2].Key, EKeys::LeftMouseButton);
	EXPECT_EQ(Events[3].Kind, EScriptEventKind::MouseMove);
	// A mouse event has two values, so the third component stays 0. A wheel event uses X alone.
	EXPECT_TRUE(Events[3].Value.Equals(FVector(10.0, -4.5, 0.0)));
	EXPECT_EQ(Events[4].Value.X, -1.0);
	EXPECT_TRUE(Events[5].Value.Equals(FVector(950.0, -15555.0, 700.0)));
}

TEST(InputScriptTest, AWrongLineIsRefusedWithItsNumber)
{
	// Words such as "nan", "inf" and "0x1" are listed because the C library's strtod accepts them,
	// so a plain conversion is not enough. Overflow is told apart from range: 1e999 does not fit a
	// double and is "not a number", while 1e300 fits and is "out of range". In the last case the
	// backslash itself becomes \x5C, so a typed backslash cannot be confused with the start of an
	// escape.
	const struct
	{
		const TCHAR* Text;
		const TCHAR* Error;
	} Cases[] = {
		{TEXT("1 down W\nsoon down W"), TEXT("line 2: 'soon' is not a time in seconds")},
		{TEXT("-1 down W"), TEXT("line 1: '-1' is not a time in seconds")},
		{TEXT("nan down W"), TEXT("line 1: 'nan' is not a time in seconds")},
		{TEXT("2 down W\n1 up W"), TEXT("line 2: times must not decrease from line to line")},
		{TEXT("1"), TEXT("line 1: an event (down, up, click, mouse, wheel or look) must follow the time")},
		{TEXT("1 jump"), TEXT("line 1: unknown event 'jump'")},
		{TEXT("1 down Space"), TEXT("line 1: unknown key 'Space'")},
		{TEXT("1 down MouseX"), TEXT("line 1: unknown key 'MouseX'")},
		{TEXT("1 down"), TEXT("line 1: 'down' takes 1 value(s)")},
		{TEXT("1 mouse 3"), TEXT("line 1: 'mouse' takes 2 value(s)")},
		{TEXT("1 look 1 2 inf"), TEXT("line 1: 'inf' is not a number")},
		{TEXT("1 wheel 1e999"), TEXT("line 1: '1e999' is not a number")},
		{TEXT("0x1 down W"), TEXT("line 1: '0x1' is not a time in seconds")},
		{TEXT("1 wheel 0x10"), TEXT("line 1: '0x10' is not a number")},
		{TEXT("1 mouse 0 -1e300"), TEXT("line 1: '-1e300' is out of range: 'mouse' takes values from -100000 to 100000")},
		{TEXT("1 mouse 3e38 0"), TEXT("line 1: '3e38' is out of range: 'mouse' takes values from -100000 to 100000")},
		{TEXT("1 mouse 100000.5 0"), TEXT("line 1: '100000.5' is out of range: 'mouse' takes values from -100000 to 100000")},
		{TEXT("1 wheel -1001"), TEXT("line 1: '-1001' is out of range: 'wheel' takes values from -1000 to 1000")},
		{TEXT("1 look 0 1e8 0"), TEXT("line 1: '1e8' is out of range: 'look' takes values from -10000000 to 10000000")},
		// An offending word is cut to 40 bytes, and what is not printable is escaped.
		{TEXT("1 down ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
			TEXT("line 1: unknown key 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn... (52 bytes)'")},
		{TEXT("1 \x1b[2J\\\xc3\xa9"), TEXT("line 1: unknown event '\\x1B[2J\\x5C\\xC3\\xA9'")},
	};
	for (const auto& Case : Cases)
	{
		FInputScript Script;
		FString Error;
		EXPECT_FALSE(Script.Parse(Case.Text, Error)) << *FString(Case.Text);
		EXPECT_EQ(Error, FString(Case.Error));
		// Nothing is kept from a refused script, not even the good first line of "1 down W"
		// followed by "soon down W".
		EXPECT_EQ(Script.GetEvents().Num(), 0);
	}
}

TEST(InputScriptTest, ValuesUpToTheirLimitsAreRead)
{
	FInputScript Script;
	FString Error;
	// The limits themselves are allowed, the counterpart of 100000.5 and -1001 being refused
	// above. Exponent and plain notation are both read.
	ASSERT_TRUE(Script.Parse(TEXT("1 mouse 100000 -100000\n1 wheel -1000\n1 look -1e7 10000000 0.5\n"), Error)) << *Error;
	const TArray<FScriptEvent>& Events = Script.GetEvents();
	ASSERT_EQ(Events.Num(), 3);
	EXPECT_EQ(Events[0].Value, FVector(100000.0, -100000.0, 0.0));
	EXPECT_EQ(Events[1].Value.X, -1000.0);
	EXPECT_EQ(Events[2].Value, FVector(-1.0e7, 1.0e7, 0.5));
}

TEST(InputScriptTest, EventsReachThePlayerBeforeTheFrameThatStartsAtTheirTime)
{
	FFrameDriver Driver;
	ASSERT_TRUE(Driver.StartGame(AGameModeBase::StaticClass()));
	APlayerController* Player = Driver.GetPlayerController();
	FInputScript Script;
	FString Error;
	ASSERT_TRUE(Script.Parse(TEXT("0.5 down W\n0.5 down E\n0.55 up W\n"), Error));

	// Frames of 1/60 s: the frame starting at 30/60 s is the first to see W.
	for (int32 Frame = 0; Frame < 30; ++Frame)
	{
		// Delivery comes before the step, so an event takes effect in the frame that starts at the
		// time given. The last frame of this loop starts at 29/60 = 0.483 s, still before 0.5.
		Script.DeliverDue(Driver, Frame / 60.0);
		Driver.Step(1.0f / 60.0f);
		ASSERT_FALSE(Player->IsInputKeyDown(EKeys::W)) << Frame;
	}
	// 30 / 60.0 is exactly 0.5, so an event is due when its time equals the frame's start. Both
	// events of that time arrive in this one call.
	Script.DeliverDue(Driver, 30 / 60.0);
	Driver.Step(1.0f / 60.0f);
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::W));
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::E));
	// Frames 31 and 32 start at 0.517 and 0.533 s, too early for the release. 33 / 60.0 and the
	// written 0.55 round to the same double, so frame 33 delivers it.
	for (int32 Frame = 31; Frame < 34; ++Frame)
	{
		Script.DeliverDue(Driver, Frame / 60.0);
		Driver.Step(1.0f / 60.0f);
	}
	EXPECT_FALSE(Player->IsInputKeyDown(EKeys::W)) << "released at 0.55 s, in the frame starting at 33/60 s";
	// Nothing in the script releases E, so the release of W must leave it down.
	EXPECT_TRUE(Player->IsInputKeyDown(EKeys::E));
	EXPECT_TRUE(Script.IsFinished());
}
