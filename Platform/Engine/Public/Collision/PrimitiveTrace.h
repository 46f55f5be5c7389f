// What a primitive reports when a segment meets its collision shape.
#pragma once

#include "CoreMinimal.h"
#include "Engine/HitResult.h"

class UPrimitiveComponent;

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

// The blocking hit that a trace from Start to End reports for Result on Component.
FHitResult MakeBlockingHit(const FPrimitiveTraceResult& Result, UPrimitiveComponent* Component, const FVector& Start,
	const FVector& End);
