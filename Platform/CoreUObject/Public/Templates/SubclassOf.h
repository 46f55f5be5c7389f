// TSubclassOf<T>: a class that is T or derives from it. A class of another
// family reads as null, as in the engine.
#pragma once

#include "UObject/Object.h"

template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(decltype(nullptr)) {}
	TSubclassOf(UClass* From)
		: Class(From)
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSubclassOf(const TSubclassOf<U>& Other)
		: Class(Other.Get())
	{
	}

	TSubclassOf& operator=(UClass* From)
	{
		Class = From;
		return *this;
	}

	UClass* Get() const
	{
		return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr;
	}
	operator UClass*() const { return Get(); }
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }

	T* GetDefaultObject() const
	{
		UClass* Resolved = Get();
		return Resolved ? static_cast<T*>(Resolved->GetDefaultObject()) : nullptr;
	}

private:
	UClass* Class = nullptr;
};
