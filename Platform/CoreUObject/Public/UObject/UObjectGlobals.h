// Making, finding, loading and freeing objects.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ClassDeclaration.h"
#include "UObject/ObjectFlags.h"

class UObject;
class UClass;
class UPackage;

// The outer of objects that belong to nothing else.
UPackage* GetTransientPackage();

// Constructs an object of Class with Outer and Name (a unique "Class_N" name when
// Name is none). Outer and name are in place while the constructors run, so
// CreateDefaultSubobject in a constructor finds its owner.
UObject* StaticConstructObject(const UClass* Class, UObject* Outer, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags);

template <typename T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
	UE_REQUIRE_OWN_CLASS(T);
	if (!Class)
	{
		Class = T::StaticClass();
	}
	if (!Class->IsChildOf(T::StaticClass()))
	{
		return nullptr;
	}
	return static_cast<T*>(StaticConstructObject(Class, Outer, Name, Flags));
}

template <typename T>
T* NewObject(UObject* Outer = reinterpret_cast<UObject*>(GetTransientPackage()), FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags)
{
	UE_REQUIRE_OWN_CLASS(T);
	return static_cast<T*>(StaticConstructObject(T::StaticClass(), Outer, Name, Flags));
}

// A name not yet given to an object of this class: "Class_N".
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

// Loads an asset by its path ("/Game/Dir/Name.Name") from the registered assets
// (LoadableAssets.h). Null when the path is unknown or the asset is of another
// class. Paths match ignoring case.
UObject* StaticLoadObject(const UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr,
	uint32 LoadFlags = LOAD_None, void* Sandbox = nullptr);

template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
	void* Sandbox = nullptr)
{
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox));
}

// Finds a registered asset by path without loading anything new.
template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	(void)bExactClass;
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name));
}

// Frees the memory of every destroyed object. Nothing calls it during play:
// raw pointers to destroyed objects stay safe to test with IsValid until a world
// is torn down or this is called. Returns the number of objects freed.
int32 CollectGarbage(EObjectFlags KeepFlags = RF_NoFlags, bool bPerformFullPurge = true);
