// USkyLightComponent: the light of the sky all around.
#pragma once

#include "Components/LightComponentBase.h"

class USkyLightComponent : public ULightComponentBase
{
	UCLASS_BODY(USkyLightComponent, ULightComponentBase)

public:
	void SetIntensity(float NewIntensity) { Intensity = NewIntensity; }

	bool bRealTimeCapture = false;
};
