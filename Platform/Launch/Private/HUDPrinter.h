// Prints the HUD's text lines of the last frame at chosen game times.
#pragma once

#include "CoreMinimal.h"

#include <iosfwd>

class UCanvas;

class FHUDPrinter
{
public:
	// Times sorted; Every 0 for none.
	FHUDPrinter(const TArray<double>& InTimes, double InEvery);

	// After a frame that ended at GameTime: prints once if any chosen time has
	// been reached since the last frame.
	void AfterFrame(double GameTime, const UCanvas& Canvas, std::ostream& Out);
	static void Print(double GameTime, const UCanvas& Canvas, std::ostream& Out);

private:
	TArray<double> Times;
	int32 NextTime = 0;
	double Every;
	double NextEvery;
};
