#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "EngineUtils.h"
#include "FirstPlayerPawn.h"
#include "NativeRiverReach.h"
#include "PlacedProp.h"
#include "ReachGrid.h"

namespace
{
	/** Meshes of deposit props come from this folder, whatever the letter case. */
	const TCHAR* const DepositFolder = TEXT("/Game/Terrain/DepositsR2/");
	/** A prop whose ground moved less than this stays put, cm. */
	constexpr double PropFollowThresholdCm = 0.02;

	/** The level's deposit prop that the reach should keep on its ground, or false for any other actor. */
	bool IsDepositProp(const AStaticMeshActor& Actor)
	{
		const UStaticMeshComponent* Component = Actor.GetStaticMeshComponent();
		const UStaticMesh* Mesh = Component ? Component->GetStaticMesh() : nullptr;
		// A prop with collision belongs to the level, not to the reach.
		return Mesh && Component->GetCollisionEnabled() == ECollisionEnabled::NoCollision
			&& Mesh->GetPathName().StartsWith(DepositFolder, ESearchCase::IgnoreCase);
	}

	bool StrictlyInsideGrid(const FVector& Point)
	{
		const double Edge = -ReachGridOriginCm;
		return Point.X > -Edge && Point.X < Edge && Point.Y > -Edge && Point.Y < Edge;
	}
}

void ANativeRiverReach::CollectPlacedProps()
{
	for (TActorIterator<AStaticMeshActor> It(GetWorld()); It; ++It)
	{
		AStaticMeshActor* Actor = *It;
		if (!IsDepositProp(*Actor))
		{
			continue;
		}
		const FVector Location = ActorRootLocation(Actor);
		if (!StrictlyInsideGrid(Location))
		{
			continue;
		}
		FPlacedProp& Prop = PlacedProps.AddDefaulted_GetRef();
		Prop.Actor = Actor;
		Prop.Location = Location;
		Prop.HeightAboveGround = Location.Z - TerrainHeightAt(Location);
	}
}

void ANativeRiverReach::MovePropsToGround()
{
	for (const FPlacedProp& Prop : PlacedProps)
	{
		AStaticMeshActor* Actor = Prop.Actor.Get();
		if (!Actor)
		{
			continue;
		}
		const double Z = TerrainHeightAt(Prop.Location) + Prop.HeightAboveGround;
		if (FMath::Abs(Z - ActorRootLocation(Actor).Z) < PropFollowThresholdCm)
		{
			continue;
		}
		// Props stand Static until their ground first moves under them.
		UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
		if (Component && Component->Mobility != EComponentMobility::Movable)
		{
			Component->SetMobility(EComponentMobility::Movable);
		}
		Actor->SetActorLocation(
			FVector(Prop.Location.X, Prop.Location.Y, Z), false, nullptr, ETeleportType::TeleportPhysics);
	}
}
