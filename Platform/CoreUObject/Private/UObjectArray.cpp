/*
 * Hands out registry slots with serial numbers and frees batches of objects. The slot freed last
 * is reused first, but serials come from one rising counter, so a new occupant differs from the
 * old one.
 */
#include "UObject/UObjectArray.h"

#include "UObject/Object.h"

FUObjectArray& GetUObjectArray()
{
	// Never destroyed: objects that live for the process stay reachable to the end.
	static FUObjectArray* Array = new FUObjectArray;
	return *Array;
}

int32 FUObjectArray::AllocateIndex(UObject* Object)
{
	int32 Index;
	if (!FreeSlots.empty())
	{
		Index = FreeSlots.back();
		FreeSlots.pop_back();
	}
	else
	{
		Index = static_cast<int32>(Items.size());
		Items.emplace_back();
	}
	Items[Index].Object = Object;
	Items[Index].SerialNumber = NextSerial++;
	return Index;
}

void FUObjectArray::FreeIndex(int32 Index)
{
	// The null test keeps a slot from entering FreeSlots twice, which would give two objects the
	// same index.
	if (Index < 0 || Index >= static_cast<int32>(Items.size()) || !Items[Index].Object)
	{
		return;
	}
	Items[Index].Object = nullptr;
	Items[Index].SerialNumber = 0;
	FreeSlots.push_back(Index);
}

void FUObjectArray::InvalidateSerial(int32 Index)
{
	if (Index >= 0 && Index < static_cast<int32>(Items.size()) && Items[Index].Object)
	{
		Items[Index].SerialNumber = NextSerial++;
	}
}

int32 FUObjectArray::GetSerialNumber(int32 Index) const
{
	const FUObjectItem* Item = IndexToObjectItem(Index);
	return Item ? Item->SerialNumber : 0;
}

int32 FUObjectArray::FreeObjects(const std::vector<UObject*>& Doomed)
{
	// BeginDestroy runs on the whole batch before the first delete, so an override can still reach
	// other doomed objects.
	for (UObject* Object : Doomed)
	{
		Object->BeginDestroy();
	}
	for (auto It = Doomed.rbegin(); It != Doomed.rend(); ++It)
	{
		delete *It;
	}
	return static_cast<int32>(Doomed.size());
}
