/*
 * Builds objects, names them and collects the destroyed ones. StaticConstructObject parks the
 * parameters in a single pending slot and calls the class's constructor function; the UObject
 * constructor takes them out again. Each set must therefore be followed by a take before the next
 * set.
 */
#include "ObjectConstruction.h"

#include "UObject/Package.h"
#include "UObject/UObjectArray.h"

#include <unordered_map>

namespace UE::CoreUObject::Private
{
	namespace
	{
		FObjectConstructionParams GPending;
		bool GHasPending = false;
	}

	void SetPendingConstruction(const FObjectConstructionParams& Params)
	{
		check(!GHasPending);
		GPending = Params;
		GHasPending = true;
	}

	bool TakePendingConstruction(FObjectConstructionParams& OutParams)
	{
		if (!GHasPending)
		{
			return false;
		}
		OutParams = GPending;
		// Emptied before derived constructor bodies run, so CreateDefaultSubobject can start a
		// nested construction from there.
		GHasPending = false;
		return true;
	}
}

UObject* StaticConstructObject(const UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
	using namespace UE::CoreUObject::Private;
	check(Class);
	checkf(Class->GetConstructor(), "class %s cannot be constructed (abstract or without a default constructor)",
		*Class->GetName());
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	SetPendingConstruction({Class, Outer, Name, Flags});
	UObject* Object = Class->GetConstructor()();
	check(!GHasPending);
	Object->PostInitProperties();
	return Object;
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	(void)Outer;
	static std::unordered_map<const UClass*, int32> NextNumber;
	const FString Base = BaseName.IsNone() ? Class->GetName() : BaseName.ToString();
	// Numbers count per class, whatever the outer or base name: the first two unnamed objects of
	// class Actor become "Actor_0" and "Actor_1".
	const int32 Number = NextNumber[Class]++;
	return FName(*FString::Printf(TEXT("%s_%d"), *Base, Number));
}

UPackage* GetTransientPackage()
{
	static UPackage* Transient = CreatePackage(TEXT("/Engine/Transient"));
	return Transient;
}

int32 CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	(void)bPerformFullPurge;
	return GetUObjectArray().FreeObjectsWhere([KeepFlags](UObject* Object) {
		if (KeepFlags != RF_NoFlags && Object->HasAnyFlags(KeepFlags))
		{
			return false;
		}
		// An object goes with its outers: one that is not garbage itself is still freed when
		// something above it is.
		for (UObject* Current = Object; Current; Current = Current->GetOuter())
		{
			if (Current->IsGarbage())
			{
				return true;
			}
		}
		return false;
	});
}
