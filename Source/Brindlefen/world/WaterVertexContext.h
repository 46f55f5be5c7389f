#pragma once

#include "CellFlow.h"
#include "CoreMinimal.h"

class ANativeRiverReach;

/** What every water surface vertex of one rebuild is made with. */
struct FWaterVertexContext
{
	const ANativeRiverReach& Reach;
	const FWaterFlowField& FlowField;
};
