/*
 * Gives each object its identity: the constructor takes class, outer, name and flags from the
 * pending construction parameters, then claims a registry slot that the destructor gives back.
 * Path, package and world are found by walking the outer chain.
 */
#include "UObject/Object.h"

#include "ObjectConstruction.h"
#include "UObject/Package.h"
#include "UObject/UObjectArray.h"

UObject::UObject()
{
	UE::CoreUObject::Private::FObjectConstructionParams Params;
	if (UE::CoreUObject::Private::TakePendingConstruction(Params))
	{
		ClassPrivate = const_cast<UClass*>(Params.Class);
		OuterPrivate = Params.Outer;
		NamePrivate = Params.Name;
		ObjectFlags = Params.Flags;
	}
	else
	{
		NamePrivate = MakeUniqueObjectName(nullptr, UObject::StaticClass());
	}
	InternalIndex = GetUObjectArray().AllocateIndex(this);
}

UObject::~UObject()
{
	GetUObjectArray().FreeIndex(InternalIndex);
}

int32 UObject::GetSerialNumber() const
{
	return GetUObjectArray().GetSerialNumber(InternalIndex);
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (!OuterPrivate || OuterPrivate == StopOuter)
	{
		return GetName();
	}
	// An asset named Rock in package "/Game/Rock" gives "/Game/Rock.Rock"; with that package as
	// StopOuter it gives just "Rock".
	return OuterPrivate->GetPathName(StopOuter) + TEXT(".") + GetName();
}

FString UObject::GetFullName() const
{
	return GetClass()->GetName() + TEXT(" ") + GetPathName();
}

UPackage* UObject::GetPackage() const
{
	const UObject* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	return const_cast<UPackage*>(dynamic_cast<const UPackage*>(Top));
}

UWorld* UObject::GetWorld() const
{
	return OuterPrivate ? OuterPrivate->GetWorld() : nullptr;
}

void UObject::MarkAsGarbage()
{
	if (!bGarbage)
	{
		bGarbage = true;
		// Weak pointers taken earlier stop matching here, although the slot stays occupied until
		// the destructor runs.
		GetUObjectArray().InvalidateSerial(InternalIndex);
	}
}
