#pragma once

#include "CoreMinimal.h"
#include "EditedGroundMask.h"
#include "WaterFlowField.h"
#include "WaterVertexMemo.h"

class ANativeRiverReach;

/** What every water surface vertex of one rebuild is made with. */
struct FWaterVertexContext
{
	const ANativeRiverReach& Reach;
	const FWaterFlowField& FlowField;
	/** Where the rebuild keeps the vertices it made, once the flow field no longer changes; null: none. */
	FWaterVertexMemo* Memo = nullptr;
	/** The vertices whose ground has an edit offset; null: each vertex looks its edit up. */
	const FEditedGroundMask* EditedGround = nullptr;
};
