/*
 * Builds an actor whose root is a static mesh component.
 */
#include "Engine/StaticMeshActor.h"

AStaticMeshActor::AStaticMeshActor()
{
	StaticMeshComponent = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("StaticMeshComponent0"));
	RootComponent = StaticMeshComponent;
}
