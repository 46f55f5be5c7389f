#pragma once

#include "CoreMinimal.h"

class AActor;
class UActorComponent;
class UBoxComponent;
class UMaterialInterface;
class UStaticMesh;
class UStaticMeshComponent;

/** The engine's 100 cm cube that every block shows, and the stone that dresses it. */
inline const TCHAR* const CubeMeshPath = TEXT("/Engine/BasicShapes/Cube.Cube");
inline const TCHAR* const BlockStonePath = TEXT("/Game/Terrain/Materials/M_DepositStone.M_DepositStone");

/** One stone block of a wall, a sluice or the demo dam, and the box it collides with. */
struct FCubeBlock
{
	UStaticMeshComponent* Mesh = nullptr;
	UBoxComponent* Box = nullptr;
};

/**
 * Makes a block of the owner: the 100 cm Cube, movable and without collision of
 * its own, turned by Rotation, scaled to SizeCm and centred at Centre (world cm),
 * attached to the owner's root; and a box of extent 50 attached to it, which the
 * block's scale stretches over it exactly and which blocks as "BlockAllDynamic".
 * Both are the owner's instance components. Stone, when set, dresses the block.
 */
FCubeBlock MakeCubeBlock(AActor& Owner, UStaticMesh* Cube, UMaterialInterface* Stone, const FRotator& Rotation,
	const FVector& SizeCm, const FVector& Centre);

/** Takes a component that the owner made in play out of its instance components and destroys it; nothing for null. */
void DestroyInstanceComponent(AActor& Owner, UActorComponent* Component);
