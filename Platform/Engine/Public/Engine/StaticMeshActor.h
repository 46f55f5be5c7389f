// AStaticMeshActor: an actor showing one static mesh, its component as root.
#pragma once

#include "Components/StaticMeshComponent.h"
#include "GameFramework/Actor.h"

class AStaticMeshActor : public AActor
{
	UCLASS_BODY(AStaticMeshActor, AActor)

public:
	AStaticMeshActor();

	UStaticMeshComponent* GetStaticMeshComponent() const { return StaticMeshComponent; }

	TObjectPtr<UStaticMeshComponent> StaticMeshComponent;
};
