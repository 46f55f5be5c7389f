/*
 * Sets light defaults and stores colors and priorities, also recording the raw color input and the
 * number of priority calls.
 */
#include "Components/DirectionalLightComponent.h"
#include "Components/LightComponent.h"
#include "Components/LightComponentBase.h"
#include "Components/PointLightComponent.h"
#include "Components/SkyLightComponent.h"

ULightComponentBase::ULightComponentBase()
{
	Mobility = EComponentMobility::Stationary;
}

FLinearColor ULightComponentBase::GetLightColor() const
{
	return FLinearColor(LightColor);
}

void ULightComponent::SetLightColor(FLinearColor NewLightColor, bool bSRGB)
{
	LastLightColorInput = NewLightColor;
	bLastLightColorSRGB = bSRGB;
	// FColor has 8 bits per channel, so GetLightColor may differ slightly from the input kept
	// above.
	LightColor = NewLightColor.ToFColor(bSRGB);
}

void ULightComponent::SetForwardShadingPriority(int32 NewValue)
{
	++ForwardShadingPriorityCalls;
	ForwardShadingPriority = NewValue;
}
