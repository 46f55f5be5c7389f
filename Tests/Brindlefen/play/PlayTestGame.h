// The game started the way the game mode starts it: a world spawned, built and
// begun play, the walker placed at its view start facing -y, and the HUD.
#pragma once

#include "CoreMinimal.h"
#include "FrameDriver.h"
#include "GameFramework/GameModeBase.h"

#include <gtest/gtest.h>

class ALandscapeProxy;
class AQuillmoorPatch;
class AQuillmoorWalker;
class ARecordingWorld;
class UWorld;

// Flat landscape under every probe of the demo basin's set-up, and nothing else.
ALandscapeProxy* SpawnBasinGround(UWorld* World);

class ABasinTestMode : public AGameModeBase
{
	UCLASS_BODY(ABasinTestMode, AGameModeBase)

public:
	ABasinTestMode();

	void StartPlay() override;
	void RestartPlayer(AController* NewPlayer) override;

	// The class of the world the next game starts; null for none.
	static UClass* WorldClass;
	TObjectPtr<AQuillmoorPatch> Patch;
};

class FPlayTest : public ::testing::Test
{
protected:
	void TearDown() override;

	// Level ground under the basin, the game started, and half a second for the
	// walker to come to rest.
	void StartIn(UClass* WorldClass);
	AQuillmoorWalker* GetWalker() const;
	APlayerController* GetController() const;
	AQuillmoorPatch* GetPatch() const;
	ARecordingWorld* GetRecorder() const;
	// The calls the world recorded since the last time, as "Name(args) ...".
	FString TakeCalls() const;

	FFrameDriver Driver;
};
