#include "NativeRiverReach.h"

#include "ClimateClock.h"
#include "Components/PrimitiveComponent.h"
#include "Components/StaticMeshComponent.h"
#include "LandscapeComponent.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "ProceduralMeshComponent.h"

namespace
{
	/** One model step of the stepped models, s. */
	constexpr double ReachStepSeconds = 0.1;
	/** The native bed: unsimulated time kept at most, and steps per 0.1 s. */
	constexpr double NativeBacklogCap = 0.4;
	constexpr int32 NativeStepsPerPass = 8;
	/** The world water: unsimulated time kept at most, and steps per 0.1 s. */
	constexpr double WorldBacklogCap = 0.3;
	constexpr int32 WorldStepsPerPass = 4;
	/** Game time between water surface rebuilds, s. */
	constexpr double SurfaceRefreshSeconds = 0.2;
	/** The climate: game time a frame counts at most, and the sky's and the water temperature's periods, s. */
	constexpr double ClimateMaxCountedSeconds = 0.25;
	constexpr double SkyUpdateSeconds = 0.25;
	constexpr double TemperatureUpdateSeconds = 2.0;
}

ANativeRiverReach::ANativeRiverReach()
{
	// The base made Ground and Water and switched ticking on; the field
	// initialisers set every starting value.
}

ANativeRiverReach::~ANativeRiverReach() = default;

void ANativeRiverReach::BeginPlay()
{
	// Not the demo basin's BeginPlay: a reach never builds the demo model.
	AActor::BeginPlay();
}

void ANativeRiverReach::Tick(float DeltaSeconds)
{
	AActor::Tick(DeltaSeconds);
	if (!NativeModel)
	{
		return;
	}
	const double Dt = DeltaSeconds;
	if (!WorldModel)
	{
		StepBacklog = FMath::Min(StepBacklog + Dt, NativeBacklogCap);
		if (StepBacklog < ReachStepSeconds)
		{
			return;
		}
		// The backlog itself is decremented, not a count of whole steps taken:
		// its rounding decides how many passes a frame runs.
		while (StepBacklog >= ReachStepSeconds)
		{
			StepBacklog -= ReachStepSeconds;
			for (int32 Step = 0; Step < NativeStepsPerPass; ++Step)
			{
				NativeModel->Step(ReachStepSeconds);
			}
		}
		RefreshNativeWater();
		return;
	}

	if (bClimateOn)
	{
		// A long frame counts at most a quarter second on the clock and its timers.
		const double Counted = FMath::Min(Dt, ClimateMaxCountedSeconds);
		ClimateHours += Counted * ClimateGameHoursPerSecond;
		SkyTimer += Counted;
		TemperatureTimer += Counted;
		if (SkyTimer >= SkyUpdateSeconds)
		{
			SkyTimer = 0.0;
			UpdateSky();
		}
		if (TemperatureTimer >= TemperatureUpdateSeconds)
		{
			const double Elapsed = TemperatureTimer;
			TemperatureTimer = 0.0;
			UpdateWaterTemperature(Elapsed * ClimateGameHoursPerSecond, ClimateSunFactor(ClimateHours),
				ClimateAirCelsius(ClimateHours));
		}
	}

	StepBacklog = FMath::Min(Dt + StepBacklog, WorldBacklogCap);
	while (StepBacklog >= ReachStepSeconds)
	{
		StepBacklog -= ReachStepSeconds;
		for (int32 Step = 0; Step < WorldStepsPerPass; ++Step)
		{
			WorldModel->Step(ReachStepSeconds);
		}
	}

	// Uncapped game time, whether or not the water stepped; the remainder is dropped.
	SurfaceRefreshTimer += Dt;
	if (SurfaceRefreshTimer >= SurfaceRefreshSeconds)
	{
		SurfaceRefreshTimer = 0.0;
		RebuildWaterSurface();
	}
}

void ANativeRiverReach::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	RestoreLevelComponents();
	AActor::EndPlay(EndPlayReason);
}

void ANativeRiverReach::RestoreLevelComponents()
{
	for (const TPair<FIntPoint, FEditTile>& Entry : EditTiles)
	{
		if (ULandscapeComponent* Landscape = Entry.Value.LandscapeComponent.Get())
		{
			Landscape->SetVisibility(true, false);
		}
		if (ULandscapeHeightfieldCollisionComponent* Collision = Entry.Value.CollisionComponent.Get())
		{
			Collision->SetCollisionEnabled(Entry.Value.SavedCollision);
		}
	}
	if (bWorldBuilt)
	{
		// NativeCollision is set only where the native bed stood in for the landscape.
		if (IsValid(NativeCollision) && IsValid(NativeSurface))
		{
			NativeSurface->SetVisibility(true, false);
		}
		if (IsValid(NativeCollision))
		{
			NativeCollision->SetCollisionEnabled(SavedNativeCollision);
		}
		if (IsValid(NativeStream))
		{
			NativeStream->SetVisibility(true, false);
		}
	}
}

FVector ANativeRiverReach::GetViewStart()
{
	return ViewStart;
}

bool ANativeRiverReach::OwnsComponent(UPrimitiveComponent* Component)
{
	if (!Component)
	{
		return false;
	}
	if (AQuillmoorPatch::OwnsComponent(Component))
	{
		return true;
	}
	// Any landscape's collision counts, not only the reach's tiles.
	if (Component->IsA<ULandscapeHeightfieldCollisionComponent>())
	{
		return true;
	}
	for (const TPair<FIntPoint, FEditTile>& Entry : EditTiles)
	{
		if (Entry.Value.Mesh.Get() == Component)
		{
			return true;
		}
	}
	return false;
}
