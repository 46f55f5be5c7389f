// FMinimalViewInfo: where a camera looks from, for the renderer.
#pragma once

#include "CoreMinimal.h"

struct FMinimalViewInfo
{
	FVector Location{0.0, 0.0, 0.0};
	FRotator Rotation{0.0, 0.0, 0.0};
	// Horizontal field of view, degrees.
	float FOV = 90.0f;
	float AspectRatio = 1.777778f;
	bool bConstrainAspectRatio = false;
};
