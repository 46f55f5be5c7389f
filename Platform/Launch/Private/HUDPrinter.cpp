#include "HUDPrinter.h"

#include "Engine/Canvas.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace
{
	// Frame times add up in single precision; a time this close counts as reached.
	constexpr double Slack = 1e-6;
}

FHUDPrinter::FHUDPrinter(const TArray<double>& InTimes, double InEvery)
	: Times(InTimes)
	, Every(InEvery)
	, NextEvery(InEvery)
{
}

void FHUDPrinter::AfterFrame(double GameTime, const UCanvas& Canvas, std::ostream& Out)
{
	bool bDue = false;
	while (NextTime < Times.Num() && Times[NextTime] <= GameTime + Slack)
	{
		bDue = true;
		++NextTime;
	}
	if (Every > 0.0 && NextEvery <= GameTime + Slack)
	{
		// The next multiple after this frame, found at once: a step far below a
		// frame would take forever to count up to, or never change the sum.
		bDue = true;
		NextEvery = std::max(NextEvery, (std::floor((GameTime + Slack) / Every) + 1.0) * Every);
	}
	if (bDue)
	{
		Print(GameTime, Canvas, Out);
	}
}

void FHUDPrinter::Print(double GameTime, const UCanvas& Canvas, std::ostream& Out)
{
	Out << *FString::Printf(TEXT("--- HUD at %.3f s"), GameTime) << '\n';
	for (const FString& Line : Canvas.GetTextLines())
	{
		Out << *Line << '\n';
	}
	Out.flush();
}
