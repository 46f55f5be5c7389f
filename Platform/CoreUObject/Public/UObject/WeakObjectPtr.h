// FWeakObjectPtr: a reference by registry slot and serial number. It reads null
// once the object is destroyed, also after the slot is given to a new object.
#pragma once

#include "CoreMinimal.h"

class UObject;

struct FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(decltype(nullptr)) {}
	FWeakObjectPtr(const UObject* Object) { operator=(Object); }

	FWeakObjectPtr& operator=(const UObject* Object);

	// The object, or null when it is gone or destroyed.
	UObject* Get() const;
	bool IsValid() const { return Get() != nullptr; }
	// True when this once pointed at an object that is now gone.
	bool IsStale() const { return ObjectIndex >= 0 && Get() == nullptr; }
	void Reset()
	{
		ObjectIndex = -1;
		ObjectSerialNumber = 0;
	}

	bool operator==(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

	friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr)
	{
		return static_cast<uint32>(Ptr.ObjectIndex) ^ (static_cast<uint32>(Ptr.ObjectSerialNumber) * 2654435761u);
	}

private:
	int32 ObjectIndex = -1;
	int32 ObjectSerialNumber = 0;
};
