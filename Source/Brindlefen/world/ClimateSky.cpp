#include "ClimateClock.h"
#include "CommandLineSwitch.h"
#include "Components/PointLightComponent.h"
#include "Components/SkyLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/PointLight.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkyLight.h"
#include "FirstPlayerPawn.h"
#include "NativeRiverReach.h"
#include "ProceduralMeshComponent.h"

namespace
{
	/** pi / 12 in single precision, as the sun and moon paths take it. */
	constexpr double SkyRadiansPerHour = 0.2617993950843811;
	constexpr double FullSunLux = 12500.0;
	/** The ridge casters stop casting once the sun stands this high. */
	constexpr double RidgeShadowSunZ = 0.5;
	/** How far the moon disc stands from the player, cm. */
	constexpr double MoonDiscDistanceCm = 130000.0;
	/** The night light rides this far above the player's root, cm. */
	const FVector NightProximityOffset(0.0, 0.0, 270.0);
	/** The moon disc is rebuilt once the phase has moved further than this. */
	constexpr double MoonDiscPhaseStep = 0.002;

	float SmoothstepUnit(float X)
	{
		return X * X * (3.0f - 2.0f * X);
	}

	/** Unit vector from the ground towards the sun: up at noon, down at midnight. */
	FVector SunDirection(double TimeOfDay)
	{
		const double T = (TimeOfDay - 12.0) * SkyRadiansPerHour;
		return FVector(-FMath::Sin(T), -0.54 * FMath::Cos(T), 0.84 * FMath::Cos(T)).GetSafeNormal();
	}

	/** The moon runs the sun's path, lagging by its phase, a little lower. */
	FVector MoonDirection(double TimeOfDay, double Phase)
	{
		const double U = (TimeOfDay - 24.0 * Phase - 12.0) * SkyRadiansPerHour;
		return FVector(-FMath::Sin(U), -0.54 * FMath::Cos(U), 0.70 * FMath::Cos(U)).GetSafeNormal();
	}

	/** Full from S.z 0.515, none at or below -0.035. */
	double SunLux(const FVector& Sun)
	{
		return FullSunLux * FMath::Clamp(Sun.Z * 1.8181818181818181 + 0.06363636363636364, 0.0, 1.0);
	}

	/** Towards the sun by day while it is up, towards a lit, risen moon by night, else none. */
	FVector GlintTowards(const FVector& Sun, const FVector& Moon, double Phase, bool bDay)
	{
		if (bDay)
		{
			return Sun.Z > 0.0 ? Sun : FVector::ZeroVector;
		}
		const bool bMoonGlints = Moon.Z > 0.0 && MoonLitFraction(Phase) > 0.01 && Sun.Z < -0.035;
		return bMoonGlints ? Moon : FVector::ZeroVector;
	}

	void UpdateSunLight(ADirectionalLight& Light, const FVector& Sun, double Lux, bool bDay)
	{
		ULightComponent* Component = Light.GetLightComponent();
		if (!Component)
		{
			return;
		}
		const int32 Priority = bDay ? 2 : 0;
		if (Component->ForwardShadingPriority != Priority)
		{
			Component->SetForwardShadingPriority(Priority);
		}
		Light.SetActorRotation((-Sun).Rotation(), ETeleportType::None);
		Component->SetIntensity(static_cast<float>(Lux));
	}

	void UpdateMoonLight(ADirectionalLight& Light, const FVector& Sun, const FVector& Moon, double Phase, bool bDay)
	{
		Light.SetActorRotation((-Moon).Rotation(), ETeleportType::None);
		// At most 15 lux: a full moon high in a dark sky.
		double Intensity = 0.0;
		if (!bDay)
		{
			const double SunBelow = FMath::Clamp((-Sun.Z - 0.035) * 8.333333333333334, 0.0, 1.0);
			Intensity = SunBelow * FMath::Clamp(4.0 * Moon.Z, 0.0, 1.0) * MoonLitFraction(Phase) * 15.0;
		}
		if (ULightComponent* Component = Light.GetLightComponent())
		{
			Component->SetIntensity(static_cast<float>(Intensity));
		}
	}

	/** A soft light around the player once the sun is well down, so the night is not black. */
	void UpdateNightProximity(APointLight& Light, APawn* Pawn, const FVector& Sun)
	{
		float Intensity = 0.0f;
		if (Pawn)
		{
			if (Light.GetAttachParentActor() != Pawn)
			{
				Light.AttachToActor(Pawn, FAttachmentTransformRules::SnapToTargetNotIncludingScale);
				Light.SetActorRelativeLocation(NightProximityOffset, false, nullptr, ETeleportType::None);
			}
			const float Dark = static_cast<float>(FMath::Clamp((-Sun.Z - 0.022) * 7.246376811594202, 0.0, 1.0));
			Intensity = (73500.0f - 49000.0f * Dark) * Dark * Dark;
		}
		if (UPointLightComponent* Component = Light.PointLightComponent)
		{
			Component->SetIntensity(Intensity);
		}
	}

	/** Night brightens the exposure; by the histogram's bounds, or by the bias alone when fixed. */
	void UpdateExposure(APostProcessVolume& Volume, double Night)
	{
		const float Dark = SmoothstepUnit(static_cast<float>(Night));
		FPostProcessSettings& Settings = Volume.Settings;
		if (HasCommandLineSwitch(TEXT("BasinFixedExposure")))
		{
			Settings.AutoExposureBias = 7.35f * Dark - 6.2f;
			return;
		}
		Settings.AutoExposureMaxBrightness = 11.0f - Dark;
		Settings.AutoExposureMinBrightness = 9.0f - 2.1999998f * Dark;
		Settings.AutoExposureBias = 5.35f * Dark - 6.0f;
	}

	/** 0.37 in the dark, up to 4.35 at sunrise and sunset, 0.75 with the sun high. */
	double SkyIntensity(const FVector& Sun)
	{
		const double A = FMath::Clamp((Sun.Z + 0.18) * 8.333333333333334, 0.0, 1.0);
		const double B = FMath::Clamp((Sun.Z - 0.11) * 5.2631578947368425, 0.0, 1.0);
		const double E = FMath::Clamp(Sun.Z * 1.923076923076923 + 0.25, 0.0, 1.0);
		const double HighSun = B * B * (3.0 - 2.0 * B);
		return (1.0 - HighSun) * (10.8 - 7.2 * A) * A * A + (0.38 * E + 0.37);
	}
}

void ANativeRiverReach::UpdateSky()
{
	const double TimeOfDay = ClimateTimeOfDay(ClimateHours);
	const double Phase = ClimateMoonPhase(ClimateHours);
	const FVector Sun = SunDirection(TimeOfDay);
	const FVector Moon = MoonDirection(TimeOfDay, Phase);
	const double Lux = SunLux(Sun);
	const bool bDay = Lux > 0.0;

	// Long ridge shadows only with a low sun; the casters are told only when that changes.
	const bool bCastRidgeShadows = bDay && Sun.Z < RidgeShadowSunZ;
	if (bCastRidgeShadows != bRidgeCastersVisible)
	{
		bRidgeCastersVisible = bCastRidgeShadows;
		for (const TPair<FIntPoint, TObjectPtr<UProceduralMeshComponent>>& Entry : RidgeShadowCasters)
		{
			if (Entry.Value)
			{
				Entry.Value->SetCastShadow(bCastRidgeShadows);
			}
		}
	}

	if (DaySun)
	{
		UpdateSunLight(*DaySun, Sun, Lux, bDay);
	}
	// The water glints towards the sun or the moon whether or not the moon light exists.
	GlintDirection = GlintTowards(Sun, Moon, Phase, bDay);
	if (NightMoon)
	{
		UpdateMoonLight(*NightMoon, Sun, Moon, Phase, bDay);
	}

	const double Night = FMath::Clamp((0.23 - Sun.Z) * 3.1746031746031744, 0.0, 1.0);
	APawn* Pawn = FirstPlayerPawn(GetWorld());
	if (NightProximity)
	{
		UpdateNightProximity(*NightProximity, Pawn, Sun);
	}
	if (ClimateExposure)
	{
		UpdateExposure(*ClimateExposure, Night);
	}
	if (AmbientSky && AmbientSky->GetLightComponent())
	{
		AmbientSky->GetLightComponent()->SetIntensity(static_cast<float>(SkyIntensity(Sun)));
	}

	if (MoonDisc)
	{
		if (!(ShownMoonPhase >= 0.0) || FMath::Abs(ShownMoonPhase - Phase) > MoonDiscPhaseStep)
		{
			BuildMoonDisc(Phase);
		}
		// The disc stands in the moon's direction from the player, facing back at the player.
		MoonDisc->SetVisibility(Moon.Z > -0.02, true);
		MoonDisc->SetWorldLocation(ActorRootLocation(Pawn) + MoonDiscDistanceCm * Moon, false, nullptr,
			ETeleportType::None);
		MoonDisc->SetWorldRotation((-Moon).Rotation(), false, nullptr, ETeleportType::None);
	}
}
