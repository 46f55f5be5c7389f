#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class AStaticMeshActor;

/** A deposit prop of the level that keeps its height above the ground when the ground changes. */
struct FPlacedProp
{
	TWeakObjectPtr<AStaticMeshActor> Actor;
	/** World location of the actor's root when recorded, cm; only x and y are used later. */
	FVector Location = FVector::ZeroVector;
	/** Location.Z minus the terrain height at Location when recorded, cm. */
	double HeightAboveGround = 0.0;
};
