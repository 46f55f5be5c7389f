// The water a model holds and what its last step exchanged with the outside,
// for tests that check that water is neither made nor lost.
#pragma once

#include "PatchModel.h"

inline double TotalVolume(const FPatchModel& Model)
{
	double Total = 0.0;
	for (const FPatchCell& Cell : Model.Cells)
	{
		Total += Cell.Volume;
	}
	return Total;
}

/** What came in through the boundaries in the last step, less what went out. */
inline double NetInflow(const FPatchModel& Model)
{
	double Net = 0.0;
	for (const FPatchTransfer& Transfer : Model.Transfers)
	{
		Net += Transfer.From == -1 ? Transfer.Volume : 0.0;
		Net -= Transfer.To == -1 ? Transfer.Volume : 0.0;
	}
	return Net;
}
