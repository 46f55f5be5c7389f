// UMovementComponent: moves its updated component, usually the actor's root.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"

class UPrimitiveComponent;
class USceneComponent;

class UMovementComponent : public UActorComponent
{
	UCLASS_BODY(UMovementComponent, UActorComponent)

public:
	UMovementComponent();

	TObjectPtr<USceneComponent> UpdatedComponent;
	TObjectPtr<UPrimitiveComponent> UpdatedPrimitive;
	// cm per second.
	FVector Velocity{0.0, 0.0, 0.0};

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
	// Negative is down, in cm per second squared: a body falling freely from rest reaches a
	// Velocity.Z of -980 after one second.
	virtual float GetGravityZ() const { return -980.0f; }
	virtual float GetMaxSpeed() const { return 0.0f; }
	// Clears the velocity and nothing else; the updated component stays where it is.
	virtual void StopMovementImmediately() { Velocity = FVector(0.0, 0.0, 0.0); }

protected:
	void InitializeComponent() override;
};
