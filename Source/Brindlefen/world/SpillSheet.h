#pragma once

#include "CoreMinimal.h"

/** One spill sheet built in a rebuild: 16 vertices from FirstVertex, 8 rows of two sides. */
struct FSpillSheet
{
	/** Index of the sheet's first vertex in the sheet buffers. */
	int32 FirstVertex = 0;
	/** The sheet's orientation sign is negative. */
	bool bFlipped = false;
	bool bSluice = false;
	/** The fall direction, horizontal. */
	FVector Normal = FVector::ZeroVector;
	/** Length of the downstream crest line, cm. */
	double CrestLength = 0.0;
	double TopCm = 0.0;
};

/** The crest footprint of one spill sheet; the corners go around the quad in this order. */
struct FSpillCrestQuad
{
	FVector2D UpstreamA = FVector2D::ZeroVector;
	FVector2D UpstreamB = FVector2D::ZeroVector;
	FVector2D DownstreamB = FVector2D::ZeroVector;
	FVector2D DownstreamA = FVector2D::ZeroVector;
	double TopCm = 0.0;
};
