// ULocalLightComponent: a light with a position and a reach.
#pragma once

#include "Components/LightComponent.h"

// Adds a reach and a unit for the brightness to a light; the setters only store, so changing the
// unit leaves the inherited Intensity number as it was.
enum class ELightUnits : uint8
{
	Unitless,
	Candelas,
	Lumens,
	EV,
	Nits,
};

class ULocalLightComponent : public ULightComponent
{
	UCLASS_BODY(ULocalLightComponent, ULightComponent)

public:
	void SetAttenuationRadius(float NewRadius) { AttenuationRadius = NewRadius; }
	void SetIntensityUnits(ELightUnits NewIntensityUnits) { IntensityUnits = NewIntensityUnits; }

	float AttenuationRadius = 1000.0f;
	ELightUnits IntensityUnits = ELightUnits::Candelas;
};
