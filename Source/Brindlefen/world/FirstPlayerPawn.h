#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

/** The pawn of the world's first player controller, or null without either. */
inline APawn* FirstPlayerPawn(const UWorld* World)
{
	const APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
	return Controller ? Controller->GetPawn() : nullptr;
}

/** Where an actor stands: its root component's world location, or the origin without an actor or root. */
inline FVector ActorRootLocation(const AActor* Actor)
{
	const USceneComponent* Root = Actor ? Actor->GetRootComponent() : nullptr;
	return Root ? Root->GetComponentLocation() : FVector::ZeroVector;
}
