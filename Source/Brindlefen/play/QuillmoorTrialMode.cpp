#include "QuillmoorTrialMode.h"

#include "CommandLineSwitch.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"
#include "NativeRiverReach.h"
#include "QuillmoorHUD.h"
#include "QuillmoorPatch.h"
#include "QuillmoorWalker.h"

namespace
{
	/** The game as it is played: the river reach with everything on. */
	const TCHAR* const DefaultSwitches = TEXT(" -NativeRiverReach -WorldWater -BasinBuild -BasinFlowLook"
											  " -WorldWaterStitchedShore -WorldWaterFineShore -BasinGradeBrush"
											  " -BasinFreeBuild -BasinSpillSheets -BasinRicePaddies -BasinClimate");

	/** Start yaws, degrees: toward the dam site, down the native bed's river, across the basin. */
	constexpr double DamSiteYaw = 15.0;
	constexpr double NativeBedYaw = 180.0;
	constexpr double DemoBasinYaw = -90.0;
}

AQuillmoorTrialMode::AQuillmoorTrialMode()
{
	DefaultPawnClass = AQuillmoorWalker::StaticClass();
	HUDClass = AQuillmoorHUD::StaticClass();
}

void AQuillmoorTrialMode::StartPlay()
{
	// Once per process, shared by every later world; before any switch is asked.
	static const bool bSwitchesAppended = (FCommandLine::Append(DefaultSwitches), true);
	(void)bSwitchesAppended;

	Patch = SpawnWorld();
	AGameModeBase::StartPlay();
	if (!Patch)
	{
		return;
	}
	for (FConstPlayerControllerIterator It = GetWorld()->GetPlayerControllerIterator(); It; ++It)
	{
		APlayerController* Controller = It->Get();
		if (Controller && !Controller->GetPawn())
		{
			RestartPlayer(Controller);
		}
	}
}

AQuillmoorPatch* AQuillmoorTrialMode::SpawnWorld() const
{
	UClass* WorldClass =
		HasCommandLineSwitch(TEXT("NativeRiverReach")) ? ANativeRiverReach::StaticClass() : AQuillmoorPatch::StaticClass();
	AQuillmoorPatch* World = Cast<AQuillmoorPatch>(GetWorld()->SpawnActor(WorldClass, nullptr, nullptr));
	if (World && !World->BuildWorld())
	{
		World->Destroy();
		return nullptr;
	}
	return World;
}

void AQuillmoorTrialMode::RestartPlayer(AController* NewPlayer)
{
	// A login before the world exists places nobody; the engine's player starts
	// are never used.
	if (!Patch || !NewPlayer)
	{
		return;
	}
	const FTransform Start(FRotator(0.0, StartYaw(), 0.0), Patch->GetViewStart(), FVector(1.0, 1.0, 1.0));
	RestartPlayerAtTransform(NewPlayer, Start);
	if (AQuillmoorWalker* Walker = Cast<AQuillmoorWalker>(NewPlayer->GetPawn()))
	{
		Walker->Patch = Patch;
	}
}

double AQuillmoorTrialMode::StartYaw() const
{
	if (!Patch->IsA<ANativeRiverReach>())
	{
		return DemoBasinYaw;
	}
	// Asked anew each time; "BasinBuild" only without "BasinDam".
	return HasCommandLineSwitch(TEXT("BasinDam")) || HasCommandLineSwitch(TEXT("BasinBuild")) ? DamSiteYaw : NativeBedYaw;
}
