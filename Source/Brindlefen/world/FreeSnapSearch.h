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

/** A standing piece as the snaps of one search see it. */
struct FSnapFrame
{
	/** The piece's ends, world cm. */
	FVector2D A = FVector2D::ZeroVector;
	FVector2D B = FVector2D::ZeroVector;
	double Length = 0.0;
	/** Unit direction from A to B, or zero. */
	FVector2D Along = FVector2D::ZeroVector;
	/** The normal on the side the heading points to. */
	FVector2D Normal = FVector2D::ZeroVector;
	/** The heading is within about 15 degrees of square to the piece. */
	bool bSquare = false;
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
