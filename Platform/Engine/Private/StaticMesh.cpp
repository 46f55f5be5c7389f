/*
 * Reads and writes a mesh's material slots by index; reading outside the array gives null, and
 * writing a negative index does nothing.
 */
#include "Engine/StaticMesh.h"

#include "Materials/MaterialInterface.h"

UMaterialInterface* UStaticMesh::GetMaterial(int32 MaterialIndex) const
{
	return MaterialIndex >= 0 && MaterialIndex < Materials.Num() ? Materials[MaterialIndex].Get() : nullptr;
}

void UStaticMesh::SetMaterial(int32 MaterialIndex, UMaterialInterface* NewMaterial)
{
	if (MaterialIndex < 0)
	{
		return;
	}
	if (MaterialIndex >= Materials.Num())
	{
		// Grows just far enough: index 3 on an empty array makes 4 slots.
		Materials.SetNum(MaterialIndex + 1);
	}
	Materials[MaterialIndex] = NewMaterial;
}
