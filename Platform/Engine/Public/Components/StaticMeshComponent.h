// UStaticMeshComponent: shows a static mesh; collides as the mesh's bounding box
// under the component's transform while its collision is on.
#pragma once

#include "Components/MeshComponent.h"
#include "UObject/ObjectPtr.h"

class UStaticMesh;

class UStaticMeshComponent : public UMeshComponent
{
	UCLASS_BODY(UStaticMeshComponent, UMeshComponent)

public:
	UStaticMeshComponent();

	// False when the mesh is already the one shown.
	virtual bool SetStaticMesh(UStaticMesh* NewMesh);
	UStaticMesh* GetStaticMesh() const { return StaticMesh; }

	// A slot without its own material shows the mesh's.
	UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	int32 GetNumMaterials() const override;

	bool TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime, bool bTraceComplex,
		FPrimitiveTraceResult& OutResult) const override;
	FBox GetCollisionBounds() const override;

private:
	TObjectPtr<UStaticMesh> StaticMesh;
};
