#pragma once

#include "BarrierKey.h"
#include "BarrierPiece.h"
#include "CoreMinimal.h"
#include "ReachGrid.h"

/**
 * The faces of the reach's grid that a piece may stand on while one surface
 * rebuild runs: the keys of the registry's maps, among them every grid piece
 * and every face a free piece owns. FindPieceOfFace reaches a piece from no
 * other face, so a face outside the mask needs no lookup; the surface asks about
 * faces for every vertex near a piece and every transfer of the model. The
 * registry does not change during a rebuild; outside one the mask is released
 * and every face may have a piece.
 */
class FPieceFaceMask
{
public:
	/** Marks the faces of the registry as it stands now, forgetting the last ones, until Release. */
	void Build(const TMap<FBarrierKey, FBarrierPiece>& Pieces, const TMap<FBarrierKey, FBarrierKey>& FaceOwners,
		const TMap<FBarrierKey, FBarrierKey>& StackLinks)
	{
		for (const int32 Cell : Marked)
		{
			Bits[Cell] = 0;
		}
		Marked.Reset();
		if (Bits.IsEmpty())
		{
			Bits.SetNumZeroed(ReachGridCells * ReachGridCells);
		}
		for (const TPair<FBarrierKey, FBarrierPiece>& Entry : Pieces)
		{
			Mark(Entry.Key);
		}
		for (const TMap<FBarrierKey, FBarrierKey>* Links : {&FaceOwners, &StackLinks})
		{
			for (const TPair<FBarrierKey, FBarrierKey>& Entry : *Links)
			{
				Mark(Entry.Key);
			}
		}
		bBuilt = true;
	}

	void Release() { bBuilt = false; }

	/** False only where the registry leads to no piece from the face. */
	bool MayHavePiece(const FBarrierKey& Face) const
	{
		if (!bBuilt || !IsMaskedFace(Face))
		{
			return true;
		}
		return (Bits.GetData()[Face.X + Face.Y * ReachGridCells] & (1 << Face.Dir)) != 0;
	}

private:
	static bool IsMaskedFace(const FBarrierKey& Face)
	{
		return (Face.Dir == 0 || Face.Dir == 1) && Face.X >= 0 && Face.X < ReachGridCells && Face.Y >= 0
			&& Face.Y < ReachGridCells;
	}

	void Mark(const FBarrierKey& Face)
	{
		if (IsMaskedFace(Face))
		{
			const int32 Cell = Face.X + Face.Y * ReachGridCells;
			Bits[Cell] |= static_cast<uint8>(1 << Face.Dir);
			Marked.Add(Cell);
		}
	}

	/** Per cell: bit 0 its Dir 0 face, bit 1 its Dir 1 face. */
	TArray<uint8> Bits;
	/** The cells with a bit set. */
	TArray<int32> Marked;
	bool bBuilt = false;
};
