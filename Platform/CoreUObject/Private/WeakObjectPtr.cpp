/*
 * Binds a weak pointer to a registry slot and serial, and resolves it only while both match an
 * object that is not garbage. Assigning null or a garbage object resets it.
 */
#include "UObject/WeakObjectPtr.h"

#include "UObject/Object.h"
#include "UObject/UObjectArray.h"

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (Object && !Object->IsGarbage())
	{
		ObjectIndex = static_cast<int32>(Object->GetUniqueID());
		ObjectSerialNumber = Object->GetSerialNumber();
	}
	else
	{
		Reset();
	}
	return *this;
}

UObject* FWeakObjectPtr::Get() const
{
	const FUObjectItem* Item = GetUObjectArray().IndexToObjectItem(ObjectIndex);
	if (!Item || !Item->Object || Item->SerialNumber != ObjectSerialNumber)
	{
		return nullptr;
	}
	return Item->Object->IsGarbage() ? nullptr : Item->Object;
}
