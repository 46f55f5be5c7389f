// ULandscapeHeightfieldCollisionComponent: the collision of one landscape
// component: (ComponentSizeQuads + 1)^2 heights held as doubles, in cm above the
// component's world Z (already decoded; the Z scale does not apply to them).
//
// Each quad is split along its diagonal from local vertex (c, r) to (c + 1, r + 1),
// the triangle with fx >= fy on the X side. A vertical trace meets the surface at
// the height of that triangle under it, and exactly at the stored height over a
// vertex; its X and Y range is closed, so a trace on a shared edge hits. Long
// traces walk blocks of quads with known height bounds. The component is taken
// to be unrotated; its world X and Y scale is the quad size.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "UObject/ObjectPtr.h"

class ALandscapeProxy;
class ULandscapeComponent;

class ULandscapeHeightfieldCollisionComponent : public UPrimitiveComponent
{
	UCLASS_BODY(ULandscapeHeightfieldCollisionComponent, UPrimitiveComponent)

public:
	ULandscapeHeightfieldCollisionComponent();

	ULandscapeComponent* GetRenderComponent() const { return RenderComponent; }
	ALandscapeProxy* GetLandscapeProxy() const;

	// Replaces the heights: (InCollisionSizeQuads + 1)^2 values, row-major.
	void SetHeights(int32 InCollisionSizeQuads, const TArray<double>& InHeights);
	const TArray<double>& GetHeights() const { return Heights; }
	double GetVertexHeight(int32 Column, int32 Row) const { return Heights[Row * (CollisionSizeQuads + 1) + Column]; }

	bool TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime, bool bTraceComplex,
		FPrimitiveTraceResult& OutResult) const override;
	FBox GetCollisionBounds() const override;

	int32 SectionBaseX = 0;
	int32 SectionBaseY = 0;
	int32 CollisionSizeQuads = 0;
	float CollisionScale = 1.0f;
	TObjectPtr<ULandscapeComponent> RenderComponent;

private:
	friend class FHeightfieldTrace;

	TArray<double> Heights;
	// Height bounds of blocks of BlockQuads x BlockQuads quads, row-major.
	TArray<double> BlockMin;
	TArray<double> BlockMax;
	int32 BlocksPerSide = 0;
	double MinHeight = 0.0;
	double MaxHeight = 0.0;
};
