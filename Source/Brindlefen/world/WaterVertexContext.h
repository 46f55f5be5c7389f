#pragma once

#include "CoreMinimal.h"
#include "WaterFlowField.h"

class ANativeRiverReach;

/** What every water surface vertex of one rebuild is made with. */
struct FWaterVertexContext
{
	const ANativeRiverReach& Reach;
	const FWaterFlowField& FlowField;
};
