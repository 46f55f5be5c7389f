// UMaterialInterface: anything a primitive can be drawn with.
#pragma once

#include "UObject/Object.h"

class UMaterialInterface : public UObject
{
	UCLASS_BODY(UMaterialInterface, UObject)

public:
	// What a renderer of the stand-in shows: a flat colour, and whether the
	// surface lets light through. Set from the asset manifest.
	FLinearColor PreviewBaseColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
	bool bPreviewTranslucent = false;
	// True for materials that take their colour from the vertex colours.
	bool bPreviewUsesVertexColor = false;
};
