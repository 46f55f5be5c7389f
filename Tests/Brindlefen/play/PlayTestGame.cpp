/*
 * Runs a game around one world actor: the mode spawns and builds the class held in WorldClass,
 * then places the player, and the fixture drives frames and looks at the result. StartIn sets the
 * static class before the driver starts the game, because StartPlay reads it. A world that fails
 * to build leaves Patch null, and then RestartPlayer gives nobody a pawn.
 */
#include "PlayTestGame.h"

#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "LandscapeGridBuilder.h"
#include "Misc/CommandLine.h"
#include "QuillmoorHUD.h"
#include "QuillmoorPatch.h"
#include "QuillmoorWalker.h"
#include "RecordingWorld.h"

UClass* ABasinTestMode::WorldClass = nullptr;

ABasinTestMode::ABasinTestMode()
{
	DefaultPawnClass = AQuillmoorWalker::StaticClass();
	HUDClass = AQuillmoorHUD::StaticClass();
}

void ABasinTestMode::StartPlay()
{
	if (WorldClass)
	{
		Patch = Cast<AQuillmoorPatch>(GetWorld()->SpawnActor(WorldClass));
		if (Patch && !Patch->BuildWorld())
		{
			Patch->Destroy();
			Patch = nullptr;
		}
	}
	// Play begins for the actors in here, so the world has to be built before this call.
	AGameModeBase::StartPlay();
	APlayerController* Controller = GetWorld()->GetFirstPlayerController();
	if (Patch && Controller && !Controller->GetPawn())
	{
		RestartPlayer(Controller);
	}
}

void ABasinTestMode::RestartPlayer(AController* NewPlayer)
{
	// A player who logs in before StartPlay has made the world gets no pawn here; StartPlay asks
	// again afterwards.
	if (!Patch)
	{
		return;
	}
	RestartPlayerAtTransform(NewPlayer, FTransform(FRotator(0.0, -90.0, 0.0), Patch->GetViewStart()));
	if (AQuillmoorWalker* Walker = Cast<AQuillmoorWalker>(NewPlayer->GetPawn()))
	{
		Walker->Patch = Patch;
	}
}

void FPlayTest::TearDown()
{
	FCommandLine::Set(TEXT(""));
}

ALandscapeProxy* SpawnBasinGround(UWorld* World)
{
	// 3 by 2 components of 8 quads, each 100 cm wide, cover 24 m by 16 m.
	FLandscapeGridDesc Desc;
	Desc.Location = FVector(0.0, -16800.0, 500.0);
	Desc.Scale = FVector(100.0, 100.0, 100.0);
	Desc.ComponentSizeQuads = 8;
	Desc.ComponentsX = 3;
	Desc.ComponentsY = 2;
	return SpawnLandscapeGrid(World, Desc);
}

void FPlayTest::StartIn(UClass* WorldClass)
{
	ASSERT_NE(SpawnBasinGround(Driver.GetWorld()), nullptr);

	ABasinTestMode::WorldClass = WorldClass;
	FString Error;
	ASSERT_TRUE(Driver.StartGame(ABasinTestMode::StaticClass(), &Error)) << *Error;
	ASSERT_NE(GetWalker(), nullptr);
	Driver.RunFor(0.5);
	// Empties the record of start-up calls, so a test's next TakeCalls begins after this point.
	TakeCalls();
}

AQuillmoorWalker* FPlayTest::GetWalker() const
{
	APlayerController* Controller = GetController();
	return Controller ? Cast<AQuillmoorWalker>(Controller->GetPawn()) : nullptr;
}

APlayerController* FPlayTest::GetController() const
{
	return Driver.GetPlayerController();
}

AQuillmoorPatch* FPlayTest::GetPatch() const
{
	ABasinTestMode* Mode = Cast<ABasinTestMode>(Driver.GetGameMode());
	return Mode ? Mode->Patch.Get() : nullptr;
}

ARecordingWorld* FPlayTest::GetRecorder() const
{
	return Cast<ARecordingWorld>(GetPatch());
}

FString FPlayTest::TakeCalls() const
{
	// A world of another class has no record and gives an empty string.
	ARecordingWorld* Recorder = GetRecorder();
	return Recorder ? ARecordingWorld::Describe(Recorder->TakeCalls()) : FString();
}
