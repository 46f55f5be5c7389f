// The game mode: chooses the world, has it set itself up and places the player.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/GameModeBase.h"
#include "UObject/ObjectPtr.h"
#include "QuillmoorTrialMode.generated.h"

class AController;
class AQuillmoorPatch;

/**
 * Appends the game's default switches once per process, spawns the river reach
 * (or, without "NativeRiverReach", the demo basin) and sets it up, then places
 * every player at the world's view start. Without a world nobody gets a pawn,
 * and the level's player starts are never used.
 */
UCLASS()
class BRINDLEFEN_API AQuillmoorTrialMode : public AGameModeBase
{
	GENERATED_BODY()
	UCLASS_BODY(AQuillmoorTrialMode, AGameModeBase)

public:
	AQuillmoorTrialMode();

	void StartPlay() override;
	void RestartPlayer(AController* NewPlayer) override;

private:
	friend struct FTrialModeTestAccess;

	/** Spawns and sets up the world; null when either fails. */
	AQuillmoorPatch* SpawnWorld() const;
	double StartYaw() const;

	/** The world in play; null before the spawn and without a world. */
	UPROPERTY()
	TObjectPtr<AQuillmoorPatch> Patch;
};
