/*
 * Gives a component the collision shape and materials of its mesh. Traces and collision bounds are
 * both computed on demand from one oriented box, made from the mesh's local bounds and the
 * component's current transform, so the two agree. Without a mesh, or with invalid mesh bounds,
 * nothing is hit and the bounds are a default box.
 */
#include "Components/StaticMeshComponent.h"

#include "Collision/OrientedBox.h"
#include "Engine/StaticMesh.h"

namespace
{
	UE::Collision::FOrientedBox MeshBox(const UStaticMesh& Mesh, const FTransform& ComponentToWorld)
	{
		const FBox Local = Mesh.GetBoundingBox();
		// Absolute, because a mirroring scale of -2 would otherwise turn a half extent of 50 into
		// -100.
		const FVector Scale = ComponentToWorld.GetScale3D().GetAbs();
		return {ComponentToWorld.TransformPosition(Local.GetCenter()), ComponentToWorld.GetRotation(),
			Local.GetExtent() * Scale};
	}
}

UStaticMeshComponent::UStaticMeshComponent()
{
	// Level meshes do not move unless made Movable.
	Mobility = EComponentMobility::Static;
	SetCollisionProfileName(UCollisionProfile::BlockAll_ProfileName);
}

bool UStaticMeshComponent::SetStaticMesh(UStaticMesh* NewMesh)
{
	if (NewMesh == StaticMesh)
	{
		return false;
	}
	StaticMesh = NewMesh;
	MarkCollisionDirty();
	return true;
}

UMaterialInterface* UStaticMeshComponent::GetMaterial(int32 ElementIndex) const
{
	if (UMaterialInterface* Override = UMeshComponent::GetMaterial(ElementIndex))
	{
		return Override;
	}
	return StaticMesh ? StaticMesh->GetMaterial(ElementIndex) : nullptr;
}

int32 UStaticMeshComponent::GetNumMaterials() const
{
	const int32 MeshSlots = StaticMesh ? StaticMesh->GetNumMaterials() : 0;
	// The larger count wins: 2 mesh slots and 3 from the base class give 3.
	return FMath::Max(MeshSlots, UMeshComponent::GetNumMaterials());
}

bool UStaticMeshComponent::TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime, bool bTraceComplex,
	FPrimitiveTraceResult& OutResult) const
{
	(void)bTraceComplex;
	if (!StaticMesh || !StaticMesh->GetBoundingBox().IsValid)
	{
		return false;
	}
	return UE::Collision::TraceOrientedBox(MeshBox(*StaticMesh, GetComponentTransform()), Start, End, MaxTime, OutResult);
}

FBox UStaticMeshComponent::GetCollisionBounds() const
{
	if (!StaticMesh || !StaticMesh->GetBoundingBox().IsValid)
	{
		return FBox();
	}
	return MeshBox(*StaticMesh, GetComponentTransform()).GetBounds();
}
