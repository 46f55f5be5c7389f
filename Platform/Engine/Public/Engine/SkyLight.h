// ASkyLight: an actor holding the sky light.
#pragma once

#include "Components/SkyLightComponent.h"
#include "GameFramework/Actor.h"

class ASkyLight : public AActor
{
	UCLASS_BODY(ASkyLight, AActor)

public:
	ASkyLight();

	USkyLightComponent* GetLightComponent() const { return LightComponent; }

	TObjectPtr<USkyLightComponent> LightComponent;
};
