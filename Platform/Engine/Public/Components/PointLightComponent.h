// UPointLightComponent: a light shining from a point in every direction.
#pragma once

#include "Components/LocalLightComponent.h"

class UPointLightComponent : public ULocalLightComponent
{
	UCLASS_BODY(UPointLightComponent, ULocalLightComponent)

public:
	float SourceRadius = 0.0f;
};
