// FPostProcessSettings: the exposure settings a post-process volume applies,
// each with its override flag. Plain data; nothing reacts to it here.
#pragma once

#include "CoreTypes.h"

enum EAutoExposureMethod : int
{
	AEM_Histogram,
	AEM_Basic,
	AEM_Manual,
	AEM_MAX,
};

struct FPostProcessSettings
{
	uint8 bOverride_AutoExposureMethod : 1 = 0;
	uint8 bOverride_AutoExposureBias : 1 = 0;
	uint8 bOverride_AutoExposureLowPercent : 1 = 0;
	uint8 bOverride_AutoExposureHighPercent : 1 = 0;
	uint8 bOverride_AutoExposureMinBrightness : 1 = 0;
	uint8 bOverride_AutoExposureMaxBrightness : 1 = 0;
	uint8 bOverride_AutoExposureSpeedUp : 1 = 0;
	uint8 bOverride_AutoExposureSpeedDown : 1 = 0;

	EAutoExposureMethod AutoExposureMethod = AEM_Histogram;
	float AutoExposureBias = 1.0f;
	float AutoExposureLowPercent = 10.0f;
	float AutoExposureHighPercent = 90.0f;
	float AutoExposureMinBrightness = 0.03f;
	float AutoExposureMaxBrightness = 8.0f;
	float AutoExposureSpeedUp = 3.0f;
	float AutoExposureSpeedDown = 1.0f;
};
