// ULightComponentBase: what every light has: intensity, colour, shadows.
#pragma once

#include "Components/SceneComponent.h"

class ULightComponentBase : public USceneComponent
{
	UCLASS_BODY(ULightComponentBase, USceneComponent)

public:
	ULightComponentBase();

	void SetCastShadows(bool bNewValue) { CastShadows = bNewValue; }
	// The colour the light shines with, decoded from its stored 8-bit sRGB form.
	FLinearColor GetLightColor() const;

	float Intensity = 10.0f;
	FColor LightColor = FColor(255, 255, 255, 255);
	bool CastShadows = true;
	bool bAffectsWorld = true;
	float IndirectLightingIntensity = 1.0f;
	float VolumetricScatteringIntensity = 1.0f;
};
