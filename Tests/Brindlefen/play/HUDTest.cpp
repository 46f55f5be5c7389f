// What the HUD draws, from the canvas's recorded draw calls.
#include "PlayTestGame.h"

#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "NativeRiverReach.h"
#include "QuillmoorPatch.h"
#include "QuillmoorWalker.h"
#include "ReachTestAccess.h"
#include "RecordingWorld.h"

namespace
{
	// Tests advance by single steps of this length, so each check sees exactly one drawn frame.
	constexpr float Frame = 1.0f / 60.0f;
	const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
	const FLinearColor StatusColor(0.55f, 0.95f, 1.0f, 1.0f);
	const TCHAR* const Title = TEXT("BRINDLEFEN | WASD  Mouse look  Space jump  Esc releases mouse");
	const TCHAR* const BasinHint = TEXT("Feeder bank: 2 clicks per tile. Outlet bank: 4 clicks per tile.");

	class FHUDTest : public FPlayTest
	{
	protected:
		// Holds the calls of the last frame only: two steps in a row leave five calls each time,
		// not ten.
		const TArray<FCanvasDrawCall>& DrawCalls() const { return Driver.GetCanvas()->GetDrawCalls(); }
	};

	// The coordinates are compared exactly, which works because whole and half units have no
	// rounding error.
	void ExpectLine(const FCanvasDrawCall& Call, FVector2D Start, FVector2D End)
	{
		EXPECT_EQ(Call.Kind, ECanvasDrawKind::Line);
		EXPECT_EQ(Call.Start, Start);
		EXPECT_EQ(Call.End, End);
		EXPECT_EQ(Call.Color, White);
		EXPECT_EQ(Call.Thickness, 1.0f);
	}

	void ExpectText(const FCanvasDrawCall& Call, const FString& Text, double Y, const FLinearColor& Color, float Scale)
	{
		EXPECT_EQ(Call.Kind, ECanvasDrawKind::Text);
		// FString's == ignores case, so the comparison asks for case explicitly.
		EXPECT_TRUE(Call.Text.Equals(Text, ESearchCase::CaseSensitive)) << *Call.Text;
		EXPECT_EQ(Call.Start, FVector2D(24.0, Y));
		EXPECT_EQ(Call.Color, Color);
		EXPECT_EQ(Call.Scale, Scale);
		EXPECT_EQ(Call.Font, GEngine->GetSmallFont());
		// Without this, a missing small font would pass the line above as null equal to null.
		EXPECT_NE(Call.Font, nullptr);
		EXPECT_FALSE(Call.bScalePosition);
	}

	void ExpectCrosshairAndTitle(const TArray<FCanvasDrawCall>& Calls, double CX, double CY)
	{
		// Guards the three indexes below. A failed ASSERT only leaves this helper, so callers that
		// read later calls check the count themselves first.
		ASSERT_GE(Calls.Num(), 3);
		ExpectLine(Calls[0], FVector2D(CX - 6.0, CY), FVector2D(CX + 6.0, CY));
		ExpectLine(Calls[1], FVector2D(CX, CY - 6.0), FVector2D(CX, CY + 6.0));
		ExpectText(Calls[2], Title, 22.0, White, 1.2f);
	}
}

TEST_F(FHUDTest, InTheDemoBasinDrawsTheCrosshairTitleHintAndStatus)
{
	// An ASSERT that fails inside StartIn ends only StartIn; this wrapper ends the test too,
	// before it uses a game that did not start.
	ASSERT_NO_FATAL_FAILURE(StartIn(AQuillmoorPatch::StaticClass()));
	Driver.Step(Frame);

	const TArray<FCanvasDrawCall>& Calls = DrawCalls();
	ASSERT_EQ(Calls.Num(), 5);
	// The default canvas is thus 1920 by 1080, with its centre at (960, 540).
	ExpectCrosshairAndTitle(Calls, 960.0, 540.0);
	ExpectText(Calls[3], BasinHint, 47.0, White, 1.1f);
	ExpectText(Calls[4], TEXT("Basin depth: 0 cm    Outlet drained: 0.00 m3"), 69.0, StatusColor, 1.15f);
}

TEST_F(FHUDTest, InARiverReachTheHintIsTheMapEditLine)
{
	// Without the climate its line is empty and not drawn.
	ASSERT_NO_FATAL_FAILURE(StartIn(AQuillmoorPatch::StaticClass()));
	ANativeRiverReach* Reach = Driver.GetWorld()->SpawnActor<ANativeRiverReach>();
	ASSERT_NE(Reach, nullptr);
	// The HUD takes its world from the walker, so swapping the pointer is enough to make it show
	// the reach.
	GetWalker()->Patch = Reach;
	Driver.Step(Frame);

	const TArray<FCanvasDrawCall>& Calls = DrawCalls();
	ASSERT_EQ(Calls.Num(), 5);
	ExpectCrosshairAndTitle(Calls, 960.0, 540.0);
	ExpectText(Calls[3], TEXT("MAP EDIT | Left-click dig; right-click fill. River water follows the ground."), 47.0, White, 1.1f);
	// Read after the step, with no tick in between, so it is the text of the frame just drawn.
	ExpectText(Calls[4], Reach->GetStatusText(), 69.0, StatusColor, 1.15f);
}

TEST_F(FHUDTest, WithTheClimateAReachAddsItsClimateLine)
{
	ASSERT_NO_FATAL_FAILURE(StartIn(AQuillmoorPatch::StaticClass()));
	ANativeRiverReach* Reach = Driver.GetWorld()->SpawnActor<ANativeRiverReach>();
	ASSERT_NE(Reach, nullptr);
	GetWalker()->Patch = Reach;
	// This reach was only spawned, so the test supplies the model itself: 1008 by 1008 cells of
	// 0.75 m. The reach's pointer owns it from here on.
	FReachTestAccess::WorldModel(*Reach).Reset(new FPatchModel(1008, 1008, 0.75, true));
	FReachTestAccess::bClimateOn(*Reach) = true;
	Driver.Step(Frame);

	const TArray<FCanvasDrawCall>& Calls = DrawCalls();
	// One call more than without the climate; the climate line comes last and leaves the others
	// where they were.
	ASSERT_EQ(Calls.Num(), 6);
	ExpectText(Calls[4], Reach->GetStatusText(), 69.0, StatusColor, 1.15f);
	// The walker stands in the valley, so its cell's soil follows the clock.
	const FString Climate = Reach->BuildClimateLine();
	// Pins only the start of the line; the next check compares the whole of it with what was
	// drawn.
	EXPECT_TRUE(Climate.StartsWith(TEXT("Day 1  09:00 | Air 25 C | Moon: Waxing gibbous | Local soil 0% wet")))
		<< *Climate;
	ExpectText(Calls[5], Climate, 92.0, FLinearColor(0.86f, 0.88f, 0.66f, 1.0f), 1.0f);
}

TEST_F(FHUDTest, TheCrosshairSitsAtTheCanvasCentre)
{
	ASSERT_NO_FATAL_FAILURE(StartIn(AQuillmoorPatch::StaticClass()));
	// The odd height shows that the centre is not rounded: 721 / 2 = 360.5.
	Driver.SetCanvasSize(1280, 721);
	Driver.Step(Frame);

	ExpectCrosshairAndTitle(DrawCalls(), 640.0, 360.5);
}

TEST_F(FHUDTest, TheStatusLineIsAskedForEveryFrameAndDrawnAlsoWhenEmpty)
{
	ASSERT_NO_FATAL_FAILURE(StartIn(ARecordingWorld::StaticClass()));
	ARecordingWorld* World = GetRecorder();
	// Starting the game may already have asked for the status, so the test counts from here.
	const int32 Asked = World->StatusCalls;

	World->StatusText = TEXT("first");
	Driver.Step(Frame);
	ASSERT_EQ(DrawCalls().Num(), 5);
	ExpectText(DrawCalls()[4], TEXT("first"), 69.0, StatusColor, 1.15f);

	// An empty status still makes a draw call, so the count stays at five, unlike an empty climate
	// line, which is left out.
	World->StatusText = TEXT("");
	Driver.Step(Frame);
	ASSERT_EQ(DrawCalls().Num(), 5);
	ExpectText(DrawCalls()[4], TEXT(""), 69.0, StatusColor, 1.15f);
	EXPECT_EQ(World->StatusCalls, Asked + 2);
}

TEST_F(FHUDTest, WithoutAWorldOnlyTheCrosshairAndTheTitleShow)
{
	// No world: nobody gets a pawn.
	ABasinTestMode::WorldClass = nullptr;
	FString Error;
	// The world class is cleared before the game starts, because the walker is created during the
	// start.
	ASSERT_TRUE(Driver.StartGame(ABasinTestMode::StaticClass(), &Error)) << *Error;
	ASSERT_EQ(GetWalker(), nullptr);
	Driver.Step(Frame);

	ASSERT_EQ(DrawCalls().Num(), 3);
	ExpectCrosshairAndTitle(DrawCalls(), 960.0, 540.0);
}

TEST_F(FHUDTest, AWalkerWithoutAWorldShowsOnlyTheCrosshairAndTheTitle)
{
	ASSERT_NO_FATAL_FAILURE(StartIn(ARecordingWorld::StaticClass()));
	// The recorder itself stays in the world, so its counter can show that the HUD no longer asks
	// it.
	GetWalker()->Patch = nullptr;
	const int32 Asked = GetRecorder()->StatusCalls;
	Driver.Step(Frame);

	ASSERT_EQ(DrawCalls().Num(), 3);
	ExpectCrosshairAndTitle(DrawCalls(), 960.0, 540.0);
	EXPECT_EQ(GetRecorder()->StatusCalls, Asked);
}
