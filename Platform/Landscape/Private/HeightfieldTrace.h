// Segment traces against a heightfield collision component.
#pragma once

#include "Collision/PrimitiveTrace.h"
#include "LandscapeHeightfieldCollisionComponent.h"

class FHeightfieldTrace
{
public:
	// Quads per side of a block whose height bounds let long traces skip it.
	static constexpr int32 BlockQuads = 8;

	static bool Trace(const ULandscapeHeightfieldCollisionComponent& Component, const FVector& Start, const FVector& End,
		double MaxTime, FPrimitiveTraceResult& OutResult);

	static void BuildBlockBounds(ULandscapeHeightfieldCollisionComponent& Component);
};
