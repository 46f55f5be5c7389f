/*
 * Holds one tile's collision heights and answers line traces and bounds queries from them.
 * SetHeights stores the grid and has FHeightfieldTrace prepare its block bounds, which must happen
 * before traces can rely on them; the tracing itself is delegated to that class.
 */
#include "LandscapeHeightfieldCollisionComponent.h"

#include "HeightfieldTrace.h"
#include "LandscapeProxy.h"

ULandscapeHeightfieldCollisionComponent::ULandscapeHeightfieldCollisionComponent()
{
	Mobility = EComponentMobility::Static;
	SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
}

ALandscapeProxy* ULandscapeHeightfieldCollisionComponent::GetLandscapeProxy() const
{
	return Cast<ALandscapeProxy>(GetOwner());
}

void ULandscapeHeightfieldCollisionComponent::SetHeights(int32 InCollisionSizeQuads, const TArray<double>& InHeights)
{
	// Asserts on a wrong count, because GetVertexHeight indexes the array by this size without a
	// check of its own.
	checkf(InCollisionSizeQuads > 0 && InHeights.Num() == (InCollisionSizeQuads + 1) * (InCollisionSizeQuads + 1),
		"%d heights do not make a grid of %d quads", InHeights.Num(), InCollisionSizeQuads);
	CollisionSizeQuads = InCollisionSizeQuads;
	Heights = InHeights;
	// Runs after size and heights are both in place, since it works from this component's fields.
	FHeightfieldTrace::BuildBlockBounds(*this);
	MarkCollisionDirty();
}

bool ULandscapeHeightfieldCollisionComponent::TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime,
	bool bTraceComplex, FPrimitiveTraceResult& OutResult) const
{
	(void)bTraceComplex;
	return FHeightfieldTrace::Trace(*this, Start, End, MaxTime, OutResult);
}

FBox ULandscapeHeightfieldCollisionComponent::GetCollisionBounds() const
{
	// Without heights there is no surface, so an empty default box is returned.
	if (CollisionSizeQuads <= 0 || Heights.Num() == 0)
	{
		return FBox();
	}
	const FTransform& Transform = GetComponentTransform();
	const FVector Location = Transform.GetLocation();
	const FVector Scale = Transform.GetScale3D();
	const FVector Far(Location.X + Scale.X * CollisionSizeQuads, Location.Y + Scale.Y * CollisionSizeQuads, 0.0);
	// Min and max per axis keep the box ordered under a negative scale: location 0, scale -75 and
	// 126 quads give -9450 to 0. Heights are added without the Z scale.
	return FBox(FVector(FMath::Min(Location.X, Far.X), FMath::Min(Location.Y, Far.Y), Location.Z + MinHeight),
		FVector(FMath::Max(Location.X, Far.X), FMath::Max(Location.Y, Far.Y), Location.Z + MaxHeight));
}
