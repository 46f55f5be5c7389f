// TObjectPtr<T>: the reflected object reference. Without a garbage collector it is
// a plain pointer; T may be incomplete where the pointer is only stored.
#pragma once

#include "CoreMinimal.h"

#include <type_traits>

// Wraps a raw pointer that starts as null and converts implicitly both ways, so it can stand
// wherever a T* is expected. It neither owns nor tracks the object: copying copies the address,
// and destroying the object does not clear it. The ToRawPtr overloads let template code unwrap
// either form.
template <typename T>
class TObjectPtr
{
public:
	TObjectPtr() = default;
	TObjectPtr(decltype(nullptr)) {}
	// Takes part only where U* converts to T*, so derived to base compiles and base to derived
	// does not.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(U* Object)
		: Pointer(Object)
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(const TObjectPtr<U>& Other)
		: Pointer(Other.Get())
	{
	}

	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr& operator=(U* Object)
	{
		Pointer = Object;
		return *this;
	}
	TObjectPtr& operator=(decltype(nullptr))
	{
		Pointer = nullptr;
		return *this;
	}

	T* Get() const { return Pointer; }
	operator T*() const { return Pointer; }
	T* operator->() const { return Pointer; }
	T& operator*() const { return *Pointer; }
	explicit operator bool() const { return Pointer != nullptr; }

	template <typename U>
	bool operator==(const TObjectPtr<U>& Other) const
	{
		return Pointer == Other.Get();
	}
	template <typename U>
	bool operator==(U* Other) const
	{
		return Pointer == Other;
	}
	bool operator==(decltype(nullptr)) const { return Pointer == nullptr; }

	friend uint32 GetTypeHash(const TObjectPtr& Ptr)
	{
		// Drops the low four bits, which are equal for 16-byte-aligned addresses: 0x1230 hashes as
		// 0x123.
		return static_cast<uint32>(reinterpret_cast<UPTRINT>(Ptr.Pointer) >> 4);
	}

private:
	T* Pointer = nullptr;
};

template <typename T>
T* ToRawPtr(const TObjectPtr<T>& Ptr)
{
	return Ptr.Get();
}

template <typename T>
T* ToRawPtr(T* Ptr)
{
	return Ptr;
}
