/*
 * Builds the run-time class descriptions and answers questions about ancestry, names and default
 * objects. MakeClass adds each description to a process-wide list, which FindClassByName later
 * searches. FNames and default objects are made on first request and then cached in the class.
 */
#include "UObject/Class.h"

#include "UObject/Object.h"
#include "UObject/Package.h"

#include <vector>

namespace
{
	std::vector<UClass*>& AllClasses()
	{
		// Created on first use, so classes can register during static initialisation, and never
		// deleted, so the list still exists while statics are destroyed.
		static std::vector<UClass*>* Classes = new std::vector<UClass*>;
		return *Classes;
	}

	FString StripClassPrefix(const FString& CppName)
	{
		const TCHAR* Text = *CppName;
		// The second letter must be a capital too: "AActor" becomes "Actor", but "Apple" stays
		// whole.
		const bool bPrefixed = (Text[0] == 'A' || Text[0] == 'U') && Text[1] >= 'A' && Text[1] <= 'Z';
		return bPrefixed ? FString(Text + 1) : CppName;
	}
}

UClass* UE::CoreUObject::Private::MakeClass(const TCHAR* CppName, UClass* SuperClass, FClassConstructor Constructor)
{
	UClass* Class = new UClass(CppName, SuperClass, Constructor);
	AllClasses().push_back(Class);
	return Class;
}

UClass::UClass(const TCHAR* InCppName, UClass* InSuperClass, UE::CoreUObject::Private::FClassConstructor InConstructor)
	: CppName(InCppName)
	, Name(StripClassPrefix(CppName))
	, SuperClass(InSuperClass)
	, Constructor(InConstructor)
	, ClassFlags(InConstructor ? CLASS_None : CLASS_Abstract)
{
}

FName UClass::GetFName() const
{
	if (CachedFName.IsNone())
	{
		CachedFName = FName(*Name);
	}
	return CachedFName;
}

bool UClass::IsChildOf(const UClass* SomeBase) const
{
	for (const UClass* Class = this; Class; Class = Class->SuperClass)
	{
		if (Class == SomeBase)
		{
			return true;
		}
	}
	return false;
}

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// A class without a constructor is abstract and has no default object, so null comes back even
	// when creation is requested.
	if (!DefaultObject && bCreateIfNeeded && Constructor)
	{
		const FName DefaultName(*(FString(TEXT("Default__")) + Name));
		DefaultObject = StaticConstructObject(this, GetTransientPackage(), DefaultName, RF_ClassDefaultObject);
	}
	return DefaultObject;
}

UClass* UClass::FindClassByName(const FString& InName)
{
	FString Wanted = InName;
	int32 DotIndex = INDEX_NONE;
	// Accepts a full path by keeping what follows the last dot: "/Script/Game.Door" looks for
	// "Door". The first registered match wins.
	if (Wanted.FindLastChar(TEXT('.'), DotIndex))
	{
		Wanted = Wanted.RightChop(DotIndex + 1);
	}
	for (UClass* Class : AllClasses())
	{
		if (Class->Name.Equals(Wanted, ESearchCase::IgnoreCase) || Class->CppName.Equals(Wanted, ESearchCase::IgnoreCase))
		{
			return Class;
		}
	}
	return nullptr;
}
