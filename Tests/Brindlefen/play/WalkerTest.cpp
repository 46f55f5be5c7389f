// The walker against a world that records every interface call.
#include "PlayTestGame.h"

#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Components/InputComponent.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CommandLine.h"
#include "QuillmoorWalker.h"
#include "RecordingWorld.h"
#include "WalkerTestAccess.h"

namespace
{
	// Kept in single precision, because the exact height per frame expected by the Shift tests
	// depends on this rounding.
	constexpr float Frame = 1.0f / 60.0f;

	// Each test queues input on the driver, steps a frame and compares the calls that reached the
	// recorder. Taking the calls also empties the record, so every comparison covers just what
	// happened since the last one.
	class FWalkerTest : public FPlayTest
	{
	protected:
		// A fatal failure while starting ends the test here, before its body could use a walker
		// that does not exist.
		void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartIn(ARecordingWorld::StaticClass())); }

		UCameraComponent* GetCamera() const { return FWalkerTestAccess::Camera(*GetWalker()); }

		// The point where a view along Direction from Eye meets the recording
		// world's level ground.
		FVector GroundHit(const FVector& Eye, const FVector& Direction) const
		{
			// Solves Eye.Z + t * Direction.Z = GroundZ for t. From 100 cm above the ground with a
			// view 45 degrees down, t is -100 / -0.7071 = 141.4 cm. Direction must not be level,
			// or this divides by zero.
			const double GroundZ = GetPatch()->GetActorLocation().Z + ARecordingWorld::GroundHeightCm;
			return Eye + Direction * ((GroundZ - Eye.Z) / Direction.Z);
		}

		// Turns the controller, which the camera and the body's yaw follow. A yaw of -90 faces -y.
		// A failed assertion here leaves just this helper, and the calling test goes on.
		void Look(double Pitch, double Yaw) { ASSERT_TRUE(Driver.SetControlRotation(FRotator(Pitch, Yaw, 0.0))); }
	};
}

TEST_F(FWalkerTest, IsMadeAsAFirstPersonCharacter)
{
	AQuillmoorWalker* Walker = GetWalker();
	UCameraComponent* Camera = GetCamera();

	EXPECT_EQ(Camera->GetFName(), FName(TEXT("FirstPerson")));
	EXPECT_EQ(Camera->GetAttachParent(), Walker->GetRootComponent());
	EXPECT_EQ(Camera->GetRelativeLocation(), FVector(0.0, 0.0, 64.0));
	// The camera takes pitch and yaw from the controller, while the body takes just the yaw on the
	// next line and so stays upright when the player looks down.
	EXPECT_TRUE(Camera->bUsePawnControlRotation);
	EXPECT_TRUE(Walker->bUseControllerRotationYaw);
	EXPECT_EQ(Walker->GetCharacterMovement()->MaxWalkSpeed, 420.0f);
	EXPECT_EQ(Walker->GetCharacterMovement()->MaxStepHeight, 38.0f);
	// Under the usual gravity of 980 cm/s² this lifts the walker about 440² / (2 * 980) = 99 cm.
	EXPECT_EQ(Walker->GetCharacterMovement()->JumpZVelocity, 440.0f);
	EXPECT_TRUE(Walker->PrimaryActorTick.bCanEverTick);
	EXPECT_EQ(Walker->Patch.Get(), GetPatch());
}

// The order is part of what is checked, so Five standing before Four in the table is deliberate,
// and a binding inserted in the middle shifts every index after it.
TEST_F(FWalkerTest, BindsThreeAxesAndThirteenKeysInOrder)
{
	const UInputComponent* Input = GetWalker()->InputComponent;
	ASSERT_NE(Input, nullptr);

	const FKey Axes[] = {EKeys::MouseX, EKeys::MouseY, EKeys::MouseWheelAxis};
	// Fatal, because the loop below indexes the bindings and must not run past a shorter array.
	ASSERT_EQ(Input->AxisKeyBindings.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Input->AxisKeyBindings[Index].AxisKey, Axes[Index]) << Index;
	}
	const struct
	{
		FKey Key;
		EInputEvent Event;
	} Keys[] = {
		{EKeys::SpaceBar, IE_Pressed}, {EKeys::SpaceBar, IE_Released}, {EKeys::LeftMouseButton, IE_Pressed},
		{EKeys::RightMouseButton, IE_Pressed}, {EKeys::LeftMouseButton, IE_Released}, {EKeys::Escape, IE_Pressed},
		{EKeys::H, IE_Pressed}, {EKeys::E, IE_Pressed}, {EKeys::One, IE_Pressed}, {EKeys::Two, IE_Pressed},
		{EKeys::Three, IE_Pressed}, {EKeys::Five, IE_Pressed}, {EKeys::Four, IE_Pressed},
	};
	// The count, the loop bound and the table's length have to change together when a key is
	// added.
	ASSERT_EQ(Input->KeyBindings.Num(), 13);
	for (int32 Index = 0; Index < 13; ++Index)
	{
		EXPECT_EQ(Input->KeyBindings[Index].Chord.Key, Keys[Index].Key) << Index;
		EXPECT_EQ(Input->KeyBindings[Index].KeyEvent, Keys[Index].Event) << Index;
	}
}

// Follows the left button through up, pressed, held and up again, with one tick for each state.
TEST_F(FWalkerTest, EveryTickTellsTheToolReleaseOrHoldThenAim)
{
	Look(-30.0, -90.0);

	Driver.Step(Frame);
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Release) AimTool(Aim)"));

	ASSERT_TRUE(Driver.Press(EKeys::LeftMouseButton));
	Driver.Step(Frame);
	// The key's own handler runs before the tick's part: the click is offered to the tool, the
	// refused click is traced to the ground, the world is asked whether it owns what was hit, and
	// then it digs. The tick then finds the button still down and says Hold.
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Click) OwnsComponent DigAt AimTool(Hold) AimTool(Aim)"));
	Driver.Step(Frame);
	// Holding the button repeats Hold but neither the click nor the dig, so one press makes one
	// edit.
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Hold) AimTool(Aim)"));

	ASSERT_TRUE(Driver.Release(EKeys::LeftMouseButton));
	Driver.Step(Frame);
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Release) AimTool(Aim)"));
}

TEST_F(FWalkerTest, AimCarriesTheCameraLocationAndItsUnitViewDirection)
{
	Look(-20.0, 30.0);
	Driver.Step(Frame);

	const TArray<FWorldCall> Calls = GetRecorder()->TakeCalls();
	// With no button down a tick makes two calls, Release and Aim, and both must carry the view.
	ASSERT_EQ(Calls.Num(), 2);
	const FVector Eye = GetCamera()->GetComponentLocation();
	// The unit vector of the view, about (0.814, 0.470, -0.342), worked out from the angles and
	// not read back from the camera.
	const FVector Direction = FRotator(-20.0, 30.0, 0.0).Vector();
	for (const FWorldCall& Call : Calls)
	{
		EXPECT_NEAR((Call.Eye - Eye).Size(), 0.0, 1e-6);
		EXPECT_NEAR((Call.Direction - Direction).Size(), 0.0, 1e-9);
		EXPECT_NEAR(Call.Direction.Size(), 1.0, 1e-12);
	}
	// The camera sits 64 cm above the capsule's centre.
	EXPECT_NEAR((Eye - (GetWalker()->GetActorLocation() + FVector(0.0, 0.0, 64.0))).Size(), 0.0, 1e-6);
}

// The extra 0.1 cm along the view puts the edit point just inside the ground instead of on its
// surface.
TEST_F(FWalkerTest, AClickDigsAMillimetreBeyondTheGroundHit)
{
	struct FClickCase
	{
		FKey Button;
		const TCHAR* Mode;
		const TCHAR* Edit;
	};
	const FClickCase Cases[] = {
		{EKeys::LeftMouseButton, TEXT("AimTool(Click)"), TEXT("DigAt")},
		{EKeys::RightMouseButton, TEXT("AimTool(RightClick)"), TEXT("FillAt")},
	};
	Look(-45.0, -90.0);
	for (const FClickCase& Case : Cases)
	{
		// Press and release arrive in the same frame, so the tick already sees the button up and
		// tells Release, not Hold.
		ASSERT_TRUE(Driver.Click(Case.Button));
		Driver.Step(Frame);

		const TArray<FWorldCall> Calls = GetRecorder()->TakeCalls();
		// Fatal, because the checks below pick the calls by position: 0 is the click with its eye
		// and direction, 1 the ownership question, 2 the edit with its point.
		ASSERT_EQ(ARecordingWorld::Describe(Calls),
			FString::Printf(TEXT("%s OwnsComponent %s AimTool(Release) AimTool(Aim)"), Case.Mode, Case.Edit));
		EXPECT_EQ(Calls[1].Component, GetRecorder()->GetGround());
		const FVector Hit = GroundHit(Calls[0].Eye, Calls[0].Direction);
		EXPECT_NEAR((Calls[2].Point - (Hit + Calls[0].Direction * 0.1)).Size(), 0.0, 1e-6);
	}
}

// When AimTool reports the click as taken, the walker stops there: the ground is neither traced
// nor edited.
TEST_F(FWalkerTest, AClickTheToolTakesNeitherDigsNorFills)
{
	GetRecorder()->bAimTakes = true;
	Look(-45.0, -90.0);

	// Both clicks are handled in one frame, in the order given, followed by a single Release and
	// Aim for the tick.
	ASSERT_TRUE(Driver.Click(EKeys::LeftMouseButton));
	ASSERT_TRUE(Driver.Click(EKeys::RightMouseButton));
	Driver.Step(Frame);

	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Click) AimTool(RightClick) AimTool(Release) AimTool(Aim)"));
}

TEST_F(FWalkerTest, NothingWithin6mOrGroundOfAnotherOwnerIsNotDug)
{
	// Almost level, the view meets the ground 17 m away.
	Look(-5.0, -90.0);
	ASSERT_TRUE(Driver.Click(EKeys::LeftMouseButton));
	Driver.Step(Frame);
	// No OwnsComponent here: the trace found nothing within reach, so there was no component to
	// ask about.
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Click) AimTool(Release) AimTool(Aim)"));

	// A crate in the view, 2 m ahead.
	AActor* Crate = Driver.GetWorld()->SpawnActor<AActor>();
	UBoxComponent* Box = NewObject<UBoxComponent>(Crate);
	Crate->SetRootComponent(Box);
	// Straight ahead for a yaw of -90 and at eye height. With a half depth of 20 cm the near face
	// is 180 cm away, well within the 6 m.
	Box->SetWorldLocation(GetCamera()->GetComponentLocation() + FVector(0.0, -200.0, 0.0));
	Box->SetBoxExtent(FVector(50.0, 20.0, 50.0));
	Box->SetCollisionProfileName(TEXT("BlockAll"));
	// A component takes part in traces once it is registered, so its place, size and profile are
	// set before.
	Box->RegisterComponent();
	Look(0.0, -90.0);
	ASSERT_TRUE(Driver.Click(EKeys::LeftMouseButton));
	Driver.Step(Frame);
	const TArray<FWorldCall> Calls = GetRecorder()->TakeCalls();
	// The crate is hit and asked about, but the world does not own it, so no DigAt follows.
	EXPECT_EQ(ARecordingWorld::Describe(Calls), TEXT("AimTool(Click) OwnsComponent AimTool(Release) AimTool(Aim)"));
	ASSERT_EQ(Calls.Num(), 4);
	EXPECT_EQ(Calls[1].Component, Box);
}

TEST_F(FWalkerTest, EscapeReleasesTheMouseAndALeftClickRecapturesIt)
{
	APlayerController* Controller = GetController();
	UGameViewportClient* Viewport = Driver.GetGameViewport();
	Look(-45.0, -90.0);

	ASSERT_TRUE(Driver.Click(EKeys::Escape));
	Driver.Step(Frame);
	// This Release comes from the Escape key itself. The tick adds nothing while the mouse is
	// released, not even an Aim.
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Release)"));
	EXPECT_TRUE(Controller->bShowMouseCursor);
	EXPECT_EQ(Viewport->GetMouseCaptureMode(), EMouseCaptureMode::NoCapture);
	EXPECT_EQ(Viewport->GetMouseLockMode(), EMouseLockMode::DoNotLock);
	EXPECT_FALSE(Viewport->HideCursorDuringCapture());

	// Released: no look, wheel, right click, E, aim or walking.
	const FVector Standing = GetWalker()->GetActorLocation();
	// Taken before the input below, to show that neither the mouse movement nor W has had an
	// effect.
	const FRotator View = Controller->GetControlRotation();
	ASSERT_TRUE(Driver.MouseMove(10.0f, 4.0f));
	ASSERT_TRUE(Driver.Wheel(1.0f));
	ASSERT_TRUE(Driver.Click(EKeys::RightMouseButton));
	ASSERT_TRUE(Driver.Click(EKeys::E));
	ASSERT_TRUE(Driver.Press(EKeys::W));
	// Ten frames with W held give walking time to show if it were still let through.
	for (int32 Step = 0; Step < 10; ++Step)
	{
		Driver.Step(Frame);
	}
	ASSERT_TRUE(Driver.Release(EKeys::W));
	Driver.Step(Frame);
	EXPECT_EQ(TakeCalls(), TEXT(""));
	EXPECT_EQ(Controller->GetControlRotation(), View);
	// Height is left out; standing still is judged by X and Y.
	EXPECT_NEAR(GetWalker()->GetActorLocation().X, Standing.X, 1e-6);
	EXPECT_NEAR(GetWalker()->GetActorLocation().Y, Standing.Y, 1e-6);

	// The tool keys and H still act.
	ASSERT_TRUE(Driver.Click(EKeys::Two));
	ASSERT_TRUE(Driver.Click(EKeys::H));
	Driver.Step(Frame);
	EXPECT_EQ(TakeCalls(), TEXT("SelectTool(1) ToggleHeightLock"));

	// The recapturing click is no tool click, and while it is held the tool is
	// told Release; right clicks wait for its release.
	ASSERT_TRUE(Driver.Press(EKeys::LeftMouseButton));
	Driver.Step(Frame);
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Release) AimTool(Aim)"));
	EXPECT_FALSE(Controller->bShowMouseCursor);
	// Captured again with the capturing click passed on, not consumed.
	EXPECT_EQ(Viewport->GetMouseCaptureMode(), EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown);
	// The walker remembers that the button now down is the recapturing one, and until it goes up
	// neither a Hold nor a right click reaches the tool.
	EXPECT_TRUE(FWalkerTestAccess::IsSwallowingClick(*GetWalker()));
	ASSERT_TRUE(Driver.Click(EKeys::RightMouseButton));
	Driver.Step(Frame);
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Release) AimTool(Aim)"));

	ASSERT_TRUE(Driver.Release(EKeys::LeftMouseButton));
	Driver.Step(Frame);
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Release) AimTool(Aim)"));
	// Letting go of the button ends the swallowing, without which the next press would not dig.
	EXPECT_FALSE(FWalkerTestAccess::IsSwallowingClick(*GetWalker()));

	// Captured again: the next click is a tool click.
	ASSERT_TRUE(Driver.Press(EKeys::LeftMouseButton));
	Driver.Step(Frame);
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Click) OwnsComponent DigAt AimTool(Hold) AimTool(Aim)"));
}

// Escape does not toggle. A second press sends its own Release and leaves the mouse free.
TEST_F(FWalkerTest, EscapeTwiceSendsReleaseTwiceAndStaysReleased)
{
	ASSERT_TRUE(Driver.Click(EKeys::Escape));
	Driver.Step(Frame);
	ASSERT_TRUE(Driver.Click(EKeys::Escape));
	Driver.Step(Frame);

	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Release) AimTool(Release)"));
	EXPECT_TRUE(FWalkerTestAccess::IsMouseReleased(*GetWalker()));
	EXPECT_TRUE(GetController()->bShowMouseCursor);
}

// Escape has to clear the swallowing state too, or the walker would be released and still waiting
// for a button.
TEST_F(FWalkerTest, EscapeWhileRecapturingReleasesAgain)
{
	ASSERT_TRUE(Driver.Click(EKeys::Escape));
	// Queued behind Escape in the same frame, so the press finds the mouse already released and
	// recaptures it.
	ASSERT_TRUE(Driver.Press(EKeys::LeftMouseButton));
	Driver.Step(Frame);
	ASSERT_TRUE(Driver.Click(EKeys::Escape));
	Driver.Step(Frame);
	EXPECT_FALSE(FWalkerTestAccess::IsSwallowingClick(*GetWalker()));
	EXPECT_TRUE(FWalkerTestAccess::IsMouseReleased(*GetWalker()));
	// Empties the record, so that the check below sees just the calls made after the button goes
	// up.
	TakeCalls();

	// Letting go of the button pressed before changes nothing while released.
	ASSERT_TRUE(Driver.Release(EKeys::LeftMouseButton));
	Driver.Step(Frame);
	EXPECT_EQ(TakeCalls(), TEXT(""));
}

namespace
{
	struct FShiftCase
	{
		// Becomes part of the test's name, so it has to be unique and made of letters, digits or
		// underscores.
		const char* Name;
		// What the recorder answers to AdjustTool; true keeps W or S from walking.
		bool bToolTakes;
		// Pointers: the keys are not made yet while these tables are.
		const FKey* Walk;
		bool bStrafe;
		// Expected travel over the frames along the heading (-y) and to its right (+x).
		bool bForward;
		bool bBack;
		bool bRight;
		// Expected in every frame's call, taken or refused: positive for W, negative for S.
		double HeightDeltaCm;
	};

	// A frame of 1/60 s at 75 cm/s, in single precision: the float nearest 1/60
	// (0.01666666753590107) times 75, rounded to a float. Worked in double it
	// would be 1.2500000651925802.
	constexpr double FrameHeightCm = 1.2500001192092896;

	// A taken key stops movement along the heading but leaves strafing alone, as the case with D
	// shows. A refused key raises the same request and then walks as usual.
	const FShiftCase ShiftCases[] = {
		{"ToolTakesShiftW", true, &EKeys::W, false, false, false, false, FrameHeightCm},
		{"ToolTakesShiftWWhileStrafing", true, &EKeys::W, true, false, false, true, FrameHeightCm},
		{"ToolTakesShiftS", true, &EKeys::S, false, false, false, false, -FrameHeightCm},
		{"ToolRefusesShiftW", false, &EKeys::W, false, true, false, false, FrameHeightCm},
		{"ToolRefusesShiftS", false, &EKeys::S, false, false, true, false, -FrameHeightCm},
	};

	class FShiftTest : public FWalkerTest, public ::testing::WithParamInterface<FShiftCase>
	{
	};
}

TEST_P(FShiftTest, ShiftWithWOrSGoesToTheToolFirst)
{
	const FShiftCase& Case = GetParam();
	GetRecorder()->bAdjustTakes = Case.bToolTakes;
	Look(0.0, -90.0);
	const FVector Start = GetWalker()->GetActorLocation();

	ASSERT_TRUE(Driver.Press(EKeys::LeftShift));
	ASSERT_TRUE(Driver.Press(*Case.Walk));
	if (Case.bStrafe)
	{
		ASSERT_TRUE(Driver.Press(EKeys::D));
	}
	// Half a second, in which the walker covers at most 420 * 0.5 = 210 cm. The limit of 50 cm
	// below leaves room for speeding up.
	for (int32 Step = 0; Step < 30; ++Step)
	{
		Driver.Step(Frame);
	}

	const TArray<FWorldCall> Calls = GetRecorder()->TakeCalls();
	int32 Adjusts = 0;
	for (const FWorldCall& Call : Calls)
	{
		if (Call.Name == TEXT("AdjustTool"))
		{
			++Adjusts;
			EXPECT_EQ(Call.WheelSteps, 0.0);
			EXPECT_FALSE(Call.bFineSteps);
			// Compared exactly, which works because the expected constant was rounded the way the
			// walker's float product is.
			EXPECT_EQ(Call.HeightDeltaCm, Case.HeightDeltaCm);
		}
	}
	// One request per frame, for as long as the keys are held.
	EXPECT_EQ(Adjusts, 30);
	const FVector Moved = GetWalker()->GetActorLocation() - Start;
	// Heading -y: forward is -y and right is +x.
	EXPECT_EQ(Moved.Y < -50.0, Case.bForward) << Moved.Y;
	EXPECT_EQ(Moved.Y > 50.0, Case.bBack) << Moved.Y;
	EXPECT_EQ(Moved.X > 50.0, Case.bRight) << Moved.X;
	// The checks above would let a drift of up to 50 cm pass, so a walker that should not move
	// along its heading is held to a tight limit here.
	if (!Case.bForward && !Case.bBack)
	{
		EXPECT_NEAR(Moved.Y, 0.0, 1e-6);
	}
}

INSTANTIATE_TEST_SUITE_P(Keys, FShiftTest, ::testing::ValuesIn(ShiftCases),
	[](const ::testing::TestParamInfo<FShiftCase>& Info) { return std::string(Info.param.Name); });

// The long frame counts as 0.05 s, which gives 0.05 * 75 = 3.75 cm where the full 0.2 s would give
// 15 cm. The first frame shows that Shift alone already asks, with a height of 0.
TEST_F(FWalkerTest, ShiftAsksForAtMost005sOfHeightPerTick)
{
	ASSERT_TRUE(Driver.Press(EKeys::RightShift));
	Driver.Step(Frame);
	ASSERT_TRUE(Driver.Press(EKeys::W));
	Driver.Step(0.2f);

	EXPECT_EQ(TakeCalls(),
		TEXT("AimTool(Release) AimTool(Aim) AdjustTool(0, 0, 0) AimTool(Release) AimTool(Aim) AdjustTool(0, 0, 3.75)"));
}

// Wheel steps reach the tool with their sign and fraction, and either Ctrl key sets the fine flag.
// Without Shift the height stays 0.
TEST_F(FWalkerTest, TheWheelAdjustsTheToolAndCtrlMakesItFine)
{
	ASSERT_TRUE(Driver.Wheel(2.0f));
	Driver.Step(Frame);
	ASSERT_TRUE(Driver.Press(EKeys::LeftControl));
	ASSERT_TRUE(Driver.Wheel(-1.0f));
	Driver.Step(Frame);
	ASSERT_TRUE(Driver.Release(EKeys::LeftControl));
	ASSERT_TRUE(Driver.Press(EKeys::RightControl));
	ASSERT_TRUE(Driver.Wheel(0.5f));
	Driver.Step(Frame);
	// Too small to count.
	ASSERT_TRUE(Driver.Wheel(1e-8f));
	Driver.Step(Frame);

	FString Adjusts;
	for (const FWorldCall& Call : GetRecorder()->TakeCalls())
	{
		if (Call.Name == TEXT("AdjustTool"))
		{
			Adjusts += FString::Printf(TEXT("(%g, %d, %g) "), Call.WheelSteps, Call.bFineSteps ? 1 : 0, Call.HeightDeltaCm);
		}
	}
	// Three entries for four wheel events, since the last one made no call. Each entry ends in a
	// space, the last included.
	EXPECT_EQ(Adjusts, TEXT("(2, 0, 0) (-1, 1, 0) (0.5, 1, 0) "));
}

namespace
{
	struct FToolKeyCase
	{
		const char* Name;
		const TCHAR* CommandLine;
		const FKey* Key;
		// The calls made before the tick's own Release and Aim; empty when the key does nothing.
		const TCHAR* Calls;
	};

	// SelectTool's argument: DigFill 0, Wall 1, Sluice 2, Smooth 3, Level 4.
	const FToolKeyCase ToolKeyCases[] = {
		{"One", TEXT(""), &EKeys::One, TEXT("SelectTool(0)")},
		{"Two", TEXT(""), &EKeys::Two, TEXT("SelectTool(1)")},
		{"ThreeIsTheSluice", TEXT(""), &EKeys::Three, TEXT("SelectTool(2)")},
		{"Four", TEXT(""), &EKeys::Four, TEXT("SelectTool(3)")},
		{"FiveDoesNothing", TEXT(""), &EKeys::Five, TEXT("")},
		{"ThreeIsTheLevelWithGrading", TEXT("-BasinGradeBrush"), &EKeys::Three, TEXT("SelectTool(4)")},
		{"FiveIsTheSluiceWithGrading", TEXT("-Game -basingradebrush"), &EKeys::Five, TEXT("SelectTool(2)")},
		{"ALongerSwitchIsNotGrading", TEXT("-BasinGradeBrushes"), &EKeys::Five, TEXT("")},
		{"H", TEXT(""), &EKeys::H, TEXT("ToggleHeightLock")},
	};

	// Runs once for each row of the table, in a newly started game.
	class FToolKeyTest : public FWalkerTest, public ::testing::WithParamInterface<FToolKeyCase>
	{
	};
}

TEST_P(FToolKeyTest, SelectsTheToolOfTheKey)
{
	// Set after the game has started, which is early enough because the walker reads the switch
	// when the key is pressed. An empty string turns grading off.
	FCommandLine::Set(GetParam().CommandLine);
	ASSERT_TRUE(Driver.Click(*GetParam().Key));
	Driver.Step(Frame);

	const FString Tick = TEXT("AimTool(Release) AimTool(Aim)");
	const FString Calls = TakeCalls();
	// Fatal, because the next line cuts this ending off by its length alone.
	ASSERT_TRUE(Calls.EndsWith(Tick)) << *Calls;
	// What is left still has the space that separated it from the ending, hence the trim.
	EXPECT_EQ(Calls.LeftChop(Tick.Len()).TrimEnd(), GetParam().Calls);
}

INSTANTIATE_TEST_SUITE_P(Keys, FToolKeyTest, ::testing::ValuesIn(ToolKeyCases),
	[](const ::testing::TestParamInfo<FToolKeyCase>& Info) { return std::string(Info.param.Name); });

// The same walker gives Three two meanings in one game, so the switch must not be remembered from
// the start or from an earlier press.
TEST_F(FWalkerTest, TheGradingSwitchIsLookedUpOnEveryPress)
{
	ASSERT_TRUE(Driver.Click(EKeys::Three));
	Driver.Step(Frame);
	FCommandLine::Set(TEXT("-BasinGradeBrush"));
	ASSERT_TRUE(Driver.Click(EKeys::Three));
	Driver.Step(Frame);

	EXPECT_EQ(TakeCalls(),
		TEXT("SelectTool(2) AimTool(Release) AimTool(Aim) SelectTool(4) AimTool(Release) AimTool(Aim)"));
}

TEST_F(FWalkerTest, EOffersTheKeyToTheToolThenUsesWhatIsNearby)
{
	ASSERT_TRUE(Driver.Click(EKeys::E));
	Driver.Step(Frame);
	// The tool refused the key, so the walker falls back to UseNearby. Once the tool takes it, as
	// below, the fallback is left out.
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Use) UseNearby AimTool(Release) AimTool(Aim)"));

	GetRecorder()->bAimTakes = true;
	ASSERT_TRUE(Driver.Click(EKeys::E));
	Driver.Step(Frame);
	EXPECT_EQ(TakeCalls(), TEXT("AimTool(Use) AimTool(Release) AimTool(Aim)"));
}

// Patch may be null. The tool keys, the wheel and Shift then do nothing, and W walks even with
// Shift held because no tool can claim it.
TEST_F(FWalkerTest, WithoutAWorldTheWalkerStillWalksLooksAndJumps)
{
	AQuillmoorWalker* Walker = GetWalker();
	Walker->Patch = nullptr;
	Look(-45.0, -90.0);
	const FVector Start = Walker->GetActorLocation();

	for (const FKey& Key : {EKeys::LeftMouseButton, EKeys::RightMouseButton, EKeys::E, EKeys::H, EKeys::One, EKeys::Two,
			 EKeys::Three, EKeys::Four, EKeys::Five})
	{
		ASSERT_TRUE(Driver.Click(Key));
	}
	ASSERT_TRUE(Driver.Wheel(3.0f));
	ASSERT_TRUE(Driver.MouseMove(4.0f, 0.0f));
	ASSERT_TRUE(Driver.Click(EKeys::SpaceBar));
	ASSERT_TRUE(Driver.Press(EKeys::LeftShift));
	ASSERT_TRUE(Driver.Press(EKeys::W));
	Driver.Step(Frame);
	// Measured after one frame, while the jump is still rising.
	const double Lifted = Walker->GetActorLocation().Z - Start.Z;
	for (int32 Step = 0; Step < 30; ++Step)
	{
		Driver.Step(Frame);
	}

	EXPECT_EQ(TakeCalls(), TEXT(""));
	EXPECT_GT(Lifted, 0.0);
	// Four units of mouse movement turn the view 10 degrees, from -90 to -80.
	EXPECT_NEAR(GetController()->GetControlRotation().Yaw, -80.0, 1e-4);
	// Walking along the turned heading, mostly -y.
	EXPECT_LT(Walker->GetActorLocation().Y - Start.Y, -50.0);
}
