// ADirectionalLight: a light actor with a directional light component.
#pragma once

#include "Components/DirectionalLightComponent.h"
#include "Engine/Light.h"

class ADirectionalLight : public ALight
{
	UCLASS_BODY(ADirectionalLight, ALight)

public:
	ADirectionalLight();

	UDirectionalLightComponent* GetComponent() const { return static_cast<UDirectionalLightComponent*>(LightComponent.Get()); }
};
