// TArrayView: a pointer and a count over elements owned elsewhere. A
// TConstArrayView can be made from any TArray, whatever its allocator.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/AssertionMacros.h"

#include <initializer_list>
#include <type_traits>

// Gives code one parameter type for a run of elements that some array, other view or raw pointer
// already holds. The converting constructors and the MakeArrayView overloads reduce their source
// to a pointer and a count, and element access, slicing, searching and iteration work from those
// two alone. Copying a view copies no elements, and the storage must outlive the view. If a source
// array reallocates, the view still points at the old block.
template <typename InElementType>
class TArrayView
{
public:
	using ElementType = InElementType;
	using SizeType = int32;

	TArrayView() = default;

	TArrayView(InElementType* InData, int32 InNum)
		: DataPtr(InData)
		, ArrayNum(InNum)
	{
		check(InNum >= 0);
	}

	// The test on pointers to arrays allows only a change of qualifiers, such as int to const int.
	// A derived-to-base conversion is refused, because indexing would then step by the wrong
	// element size.
	template <typename OtherElementType, typename Allocator>
		requires std::is_convertible_v<OtherElementType (*)[], InElementType (*)[]>
	TArrayView(TArray<OtherElementType, Allocator>& Array)
		: DataPtr(Array.GetData())
		, ArrayNum(Array.Num())
	{
	}

	// A const array converts only where its elements may be seen as const, so constness is not
	// lost through a view.
	template <typename OtherElementType, typename Allocator>
		requires std::is_convertible_v<const OtherElementType (*)[], InElementType (*)[]>
	TArrayView(const TArray<OtherElementType, Allocator>& Array)
		: DataPtr(Array.GetData())
		, ArrayNum(Array.Num())
	{
	}

	template <typename OtherElementType>
		requires std::is_convertible_v<OtherElementType (*)[], InElementType (*)[]>
	TArrayView(const TArrayView<OtherElementType>& Other)
		: DataPtr(Other.GetData())
		, ArrayNum(Other.Num())
	{
	}

	// Only for a const view, and only for the lifetime of the full expression.
	TArrayView(std::initializer_list<std::remove_const_t<InElementType>> List)
		requires std::is_const_v<InElementType>
		: DataPtr(List.begin())
		, ArrayNum(static_cast<int32>(List.size()))
	{
	}

	[[nodiscard]] InElementType* GetData() const { return DataPtr; }
	[[nodiscard]] int32 Num() const { return ArrayNum; }
	[[nodiscard]] bool IsEmpty() const { return ArrayNum == 0; }
	[[nodiscard]] bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }

	// The method is const but returns InElementType&, so a const view still lets its elements be
	// changed; only a const element type prevents that.
	InElementType& operator[](int32 Index) const
	{
		// The unsigned casts cover both ends with one comparison: index -1 becomes 4294967295,
		// which is above any count.
		checkf(static_cast<uint32>(Index) < static_cast<uint32>(ArrayNum), "view index %d out of bounds, view has %d elements",
			Index, ArrayNum);
		return DataPtr[Index];
	}

	// With 3 elements, Last() reads index 2 and Last(2) reads index 0. On an empty view the index
	// becomes -1 and fails the check in operator[].
	InElementType& Last(int32 IndexFromTheEnd = 0) const { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }

	[[nodiscard]] TArrayView Slice(int32 Index, int32 InNum) const
	{
		// A slice may be empty even at the very end: for a view of 5, Slice(5, 0) passes and
		// Slice(3, 3) does not.
		checkf(Index >= 0 && InNum >= 0 && Index + InNum <= ArrayNum, "slice [%d, +%d) of a view of %d", Index, InNum, ArrayNum);
		return TArrayView(DataPtr + Index, InNum);
	}

	// A linear search that returns the lowest matching index, or INDEX_NONE.
	template <typename KeyType>
	[[nodiscard]] int32 Find(const KeyType& Item) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (DataPtr[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template <typename KeyType>
	[[nodiscard]] bool Contains(const KeyType& Item) const
	{
		return Find(Item) != INDEX_NONE;
	}

	InElementType* begin() const { return DataPtr; }
	InElementType* end() const { return DataPtr + ArrayNum; }

private:
	InElementType* DataPtr = nullptr;
	int32 ArrayNum = 0;
};

template <typename ElementType>
using TConstArrayView = TArrayView<const ElementType>;

template <typename ElementType>
[[nodiscard]] TArrayView<ElementType> MakeArrayView(ElementType* Data, int32 Num)
{
	return TArrayView<ElementType>(Data, Num);
}

template <typename ElementType, typename Allocator>
[[nodiscard]] TArrayView<ElementType> MakeArrayView(TArray<ElementType, Allocator>& Array)
{
	return TArrayView<ElementType>(Array);
}

template <typename ElementType, typename Allocator>
[[nodiscard]] TArrayView<const ElementType> MakeArrayView(const TArray<ElementType, Allocator>& Array)
{
	return TArrayView<const ElementType>(Array);
}
