/*
 * Takes a player from login to a controlled pawn. Login spawns a controller and registers it with
 * the world; PostLogin then gives it a HUD and, if it may restart, a pawn that it possesses. The
 * classes to spawn are defaults set in the constructor. A failed spawn comes back as null, and for
 * a pawn it also leads to FailedToRestartPlayer.
 */
#include "GameFramework/GameModeBase.h"

#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

AGameModeBase::AGameModeBase()
{
	DefaultPawnClass = APawn::StaticClass();
	HUDClass = AHUD::StaticClass();
	PlayerControllerClass = APlayerController::StaticClass();
}

void AGameModeBase::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
	(void)MapName;
	(void)Options;
	(void)ErrorMessage;
}

APlayerController* AGameModeBase::Login(const FString& Options, FString& ErrorMessage)
{
	(void)Options;
	APlayerController* NewPlayer = SpawnPlayerController(FVector(0.0, 0.0, 0.0), FRotator(0.0, 0.0, 0.0));
	// The null result is what signals failure; on success ErrorMessage is left as it was.
	if (!NewPlayer)
	{
		ErrorMessage = TEXT("the player controller could not be spawned");
	}
	return NewPlayer;
}

APlayerController* AGameModeBase::SpawnPlayerController(const FVector& SpawnLocation, const FRotator& SpawnRotation)
{
	UWorld* World = GetWorld();
	UClass* ControllerClass = PlayerControllerClass.Get();
	if (!World || !ControllerClass)
	{
		return nullptr;
	}
	APlayerController* NewPlayer =
		Cast<APlayerController>(World->SpawnActor(ControllerClass, &SpawnLocation, &SpawnRotation));
	if (NewPlayer)
	{
		World->AddPlayerController(NewPlayer);
	}
	return NewPlayer;
}

void AGameModeBase::PostLogin(APlayerController* NewPlayer)
{
	if (!IsValid(NewPlayer))
	{
		return;
	}
	InitializeHUDForPlayer(NewPlayer);
	HandleStartingNewPlayer(NewPlayer);
}

void AGameModeBase::InitializeHUDForPlayer(APlayerController* NewPlayer)
{
	NewPlayer->ClientSetHUD(HUDClass);
}

void AGameModeBase::HandleStartingNewPlayer(APlayerController* NewPlayer)
{
	if (PlayerCanRestart(NewPlayer))
	{
		RestartPlayer(NewPlayer);
	}
}

bool AGameModeBase::PlayerCanRestart(APlayerController* Player)
{
	return IsValid(Player);
}

void AGameModeBase::StartPlay()
{
	// Set before the world is notified, so code run by NotifyBeginPlay already sees
	// HasMatchStarted return true.
	bStartedPlay = true;
	if (UWorld* World = GetWorld())
	{
		World->NotifyBeginPlay();
	}
}

bool AGameModeBase::HasMatchStarted() const
{
	return bStartedPlay;
}

void AGameModeBase::RestartPlayer(AController* NewPlayer)
{
	// No player starts here: the default place is the origin.
	RestartPlayerAtTransform(NewPlayer, FTransform::Identity);
}

void AGameModeBase::RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	if (!IsValid(NewPlayer))
	{
		return;
	}
	// A pawn the controller already has stays where it is; it only turns.
	if (!NewPlayer->GetPawn())
	{
		APawn* NewPawn = SpawnDefaultPawnAtTransform(NewPlayer, SpawnTransform);
		if (!NewPawn)
		{
			FailedToRestartPlayer(NewPlayer);
			return;
		}
		NewPlayer->Possess(NewPawn);
	}
	// Both paths meet here. For a pawn the controller already had, only the rotation of
	// SpawnTransform has an effect.
	FinishRestartPlayer(NewPlayer, SpawnTransform.Rotator());
}

APawn* AGameModeBase::SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform)
{
	UWorld* World = GetWorld();
	UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
	if (!World || !PawnClass)
	{
		return nullptr;
	}
	return Cast<APawn>(World->SpawnActor(PawnClass, &SpawnTransform));
}

UClass* AGameModeBase::GetDefaultPawnClassForController(AController* InController)
{
	(void)InController;
	return DefaultPawnClass.Get();
}

void AGameModeBase::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
	// Possess silently turns down an invalid pawn, so the controller may still have none after the
	// spawn succeeded.
	if (!NewPlayer->GetPawn())
	{
		FailedToRestartPlayer(NewPlayer);
		return;
	}
	// AController::Possess returns at once for the pawn it already holds, so the possession steps
	// are not repeated there.
	NewPlayer->Possess(NewPlayer->GetPawn());
	// Roll is dropped so the view starts level: pitch 10, yaw 90, roll 5 becomes 10, 90, 0.
	NewPlayer->ClientSetRotation(FRotator(StartRotation.Pitch, StartRotation.Yaw, 0.0), true);
}

void AGameModeBase::FailedToRestartPlayer(AController* NewPlayer)
{
	(void)NewPlayer;
}
