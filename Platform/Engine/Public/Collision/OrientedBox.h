// Segment tests against a box turned by a rotation: the shape of box components
// and of static meshes.
#pragma once

#include "Collision/PrimitiveTrace.h"
#include "CoreMinimal.h"
#include "Math/Box.h"

namespace UE::Collision
{
	struct FOrientedBox
	{
		FVector Center;
		FQuat Rotation;
		FVector HalfExtent;

		// The axis-aligned box around it.
		FBox GetBounds() const;
	};

	// A segment that starts inside (or on) the box hits at its start, flagged as
	// starting inside; otherwise the hit is where it enters, with the face's normal.
	bool TraceOrientedBox(const FOrientedBox& Box, const FVector& Start, const FVector& End, double MaxTime,
		FPrimitiveTraceResult& OutResult);
}
