// APostProcessVolume: post-process settings for the space it covers, or for the
// whole world when unbound.
#pragma once

#include "Engine/Scene.h"
#include "GameFramework/Actor.h"

class APostProcessVolume : public AActor
{
	UCLASS_BODY(APostProcessVolume, AActor)

public:
	APostProcessVolume();

	FPostProcessSettings Settings;
	float Priority = 0.0f;
	float BlendRadius = 100.0f;
	float BlendWeight = 1.0f;
	bool bEnabled = true;
	bool bUnbound = false;
};
