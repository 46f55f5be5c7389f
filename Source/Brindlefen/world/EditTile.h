#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "UObject/WeakObjectPtrTemplates.h"

class ULandscapeComponent;
class ULandscapeHeightfieldCollisionComponent;
class UProceduralMeshComponent;

/**
 * A 126 x 126-cell tile whose ground the reach draws itself: the traced heights
 * of its 127 x 127 vertices and the level components it stands in for.
 */
struct FEditTile
{
	/** Ground heights without edit offsets, cm; tile-local vertex (c, r) at r * 127 + c. */
	TArray<double> BaseHeights;
	/** The level's landscape component of the tile, hidden once the mesh shows. */
	TWeakObjectPtr<ULandscapeComponent> LandscapeComponent;
	/** Its heightfield collision, switched off once the mesh collides. */
	TWeakObjectPtr<ULandscapeHeightfieldCollisionComponent> CollisionComponent;
	/** The tile's own terrain mesh, section 0. */
	TWeakObjectPtr<UProceduralMeshComponent> Mesh;
	/** The collision setting of CollisionComponent when the record was made. */
	ECollisionEnabled::Type SavedCollision = ECollisionEnabled::NoCollision;
};
