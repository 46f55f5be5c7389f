/*
 * Hands out one default material per domain, made on first request and cached.
 */
#include "Materials/Material.h"

#include "UObject/Package.h"

UMaterial* UMaterial::GetDefaultMaterial(EMaterialDomain Domain)
{
	static UMaterial* Defaults[MD_RuntimeVirtualTexture + 1] = {};
	// A domain outside the range shares the surface slot, which keeps the index within the array.
	const int32 Slot = Domain >= MD_Surface && Domain <= MD_RuntimeVirtualTexture ? Domain : MD_Surface;
	if (!Defaults[Slot])
	{
		Defaults[Slot] = NewObject<UMaterial>(CreatePackage(TEXT("/Engine/EngineMaterials/DefaultMaterial")),
			FName(*FString::Printf(TEXT("DefaultMaterial_%d"), Slot)), RF_Public | RF_Standalone);
		Defaults[Slot]->MaterialDomain = static_cast<EMaterialDomain>(Slot);
	}
	return Defaults[Slot];
}
