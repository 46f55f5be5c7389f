// TWeakObjectPtr<T>: a typed weak reference; Get() is null once the object is
// destroyed. T may be incomplete where the pointer is only stored.
#pragma once

#include "UObject/WeakObjectPtr.h"

#include <type_traits>

// Adds a static type to FWeakObjectPtr, which does the slot and serial check on each read.
// Constructors and assignments accept only pointers convertible to T*, and that is what lets Get
// cast back without a runtime check.
template <typename T>
class TObjectPtr;

template <typename T>
class TWeakObjectPtr
{
public:
	TWeakObjectPtr() = default;
	TWeakObjectPtr(decltype(nullptr)) {}
	// The two casts go from U to T to UObject, so T must be a complete type where this is used.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(U* Object)
		: Weak(static_cast<const UObject*>(static_cast<const T*>(Object)))
	{
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TObjectPtr<U>& Object)
		: TWeakObjectPtr(Object.Get())
	{
	}
	// Copies slot and serial rather than the resolved object, so a stale pointer stays stale in
	// the copy.
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other)
		: Weak(Other.GetWeakObjectPtr())
	{
	}

	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr& operator=(U* Object)
	{
		Weak = static_cast<const UObject*>(static_cast<const T*>(Object));
		return *this;
	}
	TWeakObjectPtr& operator=(decltype(nullptr))
	{
		Weak.Reset();
		return *this;
	}

	T* Get() const { return static_cast<T*>(Weak.Get()); }
	bool IsValid() const { return Weak.IsValid(); }
	bool IsStale() const { return Weak.IsStale(); }
	void Reset() { Weak.Reset(); }

	T* operator->() const { return Get(); }
	// Needs a live object: Get() may be null, so test the pointer first.
	T& operator*() const { return *Get(); }
	explicit operator bool() const { return IsValid(); }

	const FWeakObjectPtr& GetWeakObjectPtr() const { return Weak; }

	// Compares slot and serial, so pointers to two different destroyed objects are unequal,
	// although each compares equal to nullptr.
	bool operator==(const TWeakObjectPtr& Other) const { return Weak == Other.Weak; }
	bool operator!=(const TWeakObjectPtr& Other) const { return Weak != Other.Weak; }
	template <typename U>
	bool operator==(const U* Other) const
	{
		return Get() == Other;
	}
	template <typename U>
	bool operator!=(const U* Other) const
	{
		return Get() != Other;
	}
	bool operator==(decltype(nullptr)) const { return !IsValid(); }
	bool operator!=(decltype(nullptr)) const { return IsValid(); }

	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.Weak); }

private:
	FWeakObjectPtr Weak;
};

template <typename T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}
