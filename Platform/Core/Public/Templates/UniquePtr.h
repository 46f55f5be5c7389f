// TUniquePtr: single ownership, with an optional custom deleter (a function
// object type, or a function pointer type given its function at construction).
#pragma once

#include "CoreTypes.h"
#include "Templates/CoreTemplates.h"

#include <cstddef>
#include <memory>
#include <type_traits>

template <typename T>
struct TDefaultDelete
{
	TDefaultDelete() = default;

	// Lets a pointer to a derived class convert to one to its base. The object is then deleted
	// through T*, so the base needs a virtual destructor.
	template <typename U>
		requires std::is_convertible_v<U*, T*>
	TDefaultDelete(const TDefaultDelete<U>&)
	{
	}

	void operator()(T* Ptr) const
	{
		// Deleting an incomplete type would skip its destructor; sizeof turns that into a compile
		// error.
		static_assert(sizeof(T) > 0, "cannot delete an incomplete type");
		delete Ptr;
	}
};

// Memory from new[] must be released with delete[]; mixing the two forms is undefined.
template <typename T>
struct TDefaultDelete<T[]>
{
	void operator()(T* Ptr) const { delete[] Ptr; }
};

template <typename T, typename Deleter = TDefaultDelete<T>>
class TUniquePtr
{
	// Each instantiation is a separate class, so the converting moves below need friendship to
	// reach Other.Storage.
	template <typename, typename>
	friend class TUniquePtr;

public:
	using ElementType = T;

	TUniquePtr() = default;
	TUniquePtr(std::nullptr_t) {}

	// Explicit, so that taking ownership of a raw pointer is visible where it happens.
	explicit TUniquePtr(T* InPtr)
		: Storage(InPtr)
	{
	}

	// Required for function pointer deleters, which have no usable default.
	TUniquePtr(T* InPtr, const Deleter& InDeleter)
		: Storage(InPtr, InDeleter)
	{
	}

	TUniquePtr(TUniquePtr&&) noexcept = default;

	// The constraint looks at the pointer types only; whether OtherDeleter converts to Deleter is
	// settled when std::unique_ptr is built.
	template <typename U, typename OtherDeleter>
		requires std::is_convertible_v<U*, T*>
	TUniquePtr(TUniquePtr<U, OtherDeleter>&& Other)
		: Storage(MoveTemp(Other.Storage))
	{
	}

	TUniquePtr& operator=(TUniquePtr&&) noexcept = default;

	template <typename U, typename OtherDeleter>
		requires std::is_convertible_v<U*, T*>
	TUniquePtr& operator=(TUniquePtr<U, OtherDeleter>&& Other)
	{
		Storage = MoveTemp(Other.Storage);
		return *this;
	}

	TUniquePtr& operator=(std::nullptr_t)
	{
		Storage.reset();
		return *this;
	}

	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;

	[[nodiscard]] bool IsValid() const { return Storage != nullptr; }
	[[nodiscard]] explicit operator bool() const { return IsValid(); }
	[[nodiscard]] bool operator!() const { return !IsValid(); }
	[[nodiscard]] T* Get() const { return Storage.get(); }
	// Unlike TOptional, dereferencing has no check here, so the pointer must not be null.
	T& operator*() const { return *Storage; }
	T* operator->() const { return Storage.get(); }

	// Gives up ownership without deleting, so the caller must dispose of the result in the way the
	// deleter would have. Reset, in contrast, deletes the old object.
	[[nodiscard]] T* Release() { return Storage.release(); }
	void Reset(T* InPtr = nullptr) { Storage.reset(InPtr); }

	[[nodiscard]] Deleter& GetDeleter() { return Storage.get_deleter(); }
	[[nodiscard]] const Deleter& GetDeleter() const { return Storage.get_deleter(); }

	template <typename U, typename OtherDeleter>
	[[nodiscard]] bool operator==(const TUniquePtr<U, OtherDeleter>& Other) const
	{
		return Get() == Other.Get();
	}
	[[nodiscard]] bool operator==(std::nullptr_t) const { return !IsValid(); }

private:
	std::unique_ptr<T, Deleter> Storage;
};

// Arrays are excluded because new T[] needs an element count, which constructor arguments do not
// supply.
template <typename T, typename... ArgTypes>
	requires(!std::is_array_v<T>)
[[nodiscard]] TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(Forward<ArgTypes>(Args)...));
}
