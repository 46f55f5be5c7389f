// UStaticMesh: a mesh asset: its bounds, which collision and placement use, and
// its sections for a renderer.
#pragma once

#include "Math/Box.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class UMaterialInterface;

// One section of a mesh in the mesh's own space; triangle (a, b, c) faces the
// side of (c - a) x (b - a).
struct FStaticMeshSectionData
{
	int32 MaterialIndex = 0;
	TArray<FVector> Positions;
	TArray<FVector> Normals;
	TArray<FVector2D> UV0;
	TArray<int32> Triangles;
};

class UStaticMesh : public UObject
{
	UCLASS_BODY(UStaticMesh, UObject)

public:
	// Local bounds; the engine's cube is 100 cm, centred on its origin.
	FBox GetBoundingBox() const { return LocalBounds; }
	void SetBoundingBox(const FBox& InLocalBounds) { LocalBounds = InLocalBounds; }

	UMaterialInterface* GetMaterial(int32 MaterialIndex) const;
	void SetMaterial(int32 MaterialIndex, UMaterialInterface* NewMaterial);
	int32 GetNumMaterials() const { return Materials.Num(); }
	int32 GetNumSections(int32 LODIndex = 0) const { return LODIndex == 0 ? Sections.Num() : 0; }

	TArray<FStaticMeshSectionData> Sections;

private:
	FBox LocalBounds{FVector(-50.0, -50.0, -50.0), FVector(50.0, 50.0, 50.0)};
	TArray<TObjectPtr<UMaterialInterface>> Materials;
};
