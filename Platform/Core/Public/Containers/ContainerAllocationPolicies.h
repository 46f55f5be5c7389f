// Allocation policies for TArray: heap only, or the first N elements inside the
// array object itself.
#pragma once

#include "CoreTypes.h"

#include <cstddef>

struct FDefaultAllocator
{
	static constexpr int32 NumInlineElements = 0;
};

using FHeapAllocator = FDefaultAllocator;

template <int32 NumElements, typename SecondaryAllocator = FDefaultAllocator>
struct TInlineAllocator
{
	static_assert(NumElements > 0, "an inline allocator needs room for at least one element");
	static constexpr int32 NumInlineElements = NumElements;
};

struct FDefaultSetAllocator
{
};

namespace UE::Core::Private
{
	// Raw, suitably aligned room for N elements; nothing is constructed in it.
	template <typename T, int32 N>
	struct TInlineStorage
	{
		alignas(T) unsigned char Bytes[sizeof(T) * N];

		T* Get() { return reinterpret_cast<T*>(Bytes); }
		const T* Get() const { return reinterpret_cast<const T*>(Bytes); }
	};

	template <typename T>
	struct TInlineStorage<T, 0>
	{
		T* Get() { return nullptr; }
		const T* Get() const { return nullptr; }
	};
}
