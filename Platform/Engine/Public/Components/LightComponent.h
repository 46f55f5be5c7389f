// ULightComponent: a light that shines into the scene. The setters the climate
// uses keep what they were given, so tests can read the exact input.
#pragma once

#include "Components/LightComponentBase.h"

class ULightComponent : public ULightComponentBase
{
	UCLASS_BODY(ULightComponent, ULightComponentBase)

public:
	void SetIntensity(float NewIntensity) { Intensity = NewIntensity; }
	// Stores the colour as 8-bit, sRGB-encoded when bSRGB; the linear input and
	// the flag are kept beside it.
	void SetLightColor(FLinearColor NewLightColor, bool bSRGB = true);
	void SetIndirectLightingIntensity(float NewIntensity) { IndirectLightingIntensity = NewIntensity; }
	void SetSpecularScale(float NewValue) { SpecularScale = NewValue; }
	void SetAffectTranslucentLighting(bool bNewValue) { bAffectTranslucentLighting = bNewValue; }
	// Counted, so a test can see that an unchanged priority is not set again.
	void SetForwardShadingPriority(int32 NewValue);
	int32 GetForwardShadingPriorityCallCount() const { return ForwardShadingPriorityCalls; }

	float SpecularScale = 1.0f;
	bool bAffectTranslucentLighting = true;
	int32 ForwardShadingPriority = 0;
	float Temperature = 6500.0f;
	bool bUseTemperature = false;

	FLinearColor LastLightColorInput = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
	bool bLastLightColorSRGB = true;

private:
	int32 ForwardShadingPriorityCalls = 0;
};
