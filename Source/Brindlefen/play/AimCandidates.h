#pragma once

#include "BarrierPiece.h"
#include "CoreMinimal.h"
#include "Misc/Optional.h"

/** The pieces that aiming at a standing piece offers, besides the one made from the aimed ground. */
struct FAimCandidates
{
	/** A wall on top of the aimed free wall. */
	TOptional<FBarrierPiece> Stacked;
	/** A piece continuing through the aimed piece's nearer end. */
	TOptional<FBarrierPiece> EndSnap;

	bool Any() const { return Stacked.IsSet() || EndSnap.IsSet(); }
};
