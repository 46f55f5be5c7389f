#pragma once

#include "RenderScene.h"

#include <vector>

/**
 * Auto exposure as the post-process settings ask for it: the scene is metered
 * in log2 luminance, the histogram's share between the low and high percent is
 * averaged, the EV100 clamped to the brightness range and approached at the
 * adaptation speeds.
 */
class FExposureControl
{
public:
	/**
	 * Our scene luminances sit this many stops below those the engine's
	 * brightness range is written for: the meter reads them raised by it, so
	 * that the climate's day, dusk and night ranges clamp where they were meant to.
	 */
	static constexpr float MeterOffsetEV = 3.3f;
	/** With the offset, maps the engine's bias values onto our lighting model's units. */
	static constexpr float CalibrationEV = 2.7f;

	/** The EV100 the settings aim at for these samples of log2 luminance (reordered in place), in the engine's terms. */
	static float TargetEV(const FRenderExposure& Settings, std::vector<float>& LogLuminance);

	/** Moves the adapted EV100 towards Target; a negative DeltaSeconds jumps there. */
	float Advance(float Target, const FRenderExposure& Settings, float DeltaSeconds);

	/** The multiplier that maps scene luminance to the tonemapper's input. */
	static float Scale(float EV100, float Bias);

	float CurrentEV() const { return EV; }

private:
	bool bValid = false;
	float EV = 0.f;
};
