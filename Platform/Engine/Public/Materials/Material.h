// UMaterial, and the engine's default material that stands in for a missing one.
#pragma once

#include "Materials/MaterialDomain.h"
#include "Materials/MaterialInterface.h"

class UMaterial : public UMaterialInterface
{
	UCLASS_BODY(UMaterial, UMaterialInterface)

public:
	EMaterialDomain MaterialDomain = MD_Surface;

	// Never null: one fixed material per domain for the whole process.
	static UMaterial* GetDefaultMaterial(EMaterialDomain Domain);
};
