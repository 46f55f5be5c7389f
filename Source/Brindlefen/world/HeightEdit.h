#pragma once

#include "CoreMinimal.h"

/** One vertex height edit: the ground at vertex (X, Y) moves by DeltaCm. */
struct FHeightEdit
{
	/** Vertex column, 0 to 1008. */
	int32 X = 0;
	/** Vertex row, 0 to 1008. */
	int32 Y = 0;
	/** Positive raises the ground. */
	double DeltaCm = 0.0;
};
