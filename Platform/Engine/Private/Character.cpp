/*
 * Sets up a walking character, with a capsule as root and a movement component that moves it, and
 * keeps its jump state. Jump leaves a pending press that the movement tick consumes, checks with
 * CanJump and counts; Landed resets the count.
 */
#include "GameFramework/Character.h"

FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));
FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));

ACharacter::ACharacter()
{
	PrimaryActorTick.bCanEverTick = true;
	bUseControllerRotationPitch = false;
	bUseControllerRotationYaw = true;
	bUseControllerRotationRoll = false;

	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
	CapsuleComponent->InitCapsuleSize(34.0f, 88.0f);
	CapsuleComponent->SetCollisionProfileName(UCollisionProfile::Pawn_ProfileName);
	RootComponent = CapsuleComponent;

	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);
	CharacterMovement->SetUpdatedComponent(CapsuleComponent);
}

UPawnMovementComponent* ACharacter::GetMovementComponent() const
{
	return CharacterMovement;
}

void ACharacter::Jump()
{
	bPressedJump = true;
	// Kept apart from bPressedJump, which stays true while held; this one is cleared by the first
	// ConsumeJumpPress.
	bJumpPressPending = true;
}

bool ACharacter::ConsumeJumpPress()
{
	const bool bPending = bJumpPressPending;
	bJumpPressPending = false;
	return bPending;
}

void ACharacter::StopJumping()
{
	bPressedJump = false;
}

bool ACharacter::CanJump() const
{
	return CharacterMovement && CharacterMovement->IsMovingOnGround() && JumpCurrentCount < JumpMaxCount;
}

void ACharacter::Landed(const FHitResult& Hit)
{
	(void)Hit;
	JumpCurrentCount = 0;
}
