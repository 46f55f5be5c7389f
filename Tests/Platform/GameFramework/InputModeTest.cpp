// Input modes set the viewport's mouse capture, lock and cursor hiding; a pawn
// that frees the mouse on Escape and takes it back on a click, as the game's
// walker does, moves the viewport and the cursor between those states.
#include "GameFrameworkTestActors.h"

#include "Engine/GameViewportClient.h"

namespace
{
	// Two key handlers switch the player between a free and a captured mouse, and the tests
	// compare four viewport settings after each switch. The handlers reach the player through the
	// pawn's controller and run while the driver steps, so that test clicks, steps and then
	// compares. The other test hands input modes straight to the controller and compares at once,
	// with no step between. Both put the expected settings into one struct and check it field by
	// field under a label.
	class AMouseFreeingPawn : public APawn
	{
		UCLASS_BODY(AMouseFreeingPawn, APawn)

	public:
		void SetupPlayerInputComponent(UInputComponent* Input) override
		{
			Input->BindKey(EKeys::Escape, IE_Pressed, this, &AMouseFreeingPawn::OnEscape);
			Input->BindKey(EKeys::LeftMouseButton, IE_Pressed, this, &AMouseFreeingPawn::OnClick);
		}

		void OnEscape()
		{
			APlayerController* Player = GetController<APlayerController>();
			// The cursor flag belongs to the controller and the mode objects do not carry it, so
			// both handlers set it themselves.
			Player->bShowMouseCursor = true;
			FInputModeGameAndUI Mode;
			Mode.SetWidgetToFocus(nullptr);
			Mode.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock);
			Mode.SetHideCursorDuringCapture(false);
			Player->SetInputMode(Mode);
			if (UGameViewportClient* Viewport = GetWorld()->GetGameViewport())
			{
				// This has to follow SetInputMode, which sets the capture to
				// CaptureDuringMouseDown for this mode. In the other order the mode would
				// overwrite NoCapture.
				Viewport->SetMouseCaptureMode(EMouseCaptureMode::NoCapture);
			}
		}

		void OnClick()
		{
			APlayerController* Player = GetController<APlayerController>();
			Player->bShowMouseCursor = false;
			FInputModeGameOnly Mode;
			// With false the viewport gets CapturePermanently_IncludingInitialMouseDown; a plain
			// game-only mode gives CapturePermanently.
			Mode.SetConsumeCaptureMouseDown(false);
			Player->SetInputMode(Mode);
		}
	};

	class AMouseFreeingMode : public AGameModeBase
	{
		UCLASS_BODY(AMouseFreeingMode, AGameModeBase)

	public:
		AMouseFreeingMode() { DefaultPawnClass = AMouseFreeingPawn::StaticClass(); }
	};

	// The expected values are brace lists in this field order. The last two fields are both bool,
	// so swapping them would still compile.
	struct FViewportState
	{
		EMouseCaptureMode Capture;
		EMouseLockMode Lock;
		bool bHideCursorDuringCapture;
		bool bIgnoreInput;
	};

	FViewportState StateOf(const UGameViewportClient& Viewport)
	{
		return {Viewport.GetMouseCaptureMode(), Viewport.GetMouseLockMode(), Viewport.HideCursorDuringCapture(),
			Viewport.IgnoreInput()};
	}

	void ExpectState(const UGameViewportClient& Viewport, const FViewportState& Expected, const char* What)
	{
		// The checks are not fatal, so one failing case reports each field that differs, with What
		// naming the case.
		const FViewportState Actual = StateOf(Viewport);
		EXPECT_EQ(Actual.Capture, Expected.Capture) << What;
		EXPECT_EQ(Actual.Lock, Expected.Lock) << What;
		EXPECT_EQ(Actual.bHideCursorDuringCapture, Expected.bHideCursorDuringCapture) << What;
		EXPECT_EQ(Actual.bIgnoreInput, Expected.bIgnoreInput) << What;
	}
}

TEST(InputModeTest, EachModeSetsTheViewport)
{
	FFrameDriver Driver;
	ASSERT_TRUE(Driver.StartGame(AGameModeBase::StaticClass()));
	APlayerController* Player = Driver.GetPlayerController();
	// A reference to the live viewport: it shows the new settings after each change and need not
	// be fetched again.
	const UGameViewportClient& Viewport = *Driver.GetGameViewport();

	struct FCase
	{
		const char* Name;
		// Held by reference because the cases have different derived types, and a copy into the
		// base would slice them. The mode objects are locals declared before the table, so they
		// outlive it.
		const FInputModeDataBase& Mode;
		FViewportState Expected;
	};
	const FInputModeGameOnly GameOnly;
	// The setters run on a temporary that ends with this statement, so the result is copied into a
	// named object.
	const FInputModeGameOnly GameOnlyWithClick = FInputModeGameOnly().SetConsumeCaptureMouseDown(false);
	const FInputModeGameAndUI GameAndUI =
		FInputModeGameAndUI().SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock).SetHideCursorDuringCapture(false);
	const FInputModeGameAndUI LockedGameAndUI =
		FInputModeGameAndUI().SetLockMouseToViewportBehavior(EMouseLockMode::LockAlways);
	const FInputModeUIOnly UIOnly;
	const FCase Cases[] = {
		{"game only", GameOnly, {EMouseCaptureMode::CapturePermanently, EMouseLockMode::LockOnCapture, true, false}},
		{"game only, click not consumed", GameOnlyWithClick,
			{EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown, EMouseLockMode::LockOnCapture, true, false}},
		{"game and UI", GameAndUI, {EMouseCaptureMode::CaptureDuringMouseDown, EMouseLockMode::DoNotLock, false, false}},
		{"game and UI, locked", LockedGameAndUI,
			{EMouseCaptureMode::CaptureDuringMouseDown, EMouseLockMode::LockAlways, true, false}},
		{"UI only", UIOnly, {EMouseCaptureMode::NoCapture, EMouseLockMode::DoNotLock, true, true}},
	};
	for (const FCase& Case : Cases)
	{
		// The modes go to the same player one after another, so settings of the last case must not
		// linger. "game and UI" turns cursor hiding off, for example, and the locked case after it
		// expects it on again.
		Player->SetInputMode(Case.Mode);
		ExpectState(Viewport, Case.Expected, Case.Name);
	}
}

TEST(InputModeTest, EscapeFreesTheMouseAndAClickTakesItBack)
{
	FFrameDriver Driver;
	ASSERT_TRUE(Driver.StartGame(AMouseFreeingMode::StaticClass()));
	APlayerController* Player = Driver.GetPlayerController();
	const UGameViewportClient& Viewport = *Driver.GetGameViewport();

	// Play starts with the mouse captured and the cursor hidden.
	EXPECT_FALSE(Player->bShowMouseCursor);
	ExpectState(Viewport, {EMouseCaptureMode::CapturePermanently, EMouseLockMode::LockOnCapture, true, false}, "start");

	// The click is only queued here; OnEscape runs in the step below.
	Driver.Click(EKeys::Escape);
	Driver.Step(1.0f / 60.0f);
	EXPECT_TRUE(Player->bShowMouseCursor);
	// The capture is NoCapture, where the table above has CaptureDuringMouseDown for the same
	// mode: the handler's own call on the viewport makes the difference.
	ExpectState(Viewport, {EMouseCaptureMode::NoCapture, EMouseLockMode::DoNotLock, false, false}, "after Escape");

	Driver.Click(EKeys::LeftMouseButton);
	Driver.Step(1.0f / 60.0f);
	EXPECT_FALSE(Player->bShowMouseCursor);
	ExpectState(Viewport,
		{EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown, EMouseLockMode::LockOnCapture, true, false},
		"after the click");
}
