// The registry of every live object: a slot per object with a serial number, so
// a weak pointer (slot, serial) goes null once its object is destroyed, even after
// the slot is reused.
#pragma once

#include "CoreTypes.h"

#include <vector>

class UObject;

struct FUObjectItem
{
	UObject* Object = nullptr;
	int32 SerialNumber = 0;
};

class FUObjectArray
{
public:
	// Adds an object under construction; returns its slot.
	int32 AllocateIndex(UObject* Object);
	// Called from ~UObject: frees the slot.
	void FreeIndex(int32 Index);

	// A new serial for the slot, so that every weak pointer taken so far reads null.
	void InvalidateSerial(int32 Index);

	const FUObjectItem* IndexToObjectItem(int32 Index) const
	{
		return Index >= 0 && Index < static_cast<int32>(Items.size()) ? &Items[Index] : nullptr;
	}
	int32 GetSerialNumber(int32 Index) const;
	int32 GetObjectArrayNum() const { return static_cast<int32>(Items.size()); }
	UObject* GetObjectAt(int32 Index) const { return Items[Index].Object; }

	// Frees every object for which ShouldFree is true, outers after what they hold,
	// calling BeginDestroy on each first.
	template <typename FPredicate>
	int32 FreeObjectsWhere(FPredicate&& ShouldFree);

private:
	int32 FreeObjects(const std::vector<UObject*>& Doomed);

	std::vector<FUObjectItem> Items;
	std::vector<int32> FreeSlots;
	int32 NextSerial = 1;
};

FUObjectArray& GetUObjectArray();

template <typename FPredicate>
int32 FUObjectArray::FreeObjectsWhere(FPredicate&& ShouldFree)
{
	std::vector<UObject*> Doomed;
	for (const FUObjectItem& Item : Items)
	{
		if (Item.Object && ShouldFree(Item.Object))
		{
			Doomed.push_back(Item.Object);
		}
	}
	return FreeObjects(Doomed);
}
