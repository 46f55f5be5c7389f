// What a primitive reports when a segment meets its collision shape.
#pragma once

#include "CoreMinimal.h"

struct FPrimitiveTraceResult
{
	// Fraction of the segment at the first contact, in double precision so that
	// the nearest of several hits is chosen exactly.
	double Time = 1.0;
	FVector ImpactPoint{0.0, 0.0, 0.0};
	FVector ImpactNormal{0.0, 0.0, 1.0};
	bool bStartPenetrating = false;
	double PenetrationDepth = 0.0;
	int32 FaceIndex = -1;
};
