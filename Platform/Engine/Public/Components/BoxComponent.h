// UBoxComponent: an oriented box of half extent BoxExtent times the world scale,
// centred on the component and turned with it.
#pragma once

#include "Components/ShapeComponent.h"

class UBoxComponent : public UShapeComponent
{
	UCLASS_BODY(UBoxComponent, UShapeComponent)

public:
	void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
	void InitBoxExtent(const FVector& InBoxExtent) { SetBoxExtent(InBoxExtent, false); }
	FVector GetUnscaledBoxExtent() const { return BoxExtent; }
	FVector GetScaledBoxExtent() const;

	bool TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime, bool bTraceComplex,
		FPrimitiveTraceResult& OutResult) const override;
	FBox GetCollisionBounds() const override;

private:
	FVector BoxExtent{32.0, 32.0, 32.0};
};
