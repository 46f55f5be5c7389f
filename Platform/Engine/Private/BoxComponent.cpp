#include "Components/BoxComponent.h"

#include "Collision/OrientedBox.h"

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
	return BoxExtent * GetComponentTransform().GetScale3D().GetAbs();
}

bool UBoxComponent::TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime, bool bTraceComplex,
	FPrimitiveTraceResult& OutResult) const
{
	(void)bTraceComplex;
	const UE::Collision::FOrientedBox Box{GetComponentLocation(), GetComponentQuat(), GetScaledBoxExtent()};
	return UE::Collision::TraceOrientedBox(Box, Start, End, MaxTime, OutResult);
}

FBox UBoxComponent::GetCollisionBounds() const
{
	return UE::Collision::FOrientedBox{GetComponentLocation(), GetComponentQuat(), GetScaledBoxExtent()}.GetBounds();
}
