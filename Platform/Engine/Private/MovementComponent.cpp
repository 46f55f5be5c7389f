/*
 * Chooses which component gets moved and passes the owning pawn's pending input to pawn movement.
 * Initialization falls back to the owner's root, but keeps a component that was set earlier.
 */
#include "GameFramework/MovementComponent.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PawnMovementComponent.h"

UMovementComponent::UMovementComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	bWantsInitializeComponent = true;
}

void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	UpdatedComponent = NewUpdatedComponent;
	// Null when the component is not a primitive, so UpdatedPrimitive needs its own check.
	UpdatedPrimitive = Cast<UPrimitiveComponent>(NewUpdatedComponent);
}

void UMovementComponent::InitializeComponent()
{
	UActorComponent::InitializeComponent();
	// Without a component of its own it moves the actor's root.
	if (!UpdatedComponent)
	{
		if (AActor* Owner = GetOwner())
		{
			SetUpdatedComponent(Owner->GetRootComponent());
		}
	}
}

APawn* UPawnMovementComponent::GetPawnOwner() const
{
	return Cast<APawn>(GetOwner());
}

FVector UPawnMovementComponent::ConsumeInputVector()
{
	APawn* Pawn = GetPawnOwner();
	// Without a pawn as owner the input reads as zero.
	return Pawn ? Pawn->ConsumeMovementInputVector() : FVector(0.0, 0.0, 0.0);
}
