/*
 * Holds a capsule's size and keeps its half height at least as large as its radius. The setters
 * all go through InitCapsuleSize, which enforces this.
 */
#include "Components/CapsuleComponent.h"

UCapsuleComponent::UCapsuleComponent() = default;

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
	CapsuleRadius = FMath::Max(0.0f, InRadius);
	// The radius must be clamped first, as it is the lower limit here: a radius of 50 with half
	// height 30 is stored as 50 and 50.
	CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	InitCapsuleSize(InRadius, InHalfHeight);
}

void UCapsuleComponent::SetCapsuleRadius(float Radius, bool bUpdateOverlaps)
{
	SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps);
}

void UCapsuleComponent::SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps)
{
	SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps);
}

float UCapsuleComponent::GetScaledCapsuleRadius() const
{
	const FVector Scale = GetComponentScale();
	// The narrower horizontal scale wins: radius 34 at scale (2, 3) gives 68.
	return CapsuleRadius * static_cast<float>(FMath::Min(FMath::Abs(Scale.X), FMath::Abs(Scale.Y)));
}

float UCapsuleComponent::GetScaledCapsuleHalfHeight() const
{
	return CapsuleHalfHeight * static_cast<float>(FMath::Abs(GetComponentScale().Z));
}

void UCapsuleComponent::GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
{
	OutRadius = GetScaledCapsuleRadius();
	OutHalfHeight = GetScaledCapsuleHalfHeight();
}
