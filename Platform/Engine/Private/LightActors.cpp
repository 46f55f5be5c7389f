/*
 * Each constructor creates the actor's default component and makes it the root, which gives the
 * actor its transform.
 */
#include "Engine/DirectionalLight.h"
#include "Engine/PointLight.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkyLight.h"

ADirectionalLight::ADirectionalLight()
{
	LightComponent = CreateDefaultSubobject<UDirectionalLightComponent>(TEXT("LightComponent0"));
	RootComponent = LightComponent;
}

APointLight::APointLight()
{
	PointLightComponent = CreateDefaultSubobject<UPointLightComponent>(TEXT("LightComponent0"));
	// Both pointers refer to one component, so a change made through either is seen through the
	// other.
	LightComponent = PointLightComponent;
	RootComponent = PointLightComponent;
}

ASkyLight::ASkyLight()
{
	LightComponent = CreateDefaultSubobject<USkyLightComponent>(TEXT("SkyLightComponent0"));
	RootComponent = LightComponent;
}

APostProcessVolume::APostProcessVolume()
{
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent0"));
}
