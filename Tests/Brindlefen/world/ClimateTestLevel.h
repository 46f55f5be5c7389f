// A river reach with the level pieces that the climate adopts, and a player.
#pragma once

#include "Components/SceneComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkyLight.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "Misc/CommandLine.h"
#include "ReachTestFixture.h"

/** A pawn standing where it is put: a bare root. */
class AClimateTestPawn : public APawn
{
	UCLASS_BODY(AClimateTestPawn, APawn)

public:
	AClimateTestPawn() { RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root")); }
};

class ClimateTest : public ReachTest
{
protected:
	void SetUp() override
	{
		ReachTest::SetUp();
		// The ridge casters have their own tests and need a height grid.
		FCommandLine::Set(TEXT("-BasinNoRidgeCasters"));
	}

	void TearDown() override
	{
		ReachTest::TearDown();
		FCommandLine::Set(TEXT(""));
	}

	/** The level's sun, movable as the climate needs it. */
	ADirectionalLight* AddSun()
	{
		ADirectionalLight* Sun = World->SpawnActor<ADirectionalLight>();
		Sun->GetLightComponent()->SetMobility(EComponentMobility::Movable);
		return Sun;
	}

	ASkyLight* AddSkyLight()
	{
		ASkyLight* Sky = World->SpawnActor<ASkyLight>();
		Sky->GetLightComponent()->SetMobility(EComponentMobility::Movable);
		return Sky;
	}

	APostProcessVolume* AddVolume(bool bUnbound, bool bOverrideBias, bool bEnabled = true)
	{
		APostProcessVolume* Volume = World->SpawnActor<APostProcessVolume>();
		Volume->bUnbound = bUnbound;
		Volume->bEnabled = bEnabled;
		Volume->Settings.bOverride_AutoExposureBias = bOverrideBias;
		Volume->Settings.AutoExposureBias = -6.0f;
		return Volume;
	}

	/** A sun, a sky light and an exposure volume, as the demo valley has them. */
	void AddLevelLights()
	{
		AddSun();
		AddSkyLight();
		AddVolume(true, true);
	}

	/** A player controller possessing a pawn at Where. */
	APawn* AddPlayer(const FVector& Where)
	{
		if (!Player)
		{
			Player = World->SpawnActor<APlayerController>();
			World->AddPlayerController(Player);
		}
		APawn* Pawn = World->SpawnActor<AClimateTestPawn>(Where, FRotator(0.0, 0.0, 0.0));
		Player->Possess(Pawn);
		return Pawn;
	}

	void SetUpClimate() { Access::SetUpClimate(*Reach); }

	/** One sky update at a clock reading. */
	void SkyAt(double Hours)
	{
		Access::ClimateHours(*Reach) = Hours;
		Access::UpdateSky(*Reach);
	}

	APlayerController* Player = nullptr;
};
