/*
 * Turns metered scene brightness into an exposure multiplier: TargetEV averages log2 samples into
 * a clamped EV100, Advance eases the held EV towards a target, and Scale converts an EV100 to the
 * factor. MeterOffsetEV is added in both TargetEV and Scale, so for a metered value it cancels
 * except where the clamp acts.
 */
#include "ExposureControl.h"

#include <algorithm>
#include <cmath>

float FExposureControl::TargetEV(const FRenderExposure& S, std::vector<float>& LogLuminance)
{
	if (S.Method == ERenderExposureMethod::Manual || LogLuminance.empty())
	{
		return 0.f;
	}
	std::size_t First = 0, Last = LogLuminance.size();
	if (S.Method == ERenderExposureMethod::Histogram)
	{
		std::sort(LogLuminance.begin(), LogLuminance.end());
		const float Low = std::clamp(S.LowPercent, 0.f, 100.f) / 100.f;
		const float High = std::clamp(S.HighPercent, 0.f, 100.f) / 100.f;
		const float N = static_cast<float>(LogLuminance.size());
		// At least one sample is kept, so the mean never divides by zero. Eight samples with 50
		// and 75 percent give First 4 and Last 6.
		First = std::min(static_cast<std::size_t>(std::floor(N * std::min(Low, High))), LogLuminance.size() - 1);
		Last = std::max(static_cast<std::size_t>(std::ceil(N * std::max(Low, High))), First + 1);
		Last = std::min(Last, LogLuminance.size());
	}
	double Sum = 0.0;
	for (std::size_t I = First; I < Last; ++I)
	{
		Sum += LogLuminance[I];
	}
	// EV100 of a mean luminance L is log2(L * 100 / 12.5).
	const float EV = static_cast<float>(Sum / static_cast<double>(Last - First)) + 3.f + MeterOffsetEV;
	// std::clamp needs its low bound no higher than its high one; a reversed range collapses to
	// MaxBrightness.
	const float Min = std::min(S.MinBrightness, S.MaxBrightness);
	return std::clamp(EV, Min, S.MaxBrightness);
}

float FExposureControl::Advance(float Target, const FRenderExposure& S, float DeltaSeconds)
{
	if (!bValid || DeltaSeconds < 0.f)
	{
		EV = Target;
		bValid = true;
		return EV;
	}
	// A brighter scene (higher EV) adapts at the speed-up rate, a darker one at the speed-down rate.
	const float Speed = std::max(Target > EV ? S.SpeedUp : S.SpeedDown, 0.f);
	// Exponential easing: with a fixed target and speed, two half steps land where one whole step
	// does, whatever the frame rate.
	EV += (Target - EV) * (1.f - std::exp(-DeltaSeconds * Speed));
	return EV;
}

float FExposureControl::Scale(float EV100, float Bias)
{
	// An EV100 of 6 with no bias gives about 1 / 1.2 = 0.83; one EV more halves it.
	return std::exp2(Bias + CalibrationEV + MeterOffsetEV - EV100) / 1.2f;
}
