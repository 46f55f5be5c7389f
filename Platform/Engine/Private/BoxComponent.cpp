/*
 * Presents a box component to collision queries as an oriented box. Traces and bounds both build
 * that box afresh from the current transform and extent, so they agree on the shape.
 */
#include "Components/BoxComponent.h"

#include "Collision/OrientedBox.h"

namespace
{
	UE::Collision::FOrientedBox CollisionBox(const UBoxComponent& Component)
	{
		return {Component.GetComponentLocation(), Component.GetComponentQuat(), Component.GetScaledBoxExtent()};
	}
}

UShapeComponent::UShapeComponent()
{
	SetCollisionProfileName(UCollisionProfile::OverlapAllDynamic_ProfileName);
}

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	BoxExtent = InBoxExtent;
	MarkCollisionDirty();
}

FVector UBoxComponent::GetScaledBoxExtent() const
{
	// The absolute scale keeps a mirrored box's extent positive: 50 at scale -2 gives 100.
	return BoxExtent * GetComponentTransform().GetScale3D().GetAbs();
}

bool UBoxComponent::TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime, bool bTraceComplex,
	FPrimitiveTraceResult& OutResult) const
{
	(void)bTraceComplex;
	return UE::Collision::TraceOrientedBox(CollisionBox(*this), Start, End, MaxTime, OutResult);
}

FBox UBoxComponent::GetCollisionBounds() const
{
	return CollisionBox(*this).GetBounds();
}
