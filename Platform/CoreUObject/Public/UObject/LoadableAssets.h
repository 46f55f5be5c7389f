// The assets that LoadObject can find: a table from path to object, filled by the
// engine's own assets, by the project's asset manifest, and by tests.
//
// Every path names one distinct object. Paths have the "/Root/Dir/Name.Name"
// form and match ignoring case. Objects stay alive after their path is removed,
// so components that already use them keep a valid pointer.
#pragma once

#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

class FLoadableAssets
{
public:
	// The object registered at Path, or null.
	static UObject* Find(const FString& Path);

	// Registers a new object of Class at Path, its name and package taken from the
	// path; replaces what was there. Null for a malformed path or a class that
	// cannot be made.
	static UObject* Add(const UClass* Class, const FString& Path);
	template <typename T>
	static T* Add(const FString& Path)
	{
		UE_REQUIRE_OWN_CLASS(T);
		return static_cast<T*>(Add(T::StaticClass(), Path));
	}

	// Registers an existing object at Path.
	static void Register(const FString& Path, UObject* Object);
	static bool Remove(const FString& Path);
	static bool Contains(const FString& Path) { return Find(Path) != nullptr; }
	static int32 Num();

	// Empties the table and registers the engine's own assets again
	// (EngineDefaultAssets.h), as at the start of the process.
	static void Reset();
};
