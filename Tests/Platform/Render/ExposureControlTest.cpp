// The auto exposure's metering, range and adaptation.

#include "ExposureControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(ExposureControl, HistogramAveragesItsPercentBandAndClamps)
{
	FRenderExposure Settings;
	Settings.LowPercent = 50.f;
	Settings.HighPercent = 75.f;
	// Twenty samples, log2 luminance 0 to 19, shuffled: the band is samples 10 to 14, mean 12.
	std::vector<float> Samples;
	for (int I = 0; I < 20; ++I)
	{
		Samples.push_back(static_cast<float>((I * 7) % 20));
	}
	std::vector<float> Copy = Samples;
	// EV100 = log2(L * 100 / 12.5) = mean log2 L + 3, in the engine's terms a further offset up.
	const float Offset = FExposureControl::MeterOffsetEV;
	EXPECT_FLOAT_EQ(FExposureControl::TargetEV(Settings, Copy), 15.f + Offset);

	Settings.MaxBrightness = 11.f;
	Copy = Samples;
	EXPECT_FLOAT_EQ(FExposureControl::TargetEV(Settings, Copy), 11.f);
	Settings.MinBrightness = 19.f;
	Settings.MaxBrightness = 20.f;
	Copy = Samples;
	EXPECT_FLOAT_EQ(FExposureControl::TargetEV(Settings, Copy), 19.f);

	// Basic metering takes the mean of everything: 9.5 + 3.
	Settings = FRenderExposure{};
	Settings.Method = ERenderExposureMethod::Basic;
	Copy = Samples;
	EXPECT_FLOAT_EQ(FExposureControl::TargetEV(Settings, Copy), 12.5f + Offset);
	Settings.Method = ERenderExposureMethod::Manual;
	EXPECT_FLOAT_EQ(FExposureControl::TargetEV(Settings, Copy), 0.f);
}

TEST(ExposureControl, AdaptsAtTheSpeedOfItsDirection)
{
	FRenderExposure Settings;
	Settings.SpeedUp = 2.f;
	Settings.SpeedDown = 0.5f;
	FExposureControl Control;
	// The first frame starts adapted.
	EXPECT_FLOAT_EQ(Control.Advance(10.f, Settings, 0.1f), 10.f);
	// Brighter: 1 - e^(-2 * 0.5) of the way in half a second.
	EXPECT_NEAR(Control.Advance(12.f, Settings, 0.5f), 10.f + 2.f * (1.f - std::exp(-1.f)), 1e-5);
	const float After = Control.CurrentEV();
	EXPECT_NEAR(Control.Advance(8.f, Settings, 0.5f), After + (8.f - After) * (1.f - std::exp(-0.25f)), 1e-5);
	EXPECT_FLOAT_EQ(Control.Advance(3.f, Settings, -1.f), 3.f);
	EXPECT_FLOAT_EQ(Control.Advance(5.f, Settings, 0.f), 3.f);
}

TEST(ExposureControl, BiasAndEVScaleByPowersOfTwo)
{
	const float Base = FExposureControl::Scale(10.f, 0.f);
	EXPECT_FLOAT_EQ(FExposureControl::Scale(11.f, 0.f), Base / 2.f);
	EXPECT_FLOAT_EQ(FExposureControl::Scale(10.f, -6.f), Base / 64.f);
}
