/*
 * Builds a block out of two components on one actor, a mesh that is seen and a child box that
 * collides, and takes single components down again. The mesh is placed and registered first,
 * because the box hangs from it and gets its place, turn and size from it.
 */
#include "CubeBlock.h"

#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "GameFramework/Actor.h"

FCubeBlock MakeCubeBlock(AActor& Owner, UStaticMesh* Cube, UMaterialInterface* Stone, const FRotator& Rotation,
	const FVector& SizeCm, const FVector& Centre)
{
	FCubeBlock Block;
	Block.Mesh = NewObject<UStaticMeshComponent>(&Owner);
	Owner.AddInstanceComponent(Block.Mesh);
	Block.Mesh->SetupAttachment(Owner.GetRootComponent());
	Block.Mesh->SetMobility(EComponentMobility::Movable);
	Block.Mesh->SetStaticMesh(Cube);
	if (Stone)
	{
		Block.Mesh->SetMaterial(0, Stone);
	}
	// The box collides instead, so a gate's collision moves with its block.
	Block.Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Block.Mesh->SetWorldRotation(Rotation);
	// The cube is 100 cm wide, so a size of 250 cm becomes a scale of 2.5.
	Block.Mesh->SetWorldScale3D(SizeCm * 0.01);
	Block.Mesh->SetWorldLocation(Centre);
	Block.Mesh->RegisterComponent();

	Block.Box = NewObject<UBoxComponent>(&Owner);
	Owner.AddInstanceComponent(Block.Box);
	Block.Box->SetupAttachment(Block.Mesh);
	Block.Box->SetMobility(EComponentMobility::Movable);
	// Half sizes before scaling: the mesh's scale of 2.5 makes this 50 reach 125 cm each way.
	Block.Box->SetBoxExtent(FVector(50.0, 50.0, 50.0));
	Block.Box->SetCollisionProfileName(TEXT("BlockAllDynamic"), true);
	Block.Box->RegisterComponent();
	return Block;
}

void DestroyInstanceComponent(AActor& Owner, UActorComponent* Component)
{
	if (Component)
	{
		Owner.RemoveInstanceComponent(Component);
		Component->DestroyComponent(false);
	}
}
