// ACharacter: a pawn that walks: an upright capsule (radius 34, half height
// 88, profile "Pawn") as its root and a character movement component.
#pragma once

#include "Components/CapsuleComponent.h"
#include "CoreMinimal.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/Pawn.h"
#include "UObject/ObjectPtr.h"

class ACharacter : public APawn
{
	UCLASS_BODY(ACharacter, APawn)

public:
	ACharacter();

	static FName CapsuleComponentName;
	static FName CharacterMovementComponentName;

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }
	UPawnMovementComponent* GetMovementComponent() const override;

	// A press jumps once, from the ground, at the next movement; holding it does
	// not jump again, and a press released within the same frame still jumps.
	virtual void Jump();
	virtual void StopJumping();
	virtual bool CanJump() const;
	virtual void Landed(const FHitResult& Hit);
	// Whether a press is waiting for the movement; clears it.
	bool ConsumeJumpPress();

	bool bPressedJump = false;
	int32 JumpMaxCount = 1;
	int32 JumpCurrentCount = 0;

private:
	bool bJumpPressPending = false;
	TObjectPtr<UCapsuleComponent> CapsuleComponent;
	TObjectPtr<UCharacterMovementComponent> CharacterMovement;
};
