#pragma once

#include "BarrierPiece.h"
#include "CoreMinimal.h"

/** The best snapped candidate found so far of one kind, and how near it came. */
struct FFreeSnapSlot
{
	FBarrierPiece Piece;
	/** Squared distance, cm^2: a snap must come nearer than this to take the slot. */
	double BestDistanceSq = 1600.0;
	/** A snap has taken the slot. */
	bool bKept = false;
};

/** The search of one free candidate for a piece to snap to. */
struct FFreeSnapSearch
{
	/** The plain candidate centred on the aim point; every slot starts as a copy of it. */
	FBarrierPiece Plain;
	/** Its unit heading. */
	FVector2D Heading = FVector2D::ZeroVector;
	/** End to end, only candidates that can be placed. */
	FFreeSnapSlot EndToEnd;
	/** Right angle or T junction, only candidates that can be placed. */
	FFreeSnapSlot RightAngle;
	/** Right angle or T junction that cannot be placed. */
	FFreeSnapSlot RightAngleRefused;
};
