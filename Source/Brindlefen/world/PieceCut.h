#pragma once

#include "CoreMinimal.h"

/** A closed free piece as seen from one cell near it. */
struct FPieceCut
{
	/** The piece's EndA, world cm. */
	FVector2D Start = FVector2D::ZeroVector;
	/** Unit vector from EndA to EndB; zero for a piece without length. */
	FVector2D Direction = FVector2D::ZeroVector;
	/** (-Direction.Y, Direction.X). */
	FVector2D Normal = FVector2D::ZeroVector;
	/** Distance from EndA to EndB, cm. */
	double Length = 0.0;
	/** The piece's crest, world cm. */
	double TopCm = 0.0;
	/** +1 when the cell lies on the Normal side of the piece line, else -1. */
	double Side = 1.0;
	/** Half the piece's thickness less 0.5 cm. */
	double HalfWidth = 0.0;
	/** The cell across the blocked face chosen for this cell; (-1, -1) when none touches it. */
	FIntPoint NeighbourCell = FIntPoint(-1, -1);
};
