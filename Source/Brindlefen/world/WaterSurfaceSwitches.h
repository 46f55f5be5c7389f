#pragma once

#include "CoreMinimal.h"

/** The water surface's switches, read on its first rebuild and kept for the process. */
struct FWaterSurfaceSwitches
{
	/** "BasinFlowLook". */
	bool bFlowLook = false;
	/** "WorldWaterDepthLook". */
	bool bDepthLook = false;
	/** "BasinSpillSheets". */
	bool bSpillSheets = false;
	/** "WorldWaterStitchedShore". */
	bool bStitchedShore = false;
	/** Stitched, or "WorldWaterShoreFringe". */
	bool bShoreFringe = false;
	/** Stitched and "WorldWaterFineShore". */
	bool bFineShore = false;
};

/** The switches as the command line gives them now. */
FWaterSurfaceSwitches ReadWaterSurfaceSwitches();

/** The switches, looked up on the first call. Inline: every water triangle asks. */
inline const FWaterSurfaceSwitches& GetWaterSurfaceSwitches()
{
	static const FWaterSurfaceSwitches Switches = ReadWaterSurfaceSwitches();
	return Switches;
}
