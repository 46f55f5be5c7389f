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
	/** Offsets our lighting model's units so that the engine's bias values look as intended. */
	static constexpr float CalibrationEV = 6.f;

	/** The EV100 the settings aim at for these samples of log2 luminance (reordered in place). */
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
