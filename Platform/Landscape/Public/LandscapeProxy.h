// ALandscapeProxy: an actor holding landscape components and their heightfield
// collision. The components sit on the proxy's root, whose scale is the
// landscape's (quad size in X and Y).
#pragma once

#include "GameFramework/Actor.h"
#include "UObject/ObjectPtr.h"

class ULandscapeComponent;
class ULandscapeHeightfieldCollisionComponent;
class UMaterialInterface;

class ALandscapeProxy : public AActor
{
	UCLASS_BODY(ALandscapeProxy, AActor)

public:
	ALandscapeProxy();

	UMaterialInterface* GetLandscapeMaterial(int8 InLODIndex = INDEX_NONE) const;

	// May hold nulls, as a level's can.
	TArray<TObjectPtr<ULandscapeComponent>> LandscapeComponents;
	TArray<TObjectPtr<ULandscapeHeightfieldCollisionComponent>> CollisionComponents;
	int32 ComponentSizeQuads = 0;
	int32 SubsectionSizeQuads = 0;
	int32 NumSubsections = 1;
	TObjectPtr<UMaterialInterface> LandscapeMaterial;
	// The paint layers, in the order of each component's layer weights.
	TArray<FString> PaintLayerNames;
};
