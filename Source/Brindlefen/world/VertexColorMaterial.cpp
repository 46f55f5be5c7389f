/*
 * Resolves an engine asset by path on every call, keeping no pointer between calls.
 */
#include "VertexColorMaterial.h"

#include "Materials/Material.h"
#include "Materials/MaterialInterface.h"
#include "UObject/UObjectGlobals.h"

UMaterialInterface* LoadVertexColorMaterial()
{
	UMaterialInterface* Material = LoadObject<UMaterialInterface>(
		nullptr, TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial"));
	// The fallback still draws, but without the vertex colours.
	return Material ? Material : UMaterial::GetDefaultMaterial(MD_Surface);
}
