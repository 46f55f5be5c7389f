// The HUD's lines are printed after the frames that reach the times asked:
// listed times, and every so many seconds.
#include "HUDPrinter.h"

#include "Engine/Canvas.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{
	// The times the printer prints at, over Frames frames of FrameTime.
	std::string PrintedOver(FHUDPrinter& Printer, int32 Frames, double FrameTime)
	{
		UCanvas* Canvas = NewObject<UCanvas>(GetTransientPackage());
		Canvas->Init(64, 64);
		std::ostringstream Out;
		for (int32 Frame = 1; Frame <= Frames; ++Frame)
		{
			Printer.AfterFrame(Frame * FrameTime, *Canvas, Out);
		}
		return Out.str();
	}
}

TEST(HUDPrinterTest, PrintsOnceAfterEachFrameThatReachesATime)
{
	FHUDPrinter Printer({0.1, 0.12, 0.3}, 0.25);
	// Frames of 0.05 s: 0.12 is reached by the frame that ends at 0.15, 0.25 and 0.5 by the interval.
	EXPECT_EQ(PrintedOver(Printer, 12, 0.05),
		"--- HUD at 0.100 s\n--- HUD at 0.150 s\n--- HUD at 0.250 s\n--- HUD at 0.300 s\n--- HUD at 0.500 s\n");
}

TEST(HUDPrinterTest, AnIntervalFarBelowAFrameMeansEveryFrame)
{
	FHUDPrinter Printer({}, 1e-300);
	EXPECT_EQ(PrintedOver(Printer, 3, 0.5), "--- HUD at 0.500 s\n--- HUD at 1.000 s\n--- HUD at 1.500 s\n");
}
