#pragma once

#include "CoreMinimal.h"

/** One sample of the native bed's water grid. */
struct FNativeWaterPoint
{
	/** World position, cm. */
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;
	/** Water is drawn where this is above 0, cm. */
	double DepthCm = 0.0;
};
