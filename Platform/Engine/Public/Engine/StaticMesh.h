// UStaticMesh: a mesh asset. The stand-in keeps its bounds, which is all that
// collision and placement need, and a simple shape for a renderer.
#pragma once

#include "Math/Box.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class UMaterialInterface;

enum class EStaticMeshPreviewShape : uint8
{
	Box,
	Cylinder,
	Sphere,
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
	int32 GetNumSections(int32 LODIndex = 0) const { return LODIndex == 0 ? FMath::Max(1, Materials.Num()) : 0; }

	EStaticMeshPreviewShape PreviewShape = EStaticMeshPreviewShape::Box;

private:
	FBox LocalBounds{FVector(-50.0, -50.0, -50.0), FVector(50.0, 50.0, 50.0)};
	TArray<TObjectPtr<UMaterialInterface>> Materials;
};
