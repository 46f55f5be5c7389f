// UMaterialInterface: anything a primitive can be drawn with.
#pragma once

#include "Materials/MaterialAppearance.h"
#include "UObject/Object.h"

class UMaterialInterface : public UObject
{
	UCLASS_BODY(UMaterialInterface, UObject)

public:
	EBlendMode GetBlendMode() const { return Appearance.BlendMode; }
	bool IsTwoSided() const { return Appearance.bTwoSided; }

	// Set from the asset manifest.
	FMaterialAppearance Appearance;
};
