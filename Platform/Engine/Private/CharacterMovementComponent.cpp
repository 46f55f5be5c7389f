#include "GameFramework/CharacterMovementComponent.h"

#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"

#include <cmath>

namespace
{
	// Longest move of one substep, cm: short enough that a probe ahead of the
	// capsule sees every wall it could pass.
	constexpr double MaxSubstepDistance = 15.0;
	constexpr int32 MaxSubsteps = 64;
	// Gap kept between the capsule and what stops it, cm.
	constexpr double Skin = 0.5;
	// Where across the capsule's width the wall probes run, as fractions of the radius.
	constexpr double ProbeOffsets[] = {-0.95, -0.6, 0.0, 0.6, 0.95};
	// How far above its top a capsule buried by raised ground still finds the surface, cm.
	constexpr double BuriedReach = 1000.0;
}

struct UCharacterMovementComponent::FCapsuleShape
{
	double Radius = 0.0;
	double HalfHeight = 0.0;
};

UCharacterMovementComponent::UCharacterMovementComponent() = default;

ACharacter* UCharacterMovementComponent::GetCharacterOwner() const
{
	return Cast<ACharacter>(GetOwner());
}

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode)
{
	MovementMode = NewMovementMode;
	if (MovementMode != MOVE_Walking)
	{
		// A floor is kept only while walking, so a stale one cannot outlive a jump or fall.
		CurrentFloor = FHitResult();
	}
}

bool UCharacterMovementComponent::DoJump(bool bReplayingMoves)
{
	(void)bReplayingMoves;
	if (!IsMovingOnGround())
	{
		return false;
	}
	Velocity.Z = JumpZVelocity;
	SetMovementMode(MOVE_Falling);
	return true;
}

bool UCharacterMovementComponent::GetShape(FCapsuleShape& OutShape) const
{
	if (const UCapsuleComponent* Capsule = Cast<UCapsuleComponent>(UpdatedComponent.Get()))
	{
		OutShape.Radius = Capsule->GetScaledCapsuleRadius();
		OutShape.HalfHeight = Capsule->GetScaledCapsuleHalfHeight();
		// A zero radius counts as no shape, and the tick then moves nothing.
		return OutShape.Radius > 0.0;
	}
	return false;
}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType,
	FActorComponentTickFunction* ThisTickFunction)
{
	UPawnMovementComponent::TickComponent(DeltaTime, TickType, ThisTickFunction);
	FVector Input = ConsumeInputVector();
	ACharacter* Character = GetCharacterOwner();
	FCapsuleShape Shape;
	if (!Character || !GetShape(Shape) || !(DeltaTime > 0.0f) || MovementMode == MOVE_None)
	{
		return;
	}
	if (!bProbeParamsReady)
	{
		ProbeParams = FCollisionQueryParams(FName(TEXT("CharacterMovement")), false, Character);
		bProbeParamsReady = true;
	}

	FVector Feet = UpdatedComponent->GetComponentLocation() - FVector(0.0, 0.0, Shape.HalfHeight);
	ResolvePenetration(Shape, Feet);

	// A press counts once: held, or pressed in the air, it does not jump again.
	if (Character->ConsumeJumpPress() && Character->CanJump() && DoJump())
	{
		++Character->JumpCurrentCount;
	}

	Input.Z = 0.0;
	if (Input.SizeSquared() > 1.0)
	{
		Input = Input.GetSafeNormal();
	}
	Velocity.X = Input.X * MaxWalkSpeed;
	Velocity.Y = Input.Y * MaxWalkSpeed;
	if (IsFalling())
	{
		Velocity.Z = FMath::Max(Velocity.Z + static_cast<double>(GetGravityZ()) * DeltaTime,
			-static_cast<double>(TerminalVelocity));
	}
	else
	{
		Velocity.Z = 0.0;
	}

	const double Dt = DeltaTime;
	const double Travel = FMath::Max(FVector(Velocity.X, Velocity.Y, 0.0).Size(), FMath::Abs(Velocity.Z)) * Dt;
	const int32 Substeps = FMath::Clamp(static_cast<int32>(std::ceil(Travel / MaxSubstepDistance)), 1, MaxSubsteps);
	for (int32 Step = 0; Step < Substeps; ++Step)
	{
		MoveSubstep(Shape, Dt / Substeps, Feet);
	}
	UpdatedComponent->SetWorldLocation(Feet + FVector(0.0, 0.0, Shape.HalfHeight));
}

void UCharacterMovementComponent::ResolvePenetration(const FCapsuleShape& Shape, FVector& InOutFeet) const
{
	// Up to a step above the feet the floor search follows the ground anyway.
	// Ground may also come up over the whole capsule in one frame (a raise of
	// metres), so the search reaches well above its top; what lies between is
	// told apart by the trace up from the feet below.
	const double Low = InOutFeet.Z + MaxStepHeight + 1.0;
	const double Top = InOutFeet.Z + 2.0 * Shape.HalfHeight + BuriedReach;
	FHitResult Down;
	if (Top <= Low || !Trace(FVector(InOutFeet.X, InOutFeet.Y, Top), FVector(InOutFeet.X, InOutFeet.Y, Low), Down)
		|| Down.bStartPenetrating)
	{
		return;
	}
	// Solid from the feet up to that surface, or the surface itself seen from
	// below: the ground came up. An underside lower down is something the
	// capsule is under, and stays where it is.
	const double Surface = Down.ImpactPoint.Z;
	FHitResult Up;
	const FVector From(InOutFeet.X, InOutFeet.Y, InOutFeet.Z + Skin);
	if (Trace(From, FVector(InOutFeet.X, InOutFeet.Y, Surface + 1.0), Up) && !Up.bStartPenetrating
		&& Up.ImpactPoint.Z < Surface - 1.0)
	{
		return;
	}
	InOutFeet.Z = Surface;
}

void UCharacterMovementComponent::MoveSubstep(const FCapsuleShape& Shape, double DeltaTime, FVector& InOutFeet)
{
	const FVector Horizontal(Velocity.X * DeltaTime, Velocity.Y * DeltaTime, 0.0);
	if (Horizontal.SizeSquared() > 1e-8)
	{
		InOutFeet = MoveHorizontally(Shape, InOutFeet, Horizontal);
	}

	FHitResult Floor;
	if (IsMovingOnGround())
	{
		// Follow the ground up a step or down as far.
		if (FindFloor(InOutFeet, MaxStepHeight, MaxStepHeight, Floor))
		{
			// A trace that starts inside something gives no usable floor height, so the feet stay
			// where they are.
			InOutFeet.Z = Floor.bStartPenetrating ? InOutFeet.Z : Floor.ImpactPoint.Z;
			CurrentFloor = Floor;
		}
		else
		{
			// The vertical speed was zeroed for walking, so the fall starts from rest; the
			// remaining substeps take the falling branch.
			SetMovementMode(MOVE_Falling);
		}
		return;
	}

	const double Rise = Velocity.Z * DeltaTime;
	if (Rise > 0.0)
	{
		const double Clearance = CeilingClearance(Shape, InOutFeet, Rise);
		if (Clearance < Rise)
		{
			// Hitting a ceiling ends the rise at once, and the next substep takes the falling
			// path.
			Velocity.Z = 0.0;
		}
		InOutFeet.Z += FMath::Min(Rise, Clearance);
		return;
	}
	// Falling lands on anything within a step above the feet down to this substep's drop.
	if (FindFloor(InOutFeet, MaxStepHeight, -Rise, Floor))
	{
		InOutFeet.Z = Floor.bStartPenetrating ? InOutFeet.Z : Floor.ImpactPoint.Z;
		Land(Floor);
		return;
	}
	InOutFeet.Z += Rise;
}

void UCharacterMovementComponent::Land(const FHitResult& Floor)
{
	Velocity.Z = 0.0;
	SetMovementMode(MOVE_Walking);
	CurrentFloor = Floor;
	if (ACharacter* Character = GetCharacterOwner())
	{
		Character->Landed(Floor);
	}
}

FVector UCharacterMovementComponent::MoveHorizontally(const FCapsuleShape& Shape, const FVector& Feet, const FVector& Delta)
{
	const double Distance = Delta.Size();
	const FVector Direction = Delta / Distance;
	FVector WallNormal(0.0, 0.0, 0.0);
	const double Free = FreeDistance(Shape, Feet, Direction, Distance, WallNormal);
	FVector Moved = Feet + Direction * Free;
	if (Free >= Distance)
	{
		return Moved;
	}

	// Slide along the wall with what is left, and stop pushing into it.
	const FVector Normal = FVector(WallNormal.X, WallNormal.Y, 0.0).GetSafeNormal();
	if (Normal.IsNearlyZero())
	{
		return Moved;
	}
	// Negative means moving into the wall. With velocity (600, 600) and normal (-1, 0) it is -600,
	// so X drops to 0 and Y keeps its 600.
	const double Into = FVector(Velocity.X, Velocity.Y, 0.0) | Normal;
	if (Into < 0.0)
	{
		Velocity.X -= Normal.X * Into;
		Velocity.Y -= Normal.Y * Into;
	}
	FVector Rest = Direction * (Distance - Free);
	// Removes the part of the leftover move that points along the normal, leaving the slide.
	Rest -= Normal * (Rest | Normal);
	const double RestDistance = Rest.Size();
	if (RestDistance > 1e-4)
	{
		const FVector RestDirection = Rest / RestDistance;
		FVector IgnoredNormal;
		// The slide is probed as well, so in a corner it stops at the second wall.
		Moved += RestDirection * FreeDistance(Shape, Moved, RestDirection, RestDistance, IgnoredNormal);
	}
	return Moved;
}

double UCharacterMovementComponent::FreeDistance(const FCapsuleShape& Shape, const FVector& Feet, const FVector& Direction,
	double Distance, FVector& OutWallNormal) const
{
	const FVector Across(-Direction.Y, Direction.X, 0.0);
	const double Top = Feet.Z + 2.0 * Shape.HalfHeight - 2.0;
	// Above the highest step, at the middle, and just under the top.
	const double Heights[] = {FMath::Min(Feet.Z + MaxStepHeight + 1.0, Top), Feet.Z + Shape.HalfHeight, Top};
	double Free = Distance;
	for (const double Height : Heights)
	{
		for (const double Offset : ProbeOffsets)
		{
			const double Lateral = Offset * Shape.Radius;
			// Distance from the probe's start to the capsule's round front. For radius 34 and
			// offset 0.6 the lateral shift is 20.4 and this is 27.2.
			const double Front = std::sqrt(FMath::Max(0.0, Shape.Radius * Shape.Radius - Lateral * Lateral));
			const FVector Start = FVector(Feet.X, Feet.Y, Height) + Across * Lateral;
			FHitResult Hit;
			// A probe that starts inside something cannot tell which way is out; let it go.
			if (!Trace(Start, Start + Direction * (Front + Distance + Skin), Hit) || Hit.bStartPenetrating)
			{
				continue;
			}
			// A hit at 40 with a front of 27.2 allows 40 - 27.2 - 0.5 = 12.3 cm. Closer than front
			// plus skin gives 0, never a push backwards.
			const double Allowed = FMath::Max(0.0, static_cast<double>(Hit.Distance) - Front - Skin);
			// The normal comes from the nearest obstacle and is left untouched when nothing
			// shortens the move.
			if (Allowed < Free)
			{
				Free = Allowed;
				OutWallNormal = Hit.ImpactNormal;
			}
		}
	}
	return Free;
}

bool UCharacterMovementComponent::FindFloor(const FVector& Feet, double Above, double Below, FHitResult& OutFloor) const
{
	// One line down the capsule's centre, so the ground under the middle decides, not that under
	// the rim. It starts 1 cm higher than asked, so a floor exactly at that height is still
	// crossed.
	const FVector Start = Feet + FVector(0.0, 0.0, Above + 1.0);
	const FVector End = Feet - FVector(0.0, 0.0, Below + Skin);
	return Trace(Start, End, OutFloor);
}

double UCharacterMovementComponent::CeilingClearance(const FCapsuleShape& Shape, const FVector& Feet, double Rise) const
{
	const double Top = Feet.Z + 2.0 * Shape.HalfHeight;
	double Clearance = Rise;
	const FVector Spots[] = {FVector(0.0, 0.0, 0.0), FVector(0.7, 0.0, 0.0), FVector(-0.7, 0.0, 0.0),
		FVector(0.0, 0.7, 0.0), FVector(0.0, -0.7, 0.0)};
	for (const FVector& Spot : Spots)
	{
		const FVector Start(Feet.X + Spot.X * Shape.Radius, Feet.Y + Spot.Y * Shape.Radius, Top - 1.0);
		FHitResult Hit;
		if (Trace(Start, Start + FVector(0.0, 0.0, Rise + 1.0 + Skin), Hit) && !Hit.bStartPenetrating)
		{
			// Takes off the 1 cm by which the probe starts below the top, and the skin: a hit at
			// 11.5 leaves 10 cm to rise.
			Clearance = FMath::Min(Clearance, FMath::Max(0.0, static_cast<double>(Hit.Distance) - 1.0 - Skin));
		}
	}
	return Clearance;
}

bool UCharacterMovementComponent::Trace(const FVector& Start, const FVector& End, FHitResult& OutHit) const
{
	const UWorld* World = GetWorld();
	// Without a world nothing is hit, so a walking character finds no floor and starts to fall.
	return World && World->LineTraceSingleByChannel(OutHit, Start, End, ECC_Pawn, ProbeParams);
}
