// UDirectionalLightComponent: the sun or the moon; it shines along its forward
// vector.
#pragma once

#include "Components/LightComponent.h"

// Adds dynamic shadow distance and atmosphere sun settings to a light component. Each setter only
// stores its value in the matching public field and notifies nothing, so writing the field
// directly has the same effect. The atmosphere sun flag starts off.
class UDirectionalLightComponent : public ULightComponent
{
	UCLASS_BODY(UDirectionalLightComponent, ULightComponent)

public:
	void SetDynamicShadowDistanceMovableLight(float NewValue) { DynamicShadowDistanceMovableLight = NewValue; }
	void SetAtmosphereSunLight(bool bNewValue) { bAtmosphereSunLight = bNewValue; }
	void SetAtmosphereSunLightIndex(int32 NewValue) { AtmosphereSunLightIndex = NewValue; }
	void SetAtmosphereSunDiskColorScale(FLinearColor NewValue) { AtmosphereSunDiskColorScale = NewValue; }

	float DynamicShadowDistanceMovableLight = 20000.0f;
	bool bAtmosphereSunLight = false;
	int32 AtmosphereSunLightIndex = 0;
	FLinearColor AtmosphereSunDiskColorScale = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
};
