#pragma once

#include "CoreMinimal.h"
#include "ReachGrid.h"
#include "WaterVertex.h"

/**
 * The water surface vertices of one rebuild, each made once. The surface asks
 * for every vertex from each cell around it, and seen from any of them a vertex
 * comes out the same unless a closed face or the closed demo dam line meets it:
 * those vertices are marked split and are always made afresh. Storage comes in
 * blocks of 32 x 32 vertices, made where the water first reaches and kept.
 */
class FWaterVertexMemo
{
public:
	/** Forgets every vertex and every split mark, keeping the blocks. */
	void Reset()
	{
		if (++Generation == 0)
		{
			for (TArray<FEntry>& Block : Blocks)
			{
				for (FEntry& Entry : Block)
				{
					Entry.Made = 0;
					Entry.Split = 0;
				}
			}
			Generation = 1;
		}
	}

	/** The vertex's value depends on the cell it is seen from. */
	void MarkSplit(int32 VertexX, int32 VertexY)
	{
		if (IsGridVertex(VertexX, VertexY))
		{
			EntryAt(VertexX, VertexY).Split = Generation;
		}
	}

	/** The vertex as this rebuild made it; null when not made yet or split. */
	const FWaterVertex* Find(int32 VertexX, int32 VertexY) const
	{
		if (Blocks.IsEmpty())
		{
			return nullptr;
		}
		const TArray<FEntry>& Block = Blocks.GetData()[BlockIndex(VertexX, VertexY)];
		if (Block.IsEmpty())
		{
			return nullptr;
		}
		const FEntry& Entry = Block.GetData()[EntryIndex(VertexX, VertexY)];
		return Entry.Made == Generation && Entry.Split != Generation ? &Entry.Vertex : nullptr;
	}

	/** Keeps the vertex unless it is split. */
	void Store(int32 VertexX, int32 VertexY, const FWaterVertex& Vertex)
	{
		FEntry& Entry = EntryAt(VertexX, VertexY);
		if (Entry.Split != Generation)
		{
			Entry.Vertex = Vertex;
			Entry.Made = Generation;
		}
	}

private:
	static constexpr int32 BlockShift = 5;
	static constexpr int32 BlockSize = 1 << BlockShift;
	static constexpr int32 BlocksPerSide = (ReachGridVertices + BlockSize - 1) / BlockSize;

	struct FEntry
	{
		FWaterVertex Vertex;
		/** The generation that made Vertex, and the one that marked the vertex split; 0 is never current. */
		uint32 Made = 0;
		uint32 Split = 0;
	};

	static bool IsGridVertex(int32 VertexX, int32 VertexY)
	{
		return VertexX >= 0 && VertexX < ReachGridVertices && VertexY >= 0 && VertexY < ReachGridVertices;
	}
	static int32 BlockIndex(int32 VertexX, int32 VertexY)
	{
		return (VertexY >> BlockShift) * BlocksPerSide + (VertexX >> BlockShift);
	}
	static int32 EntryIndex(int32 VertexX, int32 VertexY)
	{
		return ((VertexY & (BlockSize - 1)) << BlockShift) + (VertexX & (BlockSize - 1));
	}

	FEntry& EntryAt(int32 VertexX, int32 VertexY)
	{
		if (Blocks.IsEmpty())
		{
			Blocks.SetNum(BlocksPerSide * BlocksPerSide);
		}
		TArray<FEntry>& Block = Blocks[BlockIndex(VertexX, VertexY)];
		if (Block.IsEmpty())
		{
			Block.SetNum(BlockSize * BlockSize);
		}
		return Block.GetData()[EntryIndex(VertexX, VertexY)];
	}

	TArray<TArray<FEntry>> Blocks;
	uint32 Generation = 1;
};
