/*
 * Switches the climate on and prepares what UpdateSky drives. It sets the start hour, looks up the
 * level's sun, sky light and exposure volume, then creates the moon light, the player's night
 * light and the moon disc. Command-line switches leave out single parts. A light or volume that is
 * not found or spawned stays null, which both this code and UpdateSky check before use.
 */
#include "CommandLineSwitch.h"
#include "Components/DirectionalLightComponent.h"
#include "Components/PointLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/PointLight.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkyLight.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "Materials/MaterialInterface.h"
#include "Misc/CommandLine.h"
#include "Misc/Optional.h"
#include "Misc/Parse.h"
#include "NativeRiverReach.h"
#include "ProceduralMeshComponent.h"

namespace
{
	/** The latest start the clock accepts, game hours (1000 days). */
	constexpr double LatestStartHours = 24000.0;
	/** How far the sun's shadows reach, so the ridges shade the valley floor, cm. */
	constexpr float SunShadowDistanceCm = 115000.0f;
	const TCHAR* const MoonMaterialPath = TEXT("/Game/Terrain/Materials/M_BasinMoon.M_BasinMoon");

	template <typename ActorType, typename Predicate>
	ActorType* FirstActor(UWorld* World, const Predicate& Accept)
	{
		// With several matches the iterator's order decides; with none the result is null.
		for (TActorIterator<ActorType> It(World); It; ++It)
		{
			if (Accept(**It))
			{
				return *It;
			}
		}
		return nullptr;
	}

	/** The volume's enabled flag is deliberately not asked: the climate drives it either way. */
	bool IsClimateExposureVolume(const APostProcessVolume& Volume)
	{
		// The bias override must already be on, because UpdateExposure writes the bias but nothing
		// here enables it.
		return Volume.bUnbound && Volume.Settings.bOverride_AutoExposureBias;
	}

	/** The histogram adapts, within the brightness bounds that the sky update moves with the night. */
	void SetHistogramExposure(FPostProcessSettings& Settings)
	{
		Settings.AutoExposureMethod = AEM_Histogram;
		Settings.AutoExposureLowPercent = 55.0f;
		Settings.AutoExposureHighPercent = 83.0f;
		// Adapts to brighter views almost seven times as fast as to darker ones.
		Settings.AutoExposureSpeedUp = 3.5f;
		Settings.AutoExposureSpeedDown = 0.52f;
		// Post-process values count only with their override flag set. The brightness bounds get
		// the flag here and their values from UpdateExposure.
		Settings.bOverride_AutoExposureMethod = true;
		Settings.bOverride_AutoExposureLowPercent = true;
		Settings.bOverride_AutoExposureHighPercent = true;
		Settings.bOverride_AutoExposureMinBrightness = true;
		Settings.bOverride_AutoExposureMaxBrightness = true;
		Settings.bOverride_AutoExposureSpeedUp = true;
		Settings.bOverride_AutoExposureSpeedDown = true;
	}

	/** A cool light that shadows nothing; the sky shows no disc for it (the moon disc mesh does). */
	void SetUpMoonLight(ULightComponent& Light)
	{
		// Movable, since UpdateMoonLight turns it while the game runs.
		Light.SetMobility(EComponentMobility::Movable);
		Light.SetLightColor(FLinearColor(0.70f, 0.79f, 1.0f, 1.0f), true);
		// Between the sun's 2 by day and 0 by night in UpdateSunLight, so the moon takes over
		// forward shading after dark.
		Light.SetForwardShadingPriority(1);
		Light.SetCastShadows(false);
		if (UDirectionalLightComponent* Directional = Cast<UDirectionalLightComponent>(&Light))
		{
			// Index 1 is the second atmosphere light, leaving index 0 for the sun.
			Directional->SetAtmosphereSunLightIndex(1);
			Directional->SetAtmosphereSunDiskColorScale(FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
			Directional->SetAtmosphereSunLight(true);
		}
	}

	/** Lights the ground around the player only: no shadows, reflections, bounce or glow on water. */
	void SetUpNightProximity(UPointLightComponent& Light)
	{
		Light.SetMobility(EComponentMobility::Movable);
		Light.SetIntensityUnits(ELightUnits::Lumens);
		Light.SetAttenuationRadius(1050.0f);
		// Dark until UpdateNightProximity raises it, up to 24500 lumens: (73500 - 49000) with the
		// sun well down.
		Light.SetIntensity(0.0f);
		Light.SetLightColor(FLinearColor(0.72f, 0.83f, 1.0f, 1.0f), true);
		Light.SetCastShadows(false);
		Light.SetIndirectLightingIntensity(0.0f);
		Light.SetSpecularScale(0.0f);
		Light.bAffectTranslucentLighting = false;
	}
}

void ANativeRiverReach::SetUpClimate()
{
	bClimateOn = true;
	if (!HasCommandLineSwitch(TEXT("BasinNoRidgeCasters")))
	{
		BuildRidgeShadowTile(TOptional<FIntPoint>());
	}
	double StartHours = 0.0;
	// A missing or non-finite value leaves ClimateHours as it was. Others are clamped: 30 starts
	// on day 2 at 06:00, and -5 becomes 0, since ClimateTimeOfDay would return a negative time for
	// negative hours.
	if (FParse::Value(FCommandLine::Get(), TEXT("BasinGameHours="), StartHours) && FMath::IsFinite(StartHours))
	{
		ClimateHours = FMath::Max(FMath::Min(StartHours, LatestStartHours), 0.0);
	}

	UWorld* World = GetWorld();
	// Must come before the moon is spawned: any directional light is accepted here, so the search
	// could otherwise return the moon.
	DaySun = FirstActor<ADirectionalLight>(World, [](const ADirectionalLight&) { return true; });
	AmbientSky = FirstActor<ASkyLight>(World, [](const ASkyLight&) { return true; });
	ClimateExposure = FirstActor<APostProcessVolume>(World, IsClimateExposureVolume);

	if (ULightComponent* Sun = DaySun ? DaySun->GetLightComponent() : nullptr)
	{
		// The same priority that UpdateSunLight gives the sun by day.
		Sun->SetForwardShadingPriority(2);
		UDirectionalLightComponent* Directional = Cast<UDirectionalLightComponent>(Sun);
		if (Directional && !HasCommandLineSwitch(TEXT("BasinLegacyRidgeShadow")))
		{
			Directional->SetDynamicShadowDistanceMovableLight(SunShadowDistanceCm);
		}
	}
	// With the switch the volume keeps its own exposure method, and UpdateExposure then moves only
	// the bias.
	if (ClimateExposure && !HasCommandLineSwitch(TEXT("BasinFixedExposure")))
	{
		SetHistogramExposure(ClimateExposure->Settings);
	}

	NightMoon = World->SpawnActor<ADirectionalLight>();
	if (ULightComponent* Moon = NightMoon ? NightMoon->GetLightComponent() : nullptr)
	{
		SetUpMoonLight(*Moon);
	}
	if (!HasCommandLineSwitch(TEXT("BasinNoNightProximity")))
	{
		NightProximity = World->SpawnActor<APointLight>();
		if (UPointLightComponent* Proximity = NightProximity ? NightProximity->PointLightComponent.Get() : nullptr)
		{
			SetUpNightProximity(*Proximity);
		}
	}

	// A component created at run time has to be registered by hand; SetupAttachment is meant for
	// the time before that, so it comes first.
	MoonDisc = NewObject<UProceduralMeshComponent>(this, TEXT("MoonPhaseDisc"));
	AddInstanceComponent(MoonDisc);
	MoonDisc->SetupAttachment(GetRootComponent());
	// The disc is only a picture in the sky, 1300 m from the player, so it must neither block nor
	// shade anything.
	MoonDisc->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	MoonDisc->SetCastShadow(false);
	MoonDisc->SetAffectDistanceFieldLighting(false);
	MoonDisc->RegisterComponent();
	if (UMaterialInterface* MoonMaterial = LoadObject<UMaterialInterface>(nullptr, MoonMaterialPath))
	{
		MoonDisc->SetMaterial(0, MoonMaterial);
	}

	// Last, because it needs the start hour and everything found or created above: it aims the
	// lights and sets their intensities, which for the moon light has not been done yet.
	UpdateSky();
}
