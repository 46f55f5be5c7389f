#include "HUDPrinter.h"

#include "Engine/Canvas.h"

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
	while (Every > 0.0 && NextEvery <= GameTime + Slack)
	{
		bDue = true;
		NextEvery += Every;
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
