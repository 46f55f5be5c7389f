// What a primitive reports when a segment meets its collision shape, and the
// segment-box test every shape starts with.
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

namespace UE::Collision
{
	// Clips the segment Start + t * Delta, t in [InOutMin, InOutMax], to the box;
	// false when nothing is left. Bounds are inclusive, so a segment that only
	// touches a face still meets the box.
	inline bool ClipSegmentToBox(const FVector& Start, const FVector& Delta, const FVector& BoxMin, const FVector& BoxMax,
		double& InOutMin, double& InOutMax)
	{
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const double S = Start[Axis];
			const double D = Delta[Axis];
			const double Lo = BoxMin[Axis];
			const double Hi = BoxMax[Axis];
			if (D == 0.0)
			{
				if (S < Lo || S > Hi)
				{
					return false;
				}
				continue;
			}
			const double InvD = 1.0 / D;
			double T0 = (Lo - S) * InvD;
			double T1 = (Hi - S) * InvD;
			if (T0 > T1)
			{
				const double Swap = T0;
				T0 = T1;
				T1 = Swap;
			}
			InOutMin = T0 > InOutMin ? T0 : InOutMin;
			InOutMax = T1 < InOutMax ? T1 : InOutMax;
			if (InOutMin > InOutMax)
			{
				return false;
			}
		}
		return true;
	}
}
