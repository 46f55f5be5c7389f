// APointLight: a light actor with a point light component.
#pragma once

#include "Components/PointLightComponent.h"
#include "Engine/Light.h"

class APointLight : public ALight
{
	UCLASS_BODY(APointLight, ALight)

public:
	APointLight();

	TObjectPtr<UPointLightComponent> PointLightComponent;
};
