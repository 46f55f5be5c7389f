#pragma once

#include "CoreMinimal.h"

/** The two soil weights of a vertex, 0 to 1. */
struct FSoilWeights
{
	/** Slows infiltration and raises fertility. */
	double WeightB = 0.0;
	/** Slows infiltration and lowers fertility. */
	double WeightG = 0.0;
};
