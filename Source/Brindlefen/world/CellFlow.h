#pragma once

#include "CoreMinimal.h"

/** The flow at one cell in the last model step, as the water surface draws it. */
struct FCellFlow
{
	/** Sum of column step times rate of the transfers at the cell, m3/s. */
	double FlowX = 0.0;
	/** The same with rows. */
	double FlowY = 0.0;
	/** Whitewater intensity, 0 to 1: the largest contribution so far. */
	double Foam = 0.0;
};
