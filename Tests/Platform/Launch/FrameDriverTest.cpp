// One frame of the driver, in order: the player's key events, its axes, its
// look input, the actors' ticks in spawn order (each actor's components right
// after it), then the HUD; game time and the platform clock advance apart.
#include "FrameDriver.h"

#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Records the steps of a driver frame as strings and compares them with the expected order,
	// then checks the clocks and the frame count. The small component, actor, pawn and HUD classes
	// each append to one log when the engine calls them, and AOrderMode makes the driver spawn
	// that pawn and HUD. The log is static and outlives a test, so it has to be cleared before the
	// frame being measured.
	std::vector<std::string>& FrameLog()
	{
		static std::vector<std::string> Log;
		return Log;
	}

	class UOrderComponent : public UActorComponent
	{
		UCLASS_BODY(UOrderComponent, UActorComponent)

	public:
		UOrderComponent() { PrimaryComponentTick.bCanEverTick = true; }
		void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override
		{
			UActorComponent::TickComponent(DeltaTime, TickType, ThisTickFunction);
			// The text depends on the owner, so a component that ticks under an actor other than a
			// pawn would show up as a wrong entry.
			FrameLog().push_back(Cast<APawn>(GetOwner()) ? "pawn movement" : "other component");
		}
	};

	class AOrderActor : public AActor
	{
		UCLASS_BODY(AOrderActor, AActor)

	public:
		AOrderActor() { PrimaryActorTick.bCanEverTick = true; }
		void Tick(float DeltaSeconds) override
		{
			FrameLog().push_back(std::string(*GetName()) + " tick");
			AActor::Tick(DeltaSeconds);
		}
	};

	class AOrderPawn : public APawn
	{
		UCLASS_BODY(AOrderPawn, APawn)

	public:
		AOrderPawn()
		{
			RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
			CreateDefaultSubobject<UOrderComponent>(TEXT("Movement"));
		}
		void SetupPlayerInputComponent(UInputComponent* Input) override
		{
			// Only the press is bound, so the release that ends a click adds no second entry.
			Input->BindKey(EKeys::E, IE_Pressed, this, &AOrderPawn::OnKey);
			Input->BindAxisKey(EKeys::MouseX, this, &AOrderPawn::OnMouseX);
		}
		void OnKey() { FrameLog().push_back("key"); }
		void OnMouseX(float Value)
		{
			FrameLog().push_back("axis");
			// The yaw is only handed in here; the pawn's tick later in the same frame reads the
			// control rotation and shows whether the look input was applied in between.
			AddControllerYawInput(Value);
		}
		void Tick(float DeltaSeconds) override
		{
			const int Yaw = static_cast<int>(GetControlRotation().Yaw);
			FrameLog().push_back("pawn tick, yaw " + std::to_string(Yaw));
			APawn::Tick(DeltaSeconds);
		}
	};

	class AOrderHUD : public AHUD
	{
		UCLASS_BODY(AOrderHUD, AHUD)

	public:
		void DrawHUD() override { FrameLog().push_back("hud"); }
	};

	class AOrderMode : public AGameModeBase
	{
		UCLASS_BODY(AOrderMode, AGameModeBase)

	public:
		AOrderMode()
		{
			DefaultPawnClass = AOrderPawn::StaticClass();
			HUDClass = AOrderHUD::StaticClass();
		}
	};
}

TEST(FrameDriverTest, AFrameRunsInputLookTicksAndTheHUDInOrder)
{
	FFrameDriver Driver;
	FActorSpawnParameters Parameters;
	Parameters.Name = TEXT("LevelActor");
	// Spawned before StartGame brings in the pawn, so spawn order puts this actor's tick ahead of
	// the pawn's.
	Driver.GetWorld()->SpawnActor<AOrderActor>(Parameters);
	ASSERT_TRUE(Driver.StartGame(AOrderMode::StaticClass()));

	Driver.Click(EKeys::E);
	Driver.MouseMove(10.0f, 0.0f);
	// Drops whatever was logged while the game started, so the comparison covers this one step
	// only.
	FrameLog().clear();
	Driver.Step(1.0f / 60.0f);
	const std::vector<std::string> Expected = {
		"key", "axis", "LevelActor tick", "pawn tick, yaw 25", "pawn movement", "hud"};
	EXPECT_EQ(FrameLog(), Expected);
}

TEST(FrameDriverTest, GameTimeAndThePlatformClockAdvanceApart)
{
	FFrameDriver Driver;
	ASSERT_TRUE(Driver.StartGame(AGameModeBase::StaticClass()));
	const double ClockBefore = FPlatformTime::Seconds();
	Driver.Step(0.1f, 0.5);
	// The step is a float, and 0.1f is not exactly 0.1, hence the wider tolerance; the real time
	// of 0.5 is a double and exact in binary.
	EXPECT_NEAR(Driver.GetWorld()->GetTimeSeconds(), 0.1, 1e-7);
	EXPECT_NEAR(Driver.GetWorld()->GetRealTimeSeconds(), 0.5, 1e-12);
	EXPECT_NEAR(FPlatformTime::Seconds() - ClockBefore, 0.5, 1e-12);

	// Times that are not times count as none.
	Driver.Step(-1.0f, NAN);
	EXPECT_NEAR(FPlatformTime::Seconds() - ClockBefore, 0.5, 1e-12);
	EXPECT_NEAR(Driver.GetGameTime(), 0.1, 1e-7);

	// One second in steps of 0.3 takes four frames, 0.3 + 0.3 + 0.3 + 0.1, the last one cut short
	// to end on time. The two earlier steps count as frames too, even the one whose times counted
	// as none.
	Driver.RunFor(1.0, 0.3f);
	EXPECT_NEAR(Driver.GetGameTime(), 1.1, 1e-6);
	EXPECT_EQ(Driver.GetFrameCount(), 2 + 4);
}
