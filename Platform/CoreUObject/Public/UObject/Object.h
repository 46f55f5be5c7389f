// UObject: the base of every engine object.
//
// Objects live in a numbered registry (UObjectArray.h). There is no garbage
// collector: an object is destroyed explicitly (an actor's Destroy, a component's
// DestroyComponent), which marks it as garbage at once, so IsValid is false and
// weak pointers read null; its memory is freed when its world is torn down or
// CollectGarbage runs, so raw pointers that module code still holds stay safe to
// test with IsValid until then.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ClassDeclaration.h"
#include "UObject/ObjectFlags.h"

class UWorld;
class UPackage;

class UObject
{
	UCLASS_BODY(UObject, UObject)

public:
	UObject();
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	UClass* GetClass() const { return ClassPrivate ? ClassPrivate : UObject::StaticClass(); }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	// "/Game/Dir/Asset.Asset" for an asset; outer names joined by '.' otherwise.
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	FString GetFullName() const;
	UObject* GetOuter() const { return OuterPrivate; }
	UPackage* GetPackage() const;
	template <typename T>
	T* GetTypedOuter() const
	{
		for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->GetOuter())
		{
			if (T* Typed = dynamic_cast<T*>(Outer))
			{
				return Typed;
			}
		}
		return nullptr;
	}

	// The world this object lives in, found through its outers.
	virtual UWorld* GetWorld() const;

	bool IsA(const UClass* SomeBase) const { return GetClass()->IsChildOf(SomeBase); }
	template <typename T>
	bool IsA() const
	{
		return dynamic_cast<const T*>(this) != nullptr;
	}

	uint32 GetUniqueID() const { return static_cast<uint32>(InternalIndex); }
	int32 GetSerialNumber() const;

	EObjectFlags GetFlags() const { return ObjectFlags; }
	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != RF_NoFlags; }
	void SetFlags(EObjectFlags Flags) { ObjectFlags = ObjectFlags | Flags; }
	void ClearFlags(EObjectFlags Flags) { ObjectFlags = ObjectFlags & ~Flags; }
	bool IsTemplate() const { return HasAnyFlags(RF_ClassDefaultObject | RF_ArchetypeObject); }

	// Destroyed objects are garbage: IsValid is false and weak pointers are null.
	void MarkAsGarbage();
	bool IsGarbage() const { return bGarbage; }

	// Called once after construction by NewObject.
	virtual void PostInitProperties() {}
	// Called just before the object's memory is freed.
	virtual void BeginDestroy() {}

	template <typename TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false);

private:
	friend class FUObjectArray;

	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
	int32 InternalIndex = -1;
	EObjectFlags ObjectFlags = RF_NoFlags;
	bool bGarbage = false;
};

// True for a live object: not null and not destroyed.
inline bool IsValid(const UObject* Test)
{
	return Test != nullptr && !Test->IsGarbage();
}

#include "UObject/UObjectGlobals.h"

template <typename TReturnType>
TReturnType* UObject::CreateDefaultSubobject(FName SubobjectName, bool bTransient)
{
	UE_REQUIRE_OWN_CLASS(TReturnType);
	const EObjectFlags Flags = bTransient ? (RF_DefaultSubObject | RF_Transient) : RF_DefaultSubObject;
	return static_cast<TReturnType*>(
		StaticConstructObject(TReturnType::StaticClass(), this, SubobjectName, IsTemplate() ? (Flags | RF_ArchetypeObject) : Flags));
}
