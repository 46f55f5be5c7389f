#pragma once

#include "CoreMinimal.h"

/** One rice paddy beside the river, in grid units (rows and columns of the reach's grid). */
struct FRicePaddy
{
	double CentreRow = 0.0;
	/** Half size along the rows, in rows. */
	double HalfLength = 0.0;
	/** Distance of the paddy's centre line from the river's centre column, in columns. */
	double BankOffset = 0.0;
	/** Half size across the rows, in columns. */
	double HalfWidth = 0.0;
	/** Height of the carved floor, cm. */
	double FloorCm = 0.0;
	/** -1: toward lower columns (west); +1: toward higher columns (east). */
	int32 Side = 0;
};

/** The two paddies, in the order they are tried. */
inline constexpr FRicePaddy RicePaddyTable[] = {
	{267.5, 13.8, 9.7, 5.8, 735.0, -1},
	{265.0, 11.7, 10.5, 6.15, 737.0, +1},
};
