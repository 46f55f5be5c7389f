// UClass: the runtime description of a reflected class: its name, its parent and
// how to make one. Classes are made by UCLASS_BODY and live for the process.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ClassDeclaration.h"

class UObject;

enum EClassFlags : uint32
{
	CLASS_None = 0,
	CLASS_Abstract = 1u << 0,
};

class UClass
{
public:
	UClass(const TCHAR* InCppName, UClass* InSuperClass, UE::CoreUObject::Private::FClassConstructor InConstructor);
	UClass(const UClass&) = delete;
	UClass& operator=(const UClass&) = delete;

	// The engine's name, without the A or U prefix: "Actor" for AActor.
	FString GetName() const { return Name; }
	FName GetFName() const;
	// The C++ name: "AActor".
	const FString& GetPrefixCPPName() const { return CppName; }

	UClass* GetSuperClass() const { return SuperClass; }
	bool IsChildOf(const UClass* SomeBase) const;
	template <typename T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != 0; }

	// The class default object, made on first use outside any world.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <typename T>
	T* GetDefaultObject() const
	{
		return static_cast<T*>(GetDefaultObject());
	}

	// Makes a new instance; null for an abstract class. Callers set the outer and
	// name through StaticConstructObject (NewObject), not through this.
	UE::CoreUObject::Private::FClassConstructor GetConstructor() const { return Constructor; }

	// Finds a class by "Actor", "AActor" or "/Script/Module.Actor", ignoring case.
	static UClass* FindClassByName(const FString& InName);

private:
	FString CppName;
	FString Name;
	mutable FName CachedFName;
	UClass* SuperClass;
	UE::CoreUObject::Private::FClassConstructor Constructor;
	uint32 ClassFlags;
	mutable UObject* DefaultObject = nullptr;
};
