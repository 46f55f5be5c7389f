// UCharacterMovementComponent: walking, falling and jumping for a character's
// upright capsule, against everything that blocks the pawn channel (landscape,
// boxes, procedural meshes with collision).
//
// It ticks right after its character, each frame: the horizontal velocity is
// the movement input (length at most 1) times MaxWalkSpeed, on the ground
// and in the air; walls stop the capsule and it slides along them; steps up to
// MaxStepHeight are climbed and floors followed down as far; without a floor
// it falls under gravity. Slopes steeper than about 45 degrees stop it as
// walls do. Ground that the world raised into or over the capsule between ticks,
// higher than a step, pushes the capsule up onto it before it moves, as the
// engine pushes a capsule out of what it overlaps. It is a stand-in: faithful
// in direction, speed and what stops it, not in the engine's exact kinematics.
// The capsule is probed with line traces on the pawn channel, ignoring its own
// actor.
#pragma once

#include "CoreMinimal.h"
#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "GameFramework/PawnMovementComponent.h"

class ACharacter;
class UCapsuleComponent;

enum EMovementMode : int
{
	MOVE_None = 0,
	MOVE_Walking = 1,
	MOVE_NavWalking = 2,
	MOVE_Falling = 3,
	MOVE_Swimming = 4,
	MOVE_Flying = 5,
	MOVE_Custom = 6,
	MOVE_MAX = 7,
};

class UCharacterMovementComponent : public UPawnMovementComponent
{
	UCLASS_BODY(UCharacterMovementComponent, UPawnMovementComponent)

public:
	UCharacterMovementComponent();

	float MaxWalkSpeed = 600.0f;
	float MaxStepHeight = 45.0f;
	float JumpZVelocity = 420.0f;
	float GravityScale = 1.0f;
	// Fastest fall, cm/s.
	float TerminalVelocity = 4000.0f;

	EMovementMode MovementMode = MOVE_Walking;

	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	void SetMovementMode(EMovementMode NewMovementMode);
	bool IsMovingOnGround() const override { return MovementMode == MOVE_Walking; }
	bool IsFalling() const override { return MovementMode == MOVE_Falling; }
	float GetMaxSpeed() const override { return MaxWalkSpeed; }
	float GetGravityZ() const override { return UMovementComponent::GetGravityZ() * GravityScale; }
	// Leaves the ground with JumpZVelocity; false when not on the ground.
	virtual bool DoJump(bool bReplayingMoves = false);
	ACharacter* GetCharacterOwner() const;

	// The floor under the capsule as of the last tick; bBlockingHit false when
	// there was none.
	const FHitResult& GetCurrentFloor() const { return CurrentFloor; }

private:
	struct FCapsuleShape;

	bool GetShape(FCapsuleShape& OutShape) const;
	// Lifts the feet onto ground that rose into the capsule since the last tick.
	void ResolvePenetration(const FCapsuleShape& Shape, FVector& InOutFeet) const;
	void MoveSubstep(const FCapsuleShape& Shape, double DeltaTime, FVector& InOutFeet);
	FVector MoveHorizontally(const FCapsuleShape& Shape, const FVector& Feet, const FVector& Delta);
	double FreeDistance(const FCapsuleShape& Shape, const FVector& Feet, const FVector& Direction, double Distance,
		FVector& OutWallNormal) const;
	bool FindFloor(const FVector& Feet, double Above, double Below, FHitResult& OutFloor) const;
	double CeilingClearance(const FCapsuleShape& Shape, const FVector& Feet, double Rise) const;
	bool Trace(const FVector& Start, const FVector& End, FHitResult& OutHit) const;
	void Land(const FHitResult& Floor);

	FHitResult CurrentFloor;
	// Built once: the owner is ignored by every probe.
	FCollisionQueryParams ProbeParams;
	bool bProbeParamsReady = false;
};
