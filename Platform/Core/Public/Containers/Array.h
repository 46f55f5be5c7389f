// TArray: a growable contiguous array. With TInlineAllocator<N> the first N
// elements live inside the array object, so small per-frame lists never touch the
// heap. Reset keeps the capacity, which is how per-frame code reuses its arrays.
#pragma once

#include "CoreTypes.h"
#include "Containers/ContainerAllocationPolicies.h"
#include "Misc/AssertionMacros.h"
#include "Templates/CoreTemplates.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>

// Data points to the inline room or to a heap block of ArrayMax elements. The first ArrayNum slots
// hold live objects and the rest is raw memory, and ArrayMax does not drop below InlineCapacity.
// Code that changes the array has to restore these rules before it returns. Growing moves the
// elements, so pointers, references and iterators into the array end there.
template <typename InElementType, typename InAllocatorType = FDefaultAllocator>
class TArray
{
	// Arrays with different allocators read and empty each other's private fields when copying and
	// moving.
	template <typename, typename>
	friend class TArray;

public:
	using ElementType = InElementType;
	using AllocatorType = InAllocatorType;
	using SizeType = int32;

private:
	using T = InElementType;
	static constexpr int32 InlineCapacity = AllocatorType::NumInlineElements;
	// Selects block copies over element-by-element construction and destruction throughout the
	// class.
	static constexpr bool bTrivial = std::is_trivially_copyable_v<T>;

public:
	TArray() noexcept
		: ArrayNum(0)
		, ArrayMax(InlineCapacity)
	{
		Data = Inline.Get();
	}

	TArray(std::initializer_list<T> Items)
		: TArray()
	{
		Append(Items.begin(), static_cast<int32>(Items.size()));
	}

	TArray(const T* Ptr, int32 Count)
		: TArray()
	{
		Append(Ptr, Count);
	}

	TArray(const TArray& Other)
		: TArray()
	{
		Append(Other.Data, Other.ArrayNum);
	}

	template <typename OtherAllocator>
	explicit TArray(const TArray<T, OtherAllocator>& Other)
		: TArray()
	{
		Append(Other.Data, Other.ArrayNum);
	}

	// A heap block changes hands as a whole; elements in Other's inline room have to be moved
	// across. Other ends up empty either way.
	TArray(TArray&& Other) noexcept
		: TArray()
	{
		TakeFrom(Other);
	}

	template <typename OtherAllocator>
	explicit TArray(TArray<T, OtherAllocator>&& Other)
		: TArray()
	{
		TakeFrom(Other);
	}

	// The elements must end before their memory is given back.
	~TArray()
	{
		DestroyRange(Data, ArrayNum);
		ReleaseHeap();
	}

	TArray& operator=(const TArray& Other)
	{
		// Without this test Reset would destroy the very elements about to be copied.
		if (this != &Other)
		{
			Reset(Other.ArrayNum);
			Append(Other.Data, Other.ArrayNum);
		}
		return *this;
	}

	// A different allocator means a different type, so both sides cannot be the same object and no
	// self test is needed.
	template <typename OtherAllocator>
	TArray& operator=(const TArray<T, OtherAllocator>& Other)
	{
		Reset(Other.ArrayNum);
		Append(Other.Data, Other.ArrayNum);
		return *this;
	}

	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			ReplaceWith(Other);
		}
		return *this;
	}

	template <typename OtherAllocator>
	TArray& operator=(TArray<T, OtherAllocator>&& Other)
	{
		ReplaceWith(Other);
		return *this;
	}

	TArray& operator=(std::initializer_list<T> Items)
	{
		Reset(static_cast<int32>(Items.size()));
		Append(Items.begin(), static_cast<int32>(Items.size()));
		return *this;
	}

	// ---- Size and access ----

	[[nodiscard]] int32 Num() const { return ArrayNum; }
	[[nodiscard]] int32 Max() const { return ArrayMax; }
	[[nodiscard]] int32 GetSlack() const { return ArrayMax - ArrayNum; }
	[[nodiscard]] bool IsEmpty() const { return ArrayNum == 0; }
	[[nodiscard]] bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	[[nodiscard]] static constexpr uint32 GetTypeSize() { return sizeof(T); }
	[[nodiscard]] SIZE_T NumBytes() const { return static_cast<SIZE_T>(ArrayNum) * sizeof(T); }
	// Counts heap memory alone; elements in the inline room report 0.
	[[nodiscard]] SIZE_T GetAllocatedSize() const { return UsesHeap() ? static_cast<SIZE_T>(ArrayMax) * sizeof(T) : 0; }

	[[nodiscard]] T* GetData() { return Data; }
	[[nodiscard]] const T* GetData() const { return Data; }

	void RangeCheck(int32 Index) const
	{
		// One unsigned comparison covers both ends: -1 turns into 4294967295, which is above any
		// possible count.
		checkf(static_cast<uint32>(Index) < static_cast<uint32>(ArrayNum), "array index %d out of bounds, array has %d elements",
			Index, ArrayNum);
	}

	T& operator[](int32 Index)
	{
		RangeCheck(Index);
		return Data[Index];
	}

	const T& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return Data[Index];
	}

	// Last(1) is the element before the last. On an empty array the index becomes -1 and fails the
	// check.
	T& Last(int32 IndexFromTheEnd = 0)
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return Data[ArrayNum - IndexFromTheEnd - 1];
	}

	const T& Last(int32 IndexFromTheEnd = 0) const
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return Data[ArrayNum - IndexFromTheEnd - 1];
	}

	T& Top() { return Last(); }
	const T& Top() const { return Last(); }

	T* begin() { return Data; }
	T* end() { return Data + ArrayNum; }
	const T* begin() const { return Data; }
	const T* end() const { return Data + ArrayNum; }

	// ---- Capacity ----

	void Reserve(int32 Number)
	{
		// Allocates exactly Number, without the extra room GrowFor adds, and does not shrink.
		if (Number > ArrayMax)
		{
			ResizeAllocation(Number);
		}
	}

	// Destroys the elements and keeps the allocation (or grows it to NewSize).
	void Reset(int32 NewSize = 0)
	{
		DestroyRange(Data, ArrayNum);
		ArrayNum = 0;
		if (NewSize > ArrayMax)
		{
			ResizeAllocation(NewSize);
		}
	}

	// Destroys the elements and sizes the allocation to Slack.
	void Empty(int32 Slack = 0)
	{
		DestroyRange(Data, ArrayNum);
		ArrayNum = 0;
		// ArrayNum is already 0, so resizing moves nothing. With a Slack of 0 the heap block is
		// released and the capacity falls back to InlineCapacity.
		if (Slack != ArrayMax)
		{
			ResizeAllocation(Slack);
		}
	}

	// Moves the elements into a block of exactly their number, or back into the inline room when
	// they fit there.
	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			ResizeAllocation(ArrayNum);
		}
	}

	// Growing value-initialises the new elements.
	void SetNum(int32 NewNum, bool bAllowShrinking = true) { ResizeTo(NewNum, bAllowShrinking, &TArray::AddDefaulted); }
	void SetNum(int32 NewNum, EAllowShrinking AllowShrinking) { SetNum(NewNum, AllowShrinking == EAllowShrinking::Yes); }

	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true) { ResizeTo(NewNum, bAllowShrinking, &TArray::AddZeroed); }
	void SetNumZeroed(int32 NewNum, EAllowShrinking AllowShrinking) { SetNumZeroed(NewNum, AllowShrinking == EAllowShrinking::Yes); }

	// New elements of trivially copyable types have no defined value until the caller writes them.
	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true)
	{
		ResizeTo(NewNum, bAllowShrinking, &TArray::AddUninitialized);
	}
	void SetNumUninitialized(int32 NewNum, EAllowShrinking AllowShrinking)
	{
		SetNumUninitialized(NewNum, AllowShrinking == EAllowShrinking::Yes);
	}

	void Init(const T& Element, int32 Number)
	{
		T Copy(Element); // Element may live in this array
		Empty(Number);
		for (int32 Index = 0; Index < Number; ++Index)
		{
			::new (static_cast<void*>(Data + Index)) T(Copy);
		}
		ArrayNum = Number;
	}

	// ---- Adding ----

	template <typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		// With room to spare nothing moves, so arguments that refer to elements stay valid and the
		// temporary is not needed.
		if (ArrayNum == ArrayMax)
		{
			// The arguments may refer into this array; build the element before growing.
			T Temp(Forward<ArgsType>(Args)...);
			GrowFor(ArrayNum + 1);
			::new (static_cast<void*>(Data + ArrayNum)) T(MoveTemp(Temp));
		}
		else
		{
			::new (static_cast<void*>(Data + ArrayNum)) T(Forward<ArgsType>(Args)...);
		}
		// The index of the new element is the count before it was added.
		return ArrayNum++;
	}

	template <typename... ArgsType>
	T& Emplace_GetRef(ArgsType&&... Args)
	{
		const int32 Index = Emplace(Forward<ArgsType>(Args)...); // may move Data
		return Data[Index];
	}

	int32 Add(const T& Item) { return Emplace(Item); }
	int32 Add(T&& Item) { return Emplace(MoveTemp(Item)); }
	T& Add_GetRef(const T& Item) { return Emplace_GetRef(Item); }
	T& Add_GetRef(T&& Item) { return Emplace_GetRef(MoveTemp(Item)); }
	int32 Push(const T& Item) { return Emplace(Item); }
	int32 Push(T&& Item) { return Emplace(MoveTemp(Item)); }

	// Searches from the front with ==, so the cost grows with the array. Returns the index of the
	// existing element if there is one.
	int32 AddUnique(const T& Item)
	{
		const int32 Existing = Find(Item);
		return Existing != INDEX_NONE ? Existing : Add(Item);
	}

	// Returns the index of the first new element, as do AddZeroed and AddDefaulted.
	int32 AddUninitialized(int32 Count = 1)
	{
		const int32 First = GrowNum(Count);
		UninitializedConstruct(Data + First, Count);
		return First;
	}

	int32 AddZeroed(int32 Count = 1)
	{
		const int32 First = GrowNum(Count);
		ZeroConstruct(Data + First, Count);
		return First;
	}

	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 First = GrowNum(Count);
		ValueConstruct(Data + First, Count);
		return First;
	}

	T& AddDefaulted_GetRef()
	{
		const int32 Index = AddDefaulted();
		return Data[Index];
	}

	T& AddZeroed_GetRef()
	{
		const int32 Index = AddZeroed();
		return Data[Index];
	}

	void Append(const T* Ptr, int32 Count)
	{
		check(Count >= 0);
		// Leaving here permits a null Ptr with a Count of 0, as an empty source array may pass.
		if (Count == 0)
		{
			return;
		}
		// Growing would release the block Ptr points into, so the part is copied out first.
		if (Ptr >= Data && Ptr < Data + ArrayNum)
		{
			TArray Copy(Ptr, Count); // appending part of itself
			Append(MoveTemp(Copy));
			return;
		}
		GrowFor(static_cast<int64>(ArrayNum) + Count);
		if constexpr (bTrivial)
		{
			// Also for types with default member values, which the standard copy takes one by one.
			std::memcpy(static_cast<void*>(Data + ArrayNum), Ptr, sizeof(T) * static_cast<SIZE_T>(Count));
		}
		else
		{
			// The target is raw memory, so the copies are constructed there and not assigned.
			std::uninitialized_copy(Ptr, Ptr + Count, Data + ArrayNum);
		}
		ArrayNum += Count;
	}

	template <typename OtherAllocator>
	void Append(const TArray<T, OtherAllocator>& Source)
	{
		Append(Source.Data, Source.ArrayNum);
	}

	template <typename OtherAllocator>
	void Append(TArray<T, OtherAllocator>&& Source)
	{
		// Compared as plain addresses because the two types may differ in allocator. Appending an
		// array to itself has to copy: [a, b] becomes [a, b, a, b].
		if (static_cast<const void*>(&Source) == static_cast<const void*>(this))
		{
			Append(static_cast<const TArray&>(*this));
			return;
		}
		GrowFor(static_cast<int64>(ArrayNum) + Source.ArrayNum);
		std::uninitialized_move(Source.Data, Source.Data + Source.ArrayNum, Data + ArrayNum);
		ArrayNum += Source.ArrayNum;
		// The moved-from elements are still live objects; Reset destroys them and keeps Source's
		// capacity.
		Source.Reset();
	}

	void Append(std::initializer_list<T> Items) { Append(Items.begin(), static_cast<int32>(Items.size())); }

	template <typename OtherAllocator>
	TArray& operator+=(const TArray<T, OtherAllocator>& Other)
	{
		Append(Other);
		return *this;
	}

	template <typename OtherAllocator>
	TArray& operator+=(TArray<T, OtherAllocator>&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}

	int32 Insert(const T& Item, int32 Index)
	{
		// Item may be an element of this array, which opening the gap would shift or relocate.
		T Copy(Item);
		return Insert(MoveTemp(Copy), Index);
	}

	int32 Insert(T&& Item, int32 Index)
	{
		T Moved(MoveTemp(Item)); // Item may be an element of this array
		// The gap is counted in ArrayNum at once, so it must be filled before anything else
		// touches the array.
		OpenGap(Index, 1);
		::new (static_cast<void*>(Data + Index)) T(MoveTemp(Moved));
		return Index;
	}

	template <typename OtherAllocator>
	int32 Insert(const TArray<T, OtherAllocator>& Items, int32 Index)
	{
		// Copied first because Items may be this array. The copy's elements are then moved into
		// the gap, and its destructor ends what is left of them.
		TArray Copy(Items.GetData(), Items.Num());
		OpenGap(Index, Copy.ArrayNum);
		std::uninitialized_move(Copy.Data, Copy.Data + Copy.ArrayNum, Data + Index);
		return Index;
	}

	void InsertDefaulted(int32 Index, int32 Count = 1)
	{
		OpenGap(Index, Count);
		ValueConstruct(Data + Index, Count);
	}

	void InsertZeroed(int32 Index, int32 Count = 1)
	{
		OpenGap(Index, Count);
		ZeroConstruct(Data + Index, Count);
	}

	void InsertUninitialized(int32 Index, int32 Count = 1)
	{
		OpenGap(Index, Count);
		UninitializedConstruct(Data + Index, Count);
	}

	// ---- Removing ----

	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		(void)bAllowShrinking; // capacity is kept; Shrink releases it on request
		checkf(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum, "RemoveAt(%d, %d) on an array of %d", Index, Count, ArrayNum);
		if (Count == 0)
		{
			return;
		}
		if constexpr (bTrivial)
		{
			std::memmove(static_cast<void*>(Data + Index), Data + Index + Count,
				sizeof(T) * static_cast<SIZE_T>(ArrayNum - Index - Count));
		}
		else
		{
			// Closes the hole by assigning downwards, then ends the leftover tail. RemoveAt(1, 2)
			// on five elements moves 3 and 4 to slots 1 and 2 and destroys slots 3 and 4.
			std::move(Data + Index + Count, Data + ArrayNum, Data + Index);
			DestroyRange(Data + ArrayNum - Count, Count);
		}
		ArrayNum -= Count;
	}

	void RemoveAt(int32 Index, EAllowShrinking AllowShrinking) { RemoveAt(Index, 1, AllowShrinking == EAllowShrinking::Yes); }
	void RemoveAt(int32 Index, int32 Count, EAllowShrinking AllowShrinking)
	{
		RemoveAt(Index, Count, AllowShrinking == EAllowShrinking::Yes);
	}

	// Fills the hole with the last elements, so order is not kept.
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		checkf(Count >= 0 && Index >= 0 && Index + Count <= ArrayNum, "RemoveAtSwap(%d, %d) on an array of %d", Index, Count,
			ArrayNum);
		const int32 AfterHole = ArrayNum - (Index + Count);
		// Moves no more elements than lie behind the hole. With ten elements, RemoveAtSwap(2, 3)
		// moves 7, 8 and 9 into slots 2 to 4; RemoveAtSwap(6, 3) moves just 9 into slot 6, since 7
		// and 8 are being removed themselves.
		const int32 ToMove = std::min(Count, AfterHole);
		for (int32 Offset = 0; Offset < ToMove; ++Offset)
		{
			Data[Index + Offset] = MoveTemp(Data[ArrayNum - ToMove + Offset]);
		}
		DestroyRange(Data + ArrayNum - Count, Count);
		ArrayNum -= Count;
	}

	void RemoveAtSwap(int32 Index, EAllowShrinking AllowShrinking) { RemoveAtSwap(Index, 1, AllowShrinking == EAllowShrinking::Yes); }

	T Pop(bool bAllowShrinking = true)
	{
		// Index 0 is out of range exactly when the array is empty.
		RangeCheck(0);
		T Result = MoveTemp(Data[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
		return Result;
	}

	T Pop(EAllowShrinking AllowShrinking) { return Pop(AllowShrinking == EAllowShrinking::Yes); }

	// Removes every equal element, keeps the order of the others and returns how many went.
	int32 Remove(const T& Item)
	{
		const T Copy(Item); // Item may be an element of this array
		return RemoveAll([&Copy](const T& Element) { return Element == Copy; });
	}

	// Removes the first equal element and returns 1, or 0 if there is none. Item is read before
	// anything moves, so it may refer into this array.
	int32 RemoveSingle(const T& Item) { return RemoveFound(Find(Item), false); }
	int32 RemoveSingleSwap(const T& Item) { return RemoveFound(Find(Item), true); }

	int32 RemoveSwap(const T& Item)
	{
		// Copied for the same reason as in Remove: swapping elements may overwrite Item.
		const T Copy(Item);
		return RemoveAllSwap([&Copy](const T& Element) { return Element == Copy; });
	}

	template <typename Predicate>
	int32 RemoveAll(const Predicate& Pred)
	{
		// Write trails Read and marks where the next kept element goes. Dropping the even numbers
		// from [1, 2, 3, 4] moves 3 to slot 1, leaves Write at 2 and destroys the last two slots.
		// Pred must not change the array.
		int32 Write = 0;
		for (int32 Read = 0; Read < ArrayNum; ++Read)
		{
			if (!Pred(Data[Read]))
			{
				// Skips moving an element onto itself, which some types do not survive intact.
				if (Write != Read)
				{
					Data[Write] = MoveTemp(Data[Read]);
				}
				++Write;
			}
		}
		const int32 Removed = ArrayNum - Write;
		DestroyRange(Data + Write, Removed);
		ArrayNum = Write;
		return Removed;
	}

	template <typename Predicate>
	int32 RemoveAllSwap(const Predicate& Pred)
	{
		int32 Removed = 0;
		for (int32 Index = 0; Index < ArrayNum;)
		{
			if (Pred(Data[Index]))
			{
				// Index stays put, because the element swapped in from the end has not been tested
				// yet.
				RemoveAtSwap(Index);
				++Removed;
			}
			else
			{
				++Index;
			}
		}
		return Removed;
	}

	// ---- Searching ----

	[[nodiscard]] int32 Find(const T& Item) const { return IndexOfByKey(Item); }

	bool Find(const T& Item, int32& OutIndex) const
	{
		OutIndex = Find(Item);
		return OutIndex != INDEX_NONE;
	}

	[[nodiscard]] int32 FindLast(const T& Item) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	bool FindLast(const T& Item, int32& OutIndex) const
	{
		OutIndex = FindLast(Item);
		return OutIndex != INDEX_NONE;
	}

	// Key can be of any type that an element compares to with ==, so searching by an id needs no
	// whole element.
	template <typename KeyType>
	[[nodiscard]] int32 IndexOfByKey(const KeyType& Key) const
	{
		return IndexOfByPredicate([&Key](const T& Element) { return Element == Key; });
	}

	template <typename Predicate>
	[[nodiscard]] int32 IndexOfByPredicate(const Predicate& Pred) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Pred(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// The result is null when nothing matches. Otherwise it points into the array and goes stale
	// once elements move.
	template <typename KeyType>
	[[nodiscard]] T* FindByKey(const KeyType& Key) { return ElementOrNull(IndexOfByKey(Key)); }
	template <typename KeyType>
	[[nodiscard]] const T* FindByKey(const KeyType& Key) const { return ElementOrNull(IndexOfByKey(Key)); }
	template <typename Predicate>
	[[nodiscard]] T* FindByPredicate(const Predicate& Pred) { return ElementOrNull(IndexOfByPredicate(Pred)); }
	template <typename Predicate>
	[[nodiscard]] const T* FindByPredicate(const Predicate& Pred) const { return ElementOrNull(IndexOfByPredicate(Pred)); }

	// Copies the matches in order into an array with the default allocator, whatever this one
	// uses.
	template <typename Predicate>
	[[nodiscard]] TArray<T> FilterByPredicate(const Predicate& Pred) const
	{
		TArray<T> Result;
		for (const T& Element : *this)
		{
			if (Pred(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	template <typename ComparisonType>
	[[nodiscard]] bool Contains(const ComparisonType& Item) const
	{
		return IndexOfByKey(Item) != INDEX_NONE;
	}

	template <typename Predicate>
	[[nodiscard]] bool ContainsByPredicate(const Predicate& Pred) const
	{
		return IndexOfByPredicate(Pred) != INDEX_NONE;
	}

	// ---- Ordering ----

	// As in the engine, an array of pointers sorts by the pointed-to values.
	void Sort()
	{
		Sort([](const auto& A, const auto& B) { return A < B; });
	}

	// Elements that compare equal may end up in any order. Pred must be a strict ordering, like <
	// and unlike <=. For pointer elements it receives the pointed-to objects, so the array must
	// hold no null.
	template <typename Predicate>
	void Sort(const Predicate& Pred)
	{
		std::sort(begin(), end(), DereferencingLess(Pred));
	}

	void StableSort()
	{
		StableSort([](const auto& A, const auto& B) { return A < B; });
	}

	// Same rules for Pred as Sort, but elements that compare equal keep their order.
	template <typename Predicate>
	void StableSort(const Predicate& Pred)
	{
		std::stable_sort(begin(), end(), DereferencingLess(Pred));
	}

	void Swap(int32 FirstIndex, int32 SecondIndex)
	{
		RangeCheck(FirstIndex);
		RangeCheck(SecondIndex);
		if (FirstIndex != SecondIndex)
		{
			::Swap(Data[FirstIndex], Data[SecondIndex]);
		}
	}

	void SwapMemory(int32 FirstIndex, int32 SecondIndex) { Swap(FirstIndex, SecondIndex); }

	template <typename OtherAllocator>
	[[nodiscard]] bool operator==(const TArray<T, OtherAllocator>& Other) const
	{
		// The counts are compared first because std::equal reads as many elements from Other as
		// this array has. Capacity plays no part.
		return ArrayNum == Other.ArrayNum && std::equal(begin(), end(), Other.begin());
	}

private:
	// The attribute lets a storage type without members take up no space in the array.
	[[no_unique_address]] UE::Core::Private::TInlineStorage<T, InlineCapacity> Inline;
	T* Data = nullptr;
	int32 ArrayNum;
	int32 ArrayMax;

	// The returned comparison refers to Pred and must not outlive it; both sorts use it up within
	// the call.
	template <typename Predicate>
	static auto DereferencingLess(const Predicate& Pred)
	{
		if constexpr (std::is_pointer_v<T>)
		{
			return [&Pred](const T A, const T B) { return Pred(*A, *B); };
		}
		else
		{
			return [&Pred](const T& A, const T& B) { return Pred(A, B); };
		}
	}

	// Ownership is told by the address alone, so Data must be set back to the inline room whenever
	// a heap block is given up.
	[[nodiscard]] bool UsesHeap() const { return Data != Inline.Get(); }

	int32 RemoveFound(int32 Index, bool bSwap)
	{
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		bSwap ? RemoveAtSwap(Index) : RemoveAt(Index);
		return 1;
	}

	// Hands out a mutable pointer even from a const array; the const overloads of the public
	// finders add the const again.
	[[nodiscard]] T* ElementOrNull(int32 Index) const { return Index == INDEX_NONE ? nullptr : Data + Index; }

	static void DestroyRange(T* First, int32 Count)
	{
		if constexpr (!std::is_trivially_destructible_v<T>)
		{
			std::destroy_n(First, Count);
		}
	}

	static void ValueConstruct(T* First, int32 Count)
	{
		// The parentheses in T() matter: they set built-in types to 0, where plain T would leave
		// them undefined.
		for (int32 Index = 0; Index < Count; ++Index)
		{
			::new (static_cast<void*>(First + Index)) T();
		}
	}

	// Trivially copyable types keep whatever the memory holds, default member values
	// or not, as the engine leaves them: their objects live from the allocation on.
	// Others are default-constructed, so every element is a live object.
	static void UninitializedConstruct(T* First, int32 Count)
	{
		if constexpr (!std::is_trivially_copyable_v<T>)
		{
			for (int32 Index = 0; Index < Count; ++Index)
			{
				::new (static_cast<void*>(First + Index)) T;
			}
		}
	}

	static void ZeroConstruct(T* First, int32 Count)
	{
		// Types whose default constructor does some work run it instead of being zeroed: a struct
		// with int X = 5 starts with 5, not 0.
		if constexpr (std::is_trivially_default_constructible_v<T>)
		{
			std::memset(static_cast<void*>(First), 0, sizeof(T) * static_cast<SIZE_T>(Count));
		}
		else
		{
			ValueConstruct(First, Count);
		}
	}

	// Shared by the three SetNum families. They differ in Grow, the member function that adds the
	// missing elements and so decides what those contain.
	template <typename GrowFunction>
	void ResizeTo(int32 NewNum, bool bAllowShrinking, GrowFunction Grow)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			(this->*Grow)(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	// Moves Count live elements from Source to raw memory at Dest and ends them at Source.
	static void Relocate(T* Dest, T* Source, int32 Count)
	{
		if constexpr (bTrivial)
		{
			// memcpy must not be given a null pointer even for zero bytes, and an array without
			// storage has one.
			if (Count > 0)
			{
				std::memcpy(static_cast<void*>(Dest), Source, sizeof(T) * static_cast<SIZE_T>(Count));
			}
		}
		else
		{
			std::uninitialized_move(Source, Source + Count, Dest);
			DestroyRange(Source, Count);
		}
	}

	// Elements must already be destroyed or relocated. Data and ArrayMax keep their old values, so
	// callers must reset them next. ArrayMax must still match the block here, since deallocate
	// needs the size that was allocated.
	void ReleaseHeap()
	{
		if (UsesHeap() && Data)
		{
			std::allocator<T>().deallocate(Data, static_cast<SIZE_T>(ArrayMax));
		}
	}

	// Moves the elements into an allocation of NewMax (at least ArrayNum) elements,
	// the inline room when NewMax fits in it.
	void ResizeAllocation(int32 NewMax)
	{
		check(NewMax >= ArrayNum);
		if (NewMax <= InlineCapacity)
		{
			if constexpr (InlineCapacity > 0)
			{
				// Elements already in the inline room stay where they are. Otherwise they are
				// moved in before the old block is freed.
				if (UsesHeap())
				{
					T* OldData = Data;
					const int32 OldMax = ArrayMax;
					Relocate(Inline.Get(), OldData, ArrayNum);
					std::allocator<T>().deallocate(OldData, static_cast<SIZE_T>(OldMax));
					Data = Inline.Get();
				}
			}
			else
			{
				ReleaseHeap(); // empty: NewMax is 0
				Data = nullptr;
			}
			ArrayMax = InlineCapacity;
			return;
		}
		// The old block is released after its elements have been relocated, and ArrayMax changes
		// last because ReleaseHeap reads it.
		T* NewData = std::allocator<T>().allocate(static_cast<SIZE_T>(NewMax));
		Relocate(NewData, Data, ArrayNum);
		ReleaseHeap();
		Data = NewData;
		ArrayMax = NewMax;
	}

	void GrowFor(int64 MinNum)
	{
		checkf(MinNum <= MAX_int32, "array grows beyond %d elements", MAX_int32);
		if (MinNum > ArrayMax)
		{
			// Grows by half plus 4, so adding one at a time from 0 gives capacities 4, 10, 19 and
			// 32 and relocations stay rare. A larger request wins: asking for 100 allocates 100.
			// The 64-bit sum cannot overflow and is capped at MAX_int32.
			const int64 Grown = static_cast<int64>(ArrayMax) + ArrayMax / 2 + 4;
			ResizeAllocation(static_cast<int32>(std::min<int64>(MAX_int32, std::max<int64>(MinNum, Grown))));
		}
	}

	// Makes room for Count more elements and counts them; returns the first index.
	int32 GrowNum(int32 Count)
	{
		check(Count >= 0);
		GrowFor(static_cast<int64>(ArrayNum) + Count);
		const int32 First = ArrayNum;
		// The new slots are counted while still raw memory, so the caller has to construct them
		// right away.
		ArrayNum += Count;
		return First;
	}

	// Shifts the elements from Index up by Count; the gap is raw memory afterwards.
	void OpenGap(int32 Index, int32 Count)
	{
		checkf(Index >= 0 && Index <= ArrayNum && Count >= 0, "insert at %d into an array of %d", Index, ArrayNum);
		GrowFor(static_cast<int64>(ArrayNum) + Count);
		if constexpr (bTrivial)
		{
			// memmove and not memcpy, because the old and new positions can overlap.
			std::memmove(static_cast<void*>(Data + Index + Count), Data + Index,
				sizeof(T) * static_cast<SIZE_T>(ArrayNum - Index));
		}
		else
		{
			// Goes from the end down so that each target slot is raw memory. Opening one slot at
			// index 1 of [a, b, c] moves c to 3, then b to 2.
			for (int32 From = ArrayNum - 1; From >= Index; --From)
			{
				::new (static_cast<void*>(Data + From + Count)) T(MoveTemp(Data[From]));
				// Ending the source at once leaves raw memory, ready for the next element or for
				// the gap.
				Data[From].~T();
			}
		}
		ArrayNum += Count;
	}

	// Other must not be this array, since the old contents are destroyed first. The state is set
	// to an empty array in its inline room, which is what TakeFrom expects to start from.
	template <typename OtherAllocator>
	void ReplaceWith(TArray<T, OtherAllocator>& Other)
	{
		DestroyRange(Data, ArrayNum);
		ArrayNum = 0;
		ReleaseHeap();
		Data = Inline.Get();
		ArrayMax = InlineCapacity;
		TakeFrom(Other);
	}

	// Expects this array to be empty and to own no heap block; Data would otherwise be overwritten
	// without being freed. Leaves Other empty but usable.
	template <typename OtherAllocator>
	void TakeFrom(TArray<T, OtherAllocator>& Other)
	{
		// A heap block no larger than this array's inline room is not taken over, since ArrayMax
		// would fall below InlineCapacity. With an inline capacity of 8, a block of 4 has its
		// elements relocated instead.
		if (Other.UsesHeap() && Other.ArrayMax > InlineCapacity)
		{
			Data = Other.Data;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			// Other goes back to its own inline room, so its destructor does not free the block
			// that was handed over.
			Other.Data = Other.Inline.Get();
			Other.ArrayNum = 0;
			Other.ArrayMax = OtherAllocator::NumInlineElements;
			return;
		}
		Reserve(Other.ArrayNum);
		Relocate(Data, Other.Data, Other.ArrayNum);
		ArrayNum = Other.ArrayNum;
		// Relocate has already ended these elements, so clearing the count keeps Other from
		// destroying them again. Other keeps its own storage.
		Other.ArrayNum = 0;
	}
};
