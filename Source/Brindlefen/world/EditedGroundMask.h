#pragma once

#include "CoreMinimal.h"
#include "ReachGrid.h"

/**
 * The grid vertices whose ground carries an edit offset, for one surface
 * rebuild: most water vertices have none, and the mask answers that without a
 * lookup in the edit map.
 */
class FEditedGroundMask
{
public:
	void Build(const TMap<FIntPoint, double>& HeightEdits)
	{
		Words.Reset();
		Words.SetNumZeroed(WordCount);
		for (const TPair<FIntPoint, double>& Edit : HeightEdits)
		{
			const int32 I = Edit.Key.X;
			const int32 J = Edit.Key.Y;
			if (I >= 0 && I < ReachGridVertices && J >= 0 && J < ReachGridVertices)
			{
				const int32 Bit = I + J * ReachGridVertices;
				Words[Bit >> 6] |= uint64(1) << (Bit & 63);
			}
		}
	}

	/** Vertex (I, J) of the grid has an edit offset. */
	bool Contains(int32 I, int32 J) const
	{
		const int32 Bit = I + J * ReachGridVertices;
		return (Words.GetData()[Bit >> 6] >> (Bit & 63)) & 1;
	}

private:
	static constexpr int32 WordCount = (ReachGridVertices * ReachGridVertices + 63) / 64;

	TArray<uint64> Words;
};
