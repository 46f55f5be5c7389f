// AGameModeBase: the rules of play: which pawn, HUD and controller a player
// gets, how a player logs in and is (re)started, and the start of play.
//
// Login of the local player, as the frame loop does it: Login spawns the
// player controller, PostLogin gives it its HUD and asks RestartPlayer for a
// pawn (a game mode may place nobody yet), then StartPlay begins play.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"

class AController;
class AHUD;
class APawn;
class APlayerController;

class AGameModeBase : public AActor
{
	UCLASS_BODY(AGameModeBase, AActor)

public:
	AGameModeBase();

	TSubclassOf<APawn> DefaultPawnClass;
	TSubclassOf<AHUD> HUDClass;
	TSubclassOf<APlayerController> PlayerControllerClass;

	virtual void InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage);
	// Spawns the player controller of a joining player; null with ErrorMessage set
	// when it cannot be made.
	virtual APlayerController* Login(const FString& Options, FString& ErrorMessage);
	virtual void PostLogin(APlayerController* NewPlayer);
	virtual void StartPlay();
	virtual bool HasMatchStarted() const;

	virtual void RestartPlayer(AController* NewPlayer);
	// Gives NewPlayer a pawn of the default class at SpawnTransform and turns the
	// control rotation to the transform's (roll 0). A controller that already has
	// a pawn keeps it where it is.
	virtual void RestartPlayerAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual APawn* SpawnDefaultPawnAtTransform(AController* NewPlayer, const FTransform& SpawnTransform);
	virtual UClass* GetDefaultPawnClassForController(AController* InController);
	virtual bool PlayerCanRestart(APlayerController* Player);

protected:
	virtual APlayerController* SpawnPlayerController(const FVector& SpawnLocation, const FRotator& SpawnRotation);
	virtual void InitializeHUDForPlayer(APlayerController* NewPlayer);
	virtual void HandleStartingNewPlayer(APlayerController* NewPlayer);
	virtual void FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation);
	virtual void FailedToRestartPlayer(AController* NewPlayer);

private:
	bool bStartedPlay = false;
};
