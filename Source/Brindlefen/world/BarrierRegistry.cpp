#include "NativeRiverReach.h"

const FBarrierPiece* ANativeRiverReach::FindPieceOfFace(const FBarrierKey& Face) const
{
	// A free piece reaches its faces through FaceOwners; a grid piece is keyed by its face.
	const FBarrierKey* Owner = FaceOwners.Find(Face);
	FBarrierKey Key = Owner ? *Owner : Face;
	// Climb the stack: each piece carries at most one, so this is a chain.
	while (const FBarrierKey* Above = StackLinks.Find(Key))
	{
		Key = *Above;
	}
	return BarrierPieces.Find(Key);
}
