#pragma once

#include "CoreMinimal.h"

// The climate clock's readings, shared by the reach's tick, the sky update and
// the climate line so that all of them see the same time, moon and air.

/** Game hours per second of play: a day lasts 1200 s. */
inline constexpr double ClimateGameHoursPerSecond = 0.02;
/** pi / 12 in double: one hour of the daily air and water curves. */
inline constexpr double ClimateRadiansPerHour = 0.2617993877991494;
/** Moon phase per game hour: one synodic month. */
inline constexpr double MoonPhasePerHour = 0.001410966278244582;
/** Moon phase at hour 0 of day 1. */
inline constexpr double MoonPhaseAtStart = 0.39;

/** Hours since midnight of a clock reading. */
inline double ClimateTimeOfDay(double Hours)
{
	return FMath::Fmod(Hours, 24.0);
}

/** 0 is new moon, 0.5 full moon. */
inline double ClimateMoonPhase(double Hours)
{
	return FMath::Fmod(Hours * MoonPhasePerHour + MoonPhaseAtStart, 1.0);
}

/** The lit fraction of the moon's disc at a phase: 0 at new moon, 1 at full moon. */
inline double MoonLitFraction(double Phase)
{
	return (1.0 - FMath::Cos(6.283185307179586 * Phase)) * 0.5;
}

/** Day 1 runs from hour 0 to 24. */
inline int32 ClimateDay(double Hours)
{
	return FMath::FloorToInt32(Hours / 24.0) + 1;
}

/** Air temperature, degrees Celsius: 15 at 03:00, 35 at 15:00. */
inline double ClimateAirCelsius(double Hours)
{
	return 10.0 * FMath::Cos((Hours - 15.0) * ClimateRadiansPerHour) + 25.0;
}

/** The sun's warming of the water: 0.84 at noon, negative at night. */
inline double ClimateSunFactor(double Hours)
{
	return 0.84 * FMath::Cos((Hours - 12.0) * ClimateRadiansPerHour);
}
