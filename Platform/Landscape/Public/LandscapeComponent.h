// ULandscapeComponent: one square of a landscape, ComponentSizeQuads quads a side.
// It draws; its heightfield collision component collides.
#pragma once

#include "Components/PrimitiveComponent.h"
#include "UObject/ObjectPtr.h"

class ALandscapeProxy;
class ULandscapeHeightfieldCollisionComponent;

class ULandscapeComponent : public UPrimitiveComponent
{
	UCLASS_BODY(ULandscapeComponent, UPrimitiveComponent)

public:
	ULandscapeComponent();

	ULandscapeHeightfieldCollisionComponent* GetCollisionComponent() const { return CollisionComponent; }
	void SetCollisionComponent(ULandscapeHeightfieldCollisionComponent* InCollisionComponent)
	{
		CollisionComponent = InCollisionComponent;
	}
	ALandscapeProxy* GetLandscapeProxy() const;

	int32 SectionBaseX = 0;
	int32 SectionBaseY = 0;
	int32 ComponentSizeQuads = 0;
	int32 SubsectionSizeQuads = 0;
	int32 NumSubsections = 1;

	// For drawing: (ComponentSizeQuads + 1)^2 heights in cm above the component's
	// world Z, vertex (c, r) at r * (ComponentSizeQuads + 1) + c, and per vertex
	// one weight byte per paint layer.
	TArray<double> Heights;
	TArray<uint8> LayerWeights;
	int32 NumLayers = 0;

	TObjectPtr<ULandscapeHeightfieldCollisionComponent> CollisionComponent;
};
