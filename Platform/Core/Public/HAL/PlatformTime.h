// FPlatformTime: the platform clock in seconds. Here it is a clock the frame
// driver advances by each frame's real time, so runs are reproducible and tests
// set it apart from game time. It starts at 1000 s, so a deadline of 0 is past.
#pragma once

#include "CoreTypes.h"

struct FPlatformTime
{
	[[nodiscard]] static double Seconds();

	static void SetSeconds(double NewSeconds);
	static void AdvanceSeconds(double DeltaSeconds);
};
