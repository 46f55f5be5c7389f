#include "LandscapeComponent.h"

#include "LandscapeHeightfieldCollisionComponent.h"
#include "LandscapeProxy.h"

ULandscapeComponent::ULandscapeComponent()
{
	Mobility = EComponentMobility::Static;
	// The heightfield collision component collides; this one only draws.
	SetCollisionProfileName(UCollisionProfile::NoCollision_ProfileName);
}

ALandscapeProxy* ULandscapeComponent::GetLandscapeProxy() const
{
	return Cast<ALandscapeProxy>(GetOwner());
}
