// Key events reach the possessed pawn's bindings in arrival order, each event's
// bindings in binding order; axis bindings run every frame after the events;
// look input turns the control rotation, the pawn and its camera.
#include "GameFrameworkTestActors.h"

#include <string>
#include <vector>

namespace
{
	// Logs every binding it fires and the key state it sees when it ticks.
	class ARecordingPawn : public APawn
	{
		UCLASS_BODY(ARecordingPawn, APawn)

	public:
		ARecordingPawn()
		{
			RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
			Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("View"));
			Camera->SetupAttachment(RootComponent);
			Camera->bUsePawnControlRotation = true;
		}

		// The order of these bindings matters to the expected logs. MouseX is bound first to show
		// that axes still wait for the key events, and A's two pressed bindings stand apart, with
		// B's press and A's release between them, to show that one event runs all its own bindings
		// in order.
		void SetupPlayerInputComponent(UInputComponent* Input) override
		{
			Input->BindAxisKey(EKeys::MouseX, this, &ARecordingPawn::OnMouseX);
			Input->BindKey(EKeys::A, IE_Pressed, this, &ARecordingPawn::OnAPressed);
			Input->BindKey(EKeys::B, IE_Pressed, this, &ARecordingPawn::OnBPressed);
			Input->BindKey(EKeys::A, IE_Released, this, &ARecordingPawn::OnAReleased);
			Input->BindKey(EKeys::A, IE_Pressed, this, &ARecordingPawn::OnAPressedAgain);
			Input->BindAxisKey(EKeys::MouseY, this, &ARecordingPawn::OnMouseY);
		}

		void Tick(float DeltaSeconds) override
		{
			const APlayerController* Player = GetController<APlayerController>();
			// Needs a player controller, which the fixture's StartGame provides before the first
			// step. The state read here is the one left after all of the frame's events.
			Log.push_back(std::string("tick A ") + (Player->IsInputKeyDown(EKeys::A) ? "down" : "up"));
			APawn::Tick(DeltaSeconds);
		}

		void OnMouseX(float Value)
		{
			Log.push_back("MouseX " + std::to_string(static_cast<int>(Value)));
			AddControllerYawInput(Value);
		}
		// Writes no log line, so the expected logs name only MouseX although this axis is bound
		// too. The sign is turned so that a positive mouse Y raises the pitch.
		void OnMouseY(float Value) { AddControllerPitchInput(-Value); }
		void OnAPressed()
		{
			// Reads the key while its event is being handled: A is down here even when a release
			// later in the same frame has it up by the tick.
			const APlayerController* Player = GetController<APlayerController>();
			Log.push_back(std::string("A pressed, A ") + (Player->IsInputKeyDown(EKeys::A) ? "down" : "up"));
		}
		void OnAPressedAgain() { Log.push_back("A pressed again"); }
		void OnAReleased() { Log.push_back("A released"); }
		void OnBPressed() { Log.push_back("B pressed"); }

		TObjectPtr<UCameraComponent> Camera;
		std::vector<std::string> Log;
	};

	class ARecordingPawnMode : public AGameModeBase
	{
		UCLASS_BODY(ARecordingPawnMode, AGameModeBase)

	public:
		ARecordingPawnMode() { DefaultPawnClass = ARecordingPawn::StaticClass(); }
	};

	class InputBindingTest : public ::testing::Test
	{
	protected:
		// A fatal failure here keeps the test body from running, so the tests can use Pawn without
		// checking it.
		void SetUp() override
		{
			ASSERT_TRUE(Driver.StartGame(ARecordingPawnMode::StaticClass()));
			Pawn = Driver.GetPlayerController()->GetPawn<ARecordingPawn>();
			ASSERT_NE(Pawn, nullptr);
		}

		// Clearing first limits the result to this one step, and returning a copy keeps it
		// unchanged by later steps.
		std::vector<std::string> StepAndTakeLog()
		{
			Pawn->Log.clear();
			Driver.Step(1.0f / 60.0f);
			return Pawn->Log;
		}

		FFrameDriver Driver;
		ARecordingPawn* Pawn = nullptr;
	};
}

TEST_F(InputBindingTest, EventsInArrivalOrderThenAxesThenTicks)
{
	Driver.Press(EKeys::B);
	Driver.Press(EKeys::A);
	Driver.Release(EKeys::A);
	// B comes before A although A was bound first: arrival decides between events, and binding
	// order only within one event. The release is handled before the tick, hence "up" at the end.
	const std::vector<std::string> Expected = {
		"B pressed", "A pressed, A down", "A pressed again", "A released", "MouseX 0", "tick A up"};
	EXPECT_EQ(StepAndTakeLog(), Expected);
}

TEST_F(InputBindingTest, AxesRunEveryFrameWithThatFramesMotion)
{
	EXPECT_EQ(StepAndTakeLog(), (std::vector<std::string>{"MouseX 0", "tick A up"}));
	Driver.MouseMove(3.0f, 0.0f);
	Driver.MouseMove(4.0f, 0.0f);
	// The two moves of one frame are summed, 3 + 4 = 7, into a single axis call. The next step
	// reads 0, so motion is not carried over.
	EXPECT_EQ(StepAndTakeLog(), (std::vector<std::string>{"MouseX 7", "tick A up"}));
	EXPECT_EQ(StepAndTakeLog(), (std::vector<std::string>{"MouseX 0", "tick A up"}));
}

TEST_F(InputBindingTest, AHeldKeyStaysDownUntilReleasedAndAClickIsUpAtTheTick)
{
	Driver.Press(EKeys::A);
	// This step uses up the press and its log is dropped; the next one shows a held key staying
	// down without firing its pressed bindings again.
	StepAndTakeLog();
	EXPECT_EQ(StepAndTakeLog(), (std::vector<std::string>{"MouseX 0", "tick A down"}));
	Driver.Release(EKeys::A);
	EXPECT_EQ(StepAndTakeLog(), (std::vector<std::string>{"A released", "MouseX 0", "tick A up"}));

	// Press and release fall in the same frame, so both sets of bindings fire although the tick
	// never sees the key down.
	Driver.Click(EKeys::A);
	EXPECT_EQ(StepAndTakeLog(), (std::vector<std::string>{
		"A pressed, A down", "A pressed again", "A released", "MouseX 0", "tick A up"}));
}

TEST_F(InputBindingTest, KeysThatAreNotKeysAreRefused)
{
	EXPECT_FALSE(Driver.Press(FKey(TEXT("NoSuchKey"))));
	// MouseX is an axis, so it can be bound with BindAxisKey but not pressed.
	EXPECT_FALSE(Driver.Press(EKeys::MouseX));
	EXPECT_FALSE(Driver.MouseMove(NAN, 0.0f));
	// The refused calls leave no trace: no key line appears and the axis still reads 0, not NaN.
	EXPECT_EQ(StepAndTakeLog(), (std::vector<std::string>{"MouseX 0", "tick A up"}));
}

TEST_F(InputBindingTest, LookInputTurnsTheControlRotationThePawnAndItsCamera)
{
	APlayerController* Player = Driver.GetPlayerController();
	Driver.SetControlRotation(FRotator(0.0, 10.0, 0.0));
	// 2.5 degrees per unit; mouse up looks up.
	Driver.MouseMove(10.0f, 4.0f);
	Driver.Step(1.0f / 60.0f);
	// Yaw is 10 + 10 * 2.5 = 35 and pitch is 0 + 4 * 2.5 = 10.
	EXPECT_NEAR(Player->GetControlRotation().Yaw, 35.0, 1e-4);
	EXPECT_NEAR(Player->GetControlRotation().Pitch, 10.0, 1e-4);
	EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 35.0, 1e-4);
	// The pawn takes only the yaw and stays upright; the camera below follows pitch as well,
	// through bUsePawnControlRotation.
	EXPECT_NEAR(Pawn->GetActorRotation().Pitch, 0.0, 1e-4);
	EXPECT_TRUE(Pawn->Camera->GetForwardVector().Equals(FRotator(10.0, 35.0, 0.0).Vector(), 1e-5));

	// Pitch stops short of straight up and down; yaw wraps.
	Driver.MouseMove(80.0f, 1000.0f);
	Driver.Step(1.0f / 60.0f);
	// 10 + 1000 * 2.5 would be 2510 degrees, so the limit of 89.9 holds it. Yaw is 35 + 80 * 2.5 =
	// 235, which wraps to 235 - 360 = -125.
	EXPECT_NEAR(Player->GetControlRotation().Pitch, 89.9, 1e-4);
	EXPECT_NEAR(Player->GetControlRotation().Yaw, -125.0, 1e-4);
	Driver.MouseMove(0.0f, -2000.0f);
	Driver.Step(1.0f / 60.0f);
	EXPECT_NEAR(Player->GetControlRotation().Pitch, -89.9, 1e-4);
}

TEST_F(InputBindingTest, AMotionThatOverflowsTheTurnLeavesTheViewAsItWas)
{
	// 3e38 units of 2.5 degrees each are more than a float holds; the view
	// keeps its rotation instead of becoming NaN, and the next motion turns it.
	APlayerController* Player = Driver.GetPlayerController();
	Driver.SetControlRotation(FRotator(5.0, 10.0, 0.0));
	// Both signs are tried, since the product can overflow to either infinity. Pitch must stay at
	// 5 as well, although only the yaw motion overflows.
	for (const float Motion : {3.0e38f, -3.0e38f})
	{
		Driver.MouseMove(Motion, 0.0f);
		Driver.Step(1.0f / 60.0f);
		EXPECT_TRUE(Player->GetControlRotation().Equals(FRotator(5.0, 10.0, 0.0), 1e-9)) << Motion;
		EXPECT_TRUE(Pawn->Camera->GetForwardVector().Equals(FRotator(5.0, 10.0, 0.0).Vector(), 1e-5)) << Motion;
	}
	Driver.MouseMove(2.0f, 0.0f);
	Driver.Step(1.0f / 60.0f);
	// 10 + 2 * 2.5 = 15, counted from the yaw before the refused motions, so nothing of them was
	// kept.
	EXPECT_NEAR(Player->GetControlRotation().Yaw, 15.0, 1e-4);

	// Set directly, a rotation that is not finite or far beyond any turn is refused alike.
	for (const FRotator& Wrong : {FRotator(NAN, 0.0, 0.0), FRotator(0.0, INFINITY, 0.0), FRotator(0.0, 0.0, 1e300)})
	{
		// The bad value sits in pitch, yaw and roll in turn, and each time the whole rotation is
		// refused. The yaw of 15 comes from the last accepted motion.
		Driver.SetControlRotation(Wrong);
		EXPECT_TRUE(Player->GetControlRotation().Equals(FRotator(5.0, 15.0, 0.0), 1e-4));
	}
}

TEST_F(InputBindingTest, SetControlRotationAndLookAtTurnTheCameraAtOnce)
{
	Driver.SetControlRotation(FRotator(-30.0, 120.0, 0.0));
	// No step runs in between: the camera has to follow the control rotation without waiting for a
	// tick.
	EXPECT_TRUE(Pawn->Camera->GetForwardVector().Equals(FRotator(-30.0, 120.0, 0.0).Vector(), 1e-5));

	const FVector Eye = Pawn->Camera->GetComponentLocation();
	// The level distance is sqrt(100 * 100 + 100 * 100) = 141.42, equal to the drop, so the yaw is
	// 45 and the pitch -45.
	ASSERT_TRUE(Driver.LookAt(Eye + FVector(100.0, 100.0, -141.4213562)));
	EXPECT_NEAR(Driver.GetPlayerController()->GetControlRotation().Yaw, 45.0, 1e-6);
	EXPECT_NEAR(Driver.GetPlayerController()->GetControlRotation().Pitch, -45.0, 1e-6);
	// A target at the eye itself gives no direction to turn to.
	EXPECT_FALSE(Driver.LookAt(Eye));
}
