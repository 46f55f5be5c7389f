#pragma once

#include "CellFlow.h"
#include "CoreMinimal.h"

/**
 * Cell index to its flow, for one surface rebuild. Every vertex of the surface
 * looks up to four cells in it, so it is a table over the whole grid rather than
 * a hash map: an entry exists from its first FindOrAdd until the next Reset, and
 * Reset forgets them all at once without touching the table.
 */
class FWaterFlowField
{
public:
	/** Forgets every entry; sizes the table for cells 0 to CellCount - 1 on first use. */
	void Reset(int32 CellCount)
	{
		if (Entries.Num() != CellCount)
		{
			Entries.Reset();
			Entries.SetNumZeroed(CellCount);
			Generation = 0;
		}
		if (++Generation == 0)
		{
			// After four billion rebuilds the stamps wrap; start them over.
			for (FEntry& Entry : Entries)
			{
				Entry.Generation = 0;
			}
			Generation = 1;
		}
		Count = 0;
	}

	/** The entry of Cell, created holding zeros when missing. */
	FCellFlow& FindOrAdd(int32 Cell)
	{
		FEntry& Entry = Entries[Cell];
		if (Entry.Generation != Generation)
		{
			Entry.Flow = FCellFlow();
			Entry.Generation = Generation;
			++Count;
		}
		return Entry.Flow;
	}

	/** The entry of Cell, or null when it has none or lies outside the table. */
	const FCellFlow* Find(int32 Cell) const
	{
		if (static_cast<uint32>(Cell) >= static_cast<uint32>(Entries.Num()))
		{
			return nullptr;
		}
		const FEntry& Entry = Entries.GetData()[Cell];
		return Entry.Generation == Generation ? &Entry.Flow : nullptr;
	}

	int32 Num() const { return Count; }

private:
	struct FEntry
	{
		FCellFlow Flow;
		/** The Reset that this entry was made after; 0 never matches. */
		uint32 Generation = 0;
	};

	TArray<FEntry> Entries;
	uint32 Generation = 0;
	int32 Count = 0;
};
