// Small actors for the game framework tests: solid blocks, a walking
// character driven by W, A, S, D and Space as players drive one, and a game
// mode that starts it where a test says.
#pragma once

#include "Camera/CameraComponent.h"
#include "Components/BoxComponent.h"
#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "FrameDriver.h"
#include "GameFramework/Character.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"

#include <gtest/gtest.h>

// A solid box: set its place and size with SpawnBlock.
class ATestBlock : public AActor
{
	UCLASS_BODY(ATestBlock, AActor)

public:
	ATestBlock()
	{
		Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
		Box->SetCollisionProfileName(TEXT("BlockAll"));
		RootComponent = Box;
	}

	TObjectPtr<UBoxComponent> Box;
};

inline ATestBlock* SpawnBlock(UWorld* World, const FVector& Min, const FVector& Max)
{
	const FVector Centre = (Min + Max) * 0.5;
	ATestBlock* Block = World->SpawnActor<ATestBlock>(Centre, FRotator(0.0, 0.0, 0.0));
	Block->Box->SetBoxExtent((Max - Min) * 0.5);
	return Block;
}

// Walks with W, S, A and D along the control yaw and jumps with Space, with the
// walking figures of the game's walker.
class ATestWalker : public ACharacter
{
	UCLASS_BODY(ATestWalker, ACharacter)

public:
	ATestWalker()
	{
		Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("FirstPerson"));
		Camera->SetupAttachment(GetCapsuleComponent());
		Camera->SetRelativeLocation(FVector(0.0, 0.0, 64.0));
		Camera->bUsePawnControlRotation = true;
		GetCharacterMovement()->MaxWalkSpeed = 420.0f;
		GetCharacterMovement()->MaxStepHeight = 38.0f;
		GetCharacterMovement()->JumpZVelocity = 440.0f;
	}

	void SetupPlayerInputComponent(UInputComponent* Input) override
	{
		ACharacter::SetupPlayerInputComponent(Input);
		Input->BindKey(EKeys::SpaceBar, IE_Pressed, this, &ACharacter::Jump);
		Input->BindKey(EKeys::SpaceBar, IE_Released, this, &ACharacter::StopJumping);
	}

	void Tick(float DeltaSeconds) override
	{
		if (APlayerController* Player = Cast<APlayerController>(GetController()))
		{
			const FRotator Heading(0.0, Player->GetControlRotation().Yaw, 0.0);
			const float Forward = Axis(*Player, EKeys::W, EKeys::S);
			const float Right = Axis(*Player, EKeys::D, EKeys::A);
			AddMovementInput(Heading.Vector(), Forward);
			AddMovementInput(FRotationMatrix(Heading).GetScaledAxis(EAxis::Y), Right);
		}
		ACharacter::Tick(DeltaSeconds);
	}

	static float Axis(const APlayerController& Player, const FKey& Positive, const FKey& Negative)
	{
		return (Player.IsInputKeyDown(Positive) ? 1.0f : 0.0f) - (Player.IsInputKeyDown(Negative) ? 1.0f : 0.0f);
	}

	FVector Feet() const { return GetActorLocation() - FVector(0.0, 0.0, GetCapsuleComponent()->GetScaledCapsuleHalfHeight()); }

	TObjectPtr<UCameraComponent> Camera;
};

// Starts every player as a test walker at StartTransform.
class ATestWalkerMode : public AGameModeBase
{
	UCLASS_BODY(ATestWalkerMode, AGameModeBase)

public:
	ATestWalkerMode() { DefaultPawnClass = ATestWalker::StaticClass(); }

	void RestartPlayer(AController* NewPlayer) override { RestartPlayerAtTransform(NewPlayer, StartTransform); }

	static inline FTransform StartTransform;
};

inline ATestWalker* StartTestWalker(FFrameDriver& Driver, const FVector& Start, double Yaw = 0.0)
{
	ATestWalkerMode::StartTransform = FTransform(FRotator(0.0, Yaw, 0.0), Start);
	EXPECT_TRUE(Driver.StartGame(ATestWalkerMode::StaticClass()));
	return Driver.GetPlayerController() ? Driver.GetPlayerController()->GetPawn<ATestWalker>() : nullptr;
}
