// UPawnMovementComponent: movement of a pawn, driven by its movement input.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/MovementComponent.h"

class APawn;

class UPawnMovementComponent : public UMovementComponent
{
	UCLASS_BODY(UPawnMovementComponent, UMovementComponent)

public:
	UPawnMovementComponent() = default;

	APawn* GetPawnOwner() const;
	// The pawn's movement input since the last call, cleared.
	FVector ConsumeInputVector();

	virtual bool IsMovingOnGround() const { return false; }
	virtual bool IsFalling() const { return false; }
};
