// ALight: an actor whose root is a light component.
#pragma once

#include "Components/LightComponent.h"
#include "GameFramework/Actor.h"

class ALight : public AActor
{
	UCLASS_BODY(ALight, AActor)

public:
	ULightComponent* GetLightComponent() const { return LightComponent; }

	TObjectPtr<ULightComponent> LightComponent;
};
