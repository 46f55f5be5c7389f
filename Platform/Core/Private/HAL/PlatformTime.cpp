/*
 * Keeps one shared clock value, starting at 1000 seconds, that moves only when set or advanced.
 */
#include "HAL/PlatformTime.h"

namespace
{
	double& Clock()
	{
		static double Seconds = 1000.0;
		return Seconds;
	}
}

double FPlatformTime::Seconds()
{
	return Clock();
}

void FPlatformTime::SetSeconds(double NewSeconds)
{
	Clock() = NewSeconds;
}

void FPlatformTime::AdvanceSeconds(double DeltaSeconds)
{
	Clock() += DeltaSeconds;
}
