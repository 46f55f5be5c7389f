// UShapeComponent: a primitive whose collision is a simple shape. New shapes
// overlap rather than block ("OverlapAllDynamic") until given a profile.
#pragma once

#include "Components/PrimitiveComponent.h"

class UShapeComponent : public UPrimitiveComponent
{
	UCLASS_BODY(UShapeComponent, UPrimitiveComponent)

public:
	UShapeComponent();

	FColor ShapeColor = FColor(223, 149, 157, 255);
};
