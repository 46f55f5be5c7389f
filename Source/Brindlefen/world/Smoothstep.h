#pragma once

#include "CoreMinimal.h"

/**
 * t * t * (3 - 2 t) for t = (X - A) / (B - A) clamped to 0..1. A t that is not a
 * number (X == A == B) gives 0, so with A == B the step is 1 only above A.
 */
inline double Smoothstep(double X, double A, double B)
{
	const double T = (X - A) / (B - A);
	if (!(T > 0.0))
	{
		return 0.0;
	}
	const double Clamped = T < 1.0 ? T : 1.0;
	return Clamped * Clamped * (3.0 - 2.0 * Clamped);
}
