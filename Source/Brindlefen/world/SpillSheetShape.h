#pragma once

#include "CoreMinimal.h"

/** What one spill sheet is drawn from: its crest, fall, landing and strength, world cm. */
struct FSpillSheetShape
{
	/** The fall direction, horizontal and unit, or zero for a piece without length. */
	FVector N = FVector::ZeroVector;
	/** +1 when N is the left perpendicular of the crest line from end 0 to end 1, -1 for the right one. */
	double Sign = 0.0;
	double TopCm = 0.0;
	/** How far out the sheet lands from the downstream crest. */
	double Throw = 0.0;
	/** The crest's upstream and downstream corners and the water height over the upstream one, per end. */
	FVector2D Upstream[2];
	FVector2D Downstream[2];
	double CrestZ[2] = {0.0, 0.0};
	/** Where the sheet lands: 2 cm above the ground or water there. */
	double Land = 0.0;
	/** 0 to 1, with the height of the fall to Land. */
	double Drop = 0.0;
	/** Length of the downstream crest line. */
	double CrestLength = 0.0;
	/** 0 to 1: a full sheet, a thin trickle, and how opaque the sheet is. */
	double Sheet = 0.0;
	double Trickle = 0.0;
	double Opacity = 0.0;
};

/** 0 up to a height difference of 3 cm, rising evenly to 1 at 22 cm. */
inline double SpillFallRamp(double X)
{
	if (X <= 3.0)
	{
		return 0.0;
	}
	return FMath::Min((X - 3.0) * 0.05263157894736842, 1.0);
}
