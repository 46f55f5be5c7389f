// Making a landscape from heights in code: for tests, and for the level loader,
// which adds one component at a time.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

#include <functional>

class ALandscapeProxy;
class UClass;
class ULandscapeComponent;
class UWorld;

struct FLandscapeComponentDesc
{
	FName Name;
	FName CollisionName;
	// First grid vertex (column, row) of the component.
	int32 SectionBaseX = 0;
	int32 SectionBaseY = 0;
	// World location of its corner vertex (0, 0).
	FVector Location{0.0, 0.0, 0.0};
	// (ComponentSizeQuads + 1)^2 heights in cm above Location.Z, row-major.
	TArray<double> Heights;
	// Optional: one byte per paint layer per vertex, in the same order.
	TArray<uint8> LayerWeights;
	int32 NumLayers = 0;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	FName CollisionProfileName = TEXT("BlockAll");
};

// Adds a component and its collision component to the proxy, placed at
// Desc.Location under the proxy's root and registered. Null when the heights
// are not (ComponentSizeQuads + 1)^2 values.
ULandscapeComponent* AddLandscapeComponent(ALandscapeProxy* Proxy, const FLandscapeComponentDesc& Desc);

struct FLandscapeGridDesc
{
	// The landscape actor's world location (the corner vertex of component (0, 0))
	// and scale (the quad size in X and Y).
	FVector Location{-37800.0, -37800.0, 0.0};
	FVector Scale{75.0, 75.0, 100.0};
	int32 ComponentSizeQuads = 126;
	int32 ComponentsX = 8;
	int32 ComponentsY = 8;
	// Height in cm above Location.Z of grid vertex (I, J).
	std::function<double(int32 I, int32 J)> HeightAt = [](int32, int32) { return 0.0; };
	// Null: ALandscape.
	UClass* ProxyClass = nullptr;
	FName Name;
};

// Spawns a proxy with ComponentsX x ComponentsY components of heightfield
// collision, component (tx, ty) at Location + Scale * ComponentSizeQuads * (tx, ty),
// listed at index ty * ComponentsX + tx.
ALandscapeProxy* SpawnLandscapeGrid(UWorld* World, const FLandscapeGridDesc& Desc);
