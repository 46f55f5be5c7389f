#pragma once

#include "CoreMinimal.h"

/**
 * The key of a wall or sluice piece, or of a model face between two cells.
 * Dir 0: the face between cell (X, Y) and cell (X, Y - 1); Dir 1: the face
 * between (X, Y) and (X - 1, Y); Dir 2: a freely placed piece whose X is its id.
 */
struct FBarrierKey
{
	int32 X = 0;
	int32 Y = 0;
	int32 Dir = 0;

	bool operator==(const FBarrierKey& Other) const = default;

	/** The face between two orthogonal neighbour cells, from either side. */
	static FBarrierKey FaceBetween(int32 X0, int32 Y0, int32 X1, int32 Y1)
	{
		return {FMath::Max(X0, X1), FMath::Max(Y0, Y1), X0 != X1 ? 1 : 0};
	}

	/** The cell on the face's own side: (X, Y). */
	FIntPoint FaceCell() const { return FIntPoint(X, Y); }

	/** The cell across the face from FaceCell. */
	FIntPoint FaceNeighbourCell() const { return FIntPoint(Dir == 1 ? X - 1 : X, Dir == 0 ? Y - 1 : Y); }

	/** The grid vertex at the face's second end; its first is (X, Y). */
	FIntPoint FaceEndVertex() const { return FIntPoint(Dir == 0 ? X + 1 : X, Dir == 1 ? Y + 1 : Y); }

	friend uint32 GetTypeHash(const FBarrierKey& Key)
	{
		const int32 Fields[3] = {Key.X, Key.Y, Key.Dir};
		return FCrc::MemCrc32(Fields, sizeof(Fields));
	}
};
