// TSet: a hashed set whose elements sit in numbered slots.
//
// The slot layout is observable and code relies on it:
// - iteration visits the slots in index order;
// - removing an element frees its slot, and the next element added takes the
//   most recently freed slot (a last-in, first-out free list), else a new slot at
//   the end; nothing is compacted behind the caller's back;
// - adding an element whose key is present replaces it in its own slot.
// Growth may move elements: never keep a reference into a set across an Add.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ContainerAllocationPolicies.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/CoreTemplates.h"

#include <initializer_list>
#include <memory>
#include <new>

// Keeps unique elements in one block of slots and finds them through hash buckets whose chains are
// linked by slot number. Elements and Slots run in parallel by index, and Buckets holds the first
// slot of each chain. An add builds the element, hashes its key and looks for a match; it then
// replaces that element or takes a slot and links it into a bucket. A removal unlinks the slot and
// puts it on the free list. Ids are plain slot numbers, so they survive growth but not Sort, Reset
// or Empty.
class FSetElementId
{
public:
	FSetElementId() = default;

	// Says only that the id is not INDEX_NONE; whether its slot is in use is answered by
	// TSet::IsValidId.
	[[nodiscard]] bool IsValidId() const { return Index != INDEX_NONE; }
	[[nodiscard]] int32 AsInteger() const { return Index; }
	[[nodiscard]] static FSetElementId FromInteger(int32 Integer) { return FSetElementId(Integer); }
	[[nodiscard]] bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }

private:
	explicit FSetElementId(int32 InIndex)
		: Index(InIndex)
	{
	}

	int32 Index = INDEX_NONE;
};

// Uses the whole element as its own key. Elements that Matches treats as equal must have equal
// hashes, or a lookup would miss the stored one and a duplicate would get in.
template <typename ElementType, bool bInAllowDuplicateKeys = false>
struct DefaultKeyFuncs
{
	static_assert(!bInAllowDuplicateKeys, "sets with duplicate keys are not supported");
	using KeyInitType = const ElementType&;
	using ElementInitType = const ElementType&;
	static constexpr bool bAllowDuplicateKeys = bInAllowDuplicateKeys;

	static KeyInitType GetSetKey(ElementInitType Element) { return Element; }
	static bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>, typename Allocator = FDefaultSetAllocator>
class TSet
{
	template <typename, typename, typename, typename>
	friend class TMap;

public:
	using ElementType = InElementType;
	using KeyInitType = typename KeyFuncs::KeyInitType;

private:
	struct FSlot
	{
		int32 Next = INDEX_NONE; // next in the hash chain, or next free slot
		// Kept so that rehashing and removal can find the bucket without reading the key again.
		uint32 Hash = 0;
		bool bUsed = false;
	};

	template <bool bConst>
	class TBaseIterator
	{
		using SetType = std::conditional_t<bConst, const TSet, TSet>;
		using ItemType = std::conditional_t<bConst, const ElementType, ElementType>;

	public:
		// Moves on to the first used slot, so iteration may start on a hole. In a set without
		// elements begin() runs to the slot count and equals end().
		TBaseIterator(SetType& InSet, int32 StartIndex)
			: Set(&InSet)
			, Index(InSet.NextUsed(StartIndex))
		{
		}

		TBaseIterator& operator++()
		{
			Index = Set->NextUsed(Index + 1);
			return *this;
		}

		// Compares with the current slot count, unlike an end() iterator, which keeps the count
		// from when it was made.
		[[nodiscard]] explicit operator bool() const { return Index < Set->Slots.Num(); }
		[[nodiscard]] bool operator!() const { return !static_cast<bool>(*this); }
		[[nodiscard]] bool operator==(const TBaseIterator& Other) const { return Index == Other.Index && Set == Other.Set; }

		ItemType& operator*() const { return Set->Elements[Index]; }
		ItemType* operator->() const { return &Set->Elements[Index]; }
		[[nodiscard]] FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }

	protected:
		SetType* Set;
		int32 Index;
	};

public:
	using TConstIterator = TBaseIterator<true>;

	class TIterator : public TBaseIterator<false>
	{
	public:
		using TBaseIterator<false>::TBaseIterator;

		// Safe: the slot is freed in place, so ++ still reaches the next element.
		void RemoveCurrent() { this->Set->RemoveAtSlot(this->Index); }
	};

	TSet() = default;

	TSet(std::initializer_list<ElementType> Items)
	{
		Reserve(static_cast<int32>(Items.size()));
		for (const ElementType& Item : Items)
		{
			Add(Item);
		}
	}

	TSet(const TSet& Other) { CopyFrom(Other); }

	TSet(TSet&& Other) noexcept { TakeFrom(Other); }

	~TSet() { Release(); }

	TSet& operator=(const TSet& Other)
	{
		// Without this test, Release would destroy the elements about to be copied.
		if (this != &Other)
		{
			Release();
			CopyFrom(Other);
		}
		return *this;
	}

	TSet& operator=(TSet&& Other) noexcept
	{
		if (this != &Other)
		{
			Release();
			TakeFrom(Other);
		}
		return *this;
	}

	// ---- Size ----

	[[nodiscard]] int32 Num() const { return Slots.Num() - NumFree; }
	[[nodiscard]] bool IsEmpty() const { return Num() == 0; }

	// The number of slots, used or free; ids are below it.
	[[nodiscard]] int32 GetMaxIndex() const { return Slots.Num(); }

	// Tells whether the slot is in use, not whether it still holds the same element: an id kept
	// across a removal becomes valid again once the slot is reused.
	[[nodiscard]] bool IsValidId(FSetElementId Id) const
	{
		const int32 Index = Id.AsInteger();
		return Index >= 0 && Index < Slots.Num() && Slots[Index].bUsed;
	}

	// ---- Adding ----

	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(Element, bIsAlreadyInSetPtr);
	}

	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(MoveTemp(Element), bIsAlreadyInSetPtr);
	}

	template <typename ArgType>
	FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		// Built first: the argument may refer into this set, which Add may move.
		ElementType Element(Forward<ArgType>(Arg));
		return FSetElementId::FromInteger(Insert(MoveTemp(Element), bIsAlreadyInSetPtr));
	}

	template <typename ArrayAllocator>
	void Append(const TArray<ElementType, ArrayAllocator>& Items)
	{
		Reserve(Num() + Items.Num());
		for (const ElementType& Item : Items)
		{
			Add(Item);
		}
	}

	void Append(const TSet& Other)
	{
		// Adding a set to itself changes no membership, and the early return avoids replacing
		// elements while they are being iterated.
		if (this == &Other)
		{
			return;
		}
		Reserve(Num() + Other.Num());
		for (const ElementType& Item : Other)
		{
			Add(Item);
		}
	}

	void Append(std::initializer_list<ElementType> Items)
	{
		for (const ElementType& Item : Items)
		{
			Add(Item);
		}
	}

	// ---- Finding ----

	[[nodiscard]] FSetElementId FindId(KeyInitType Key) const { return FSetElementId::FromInteger(FindIndex(Key)); }

	[[nodiscard]] ElementType* Find(KeyInitType Key)
	{
		const int32 Index = FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : Elements + Index;
	}

	[[nodiscard]] const ElementType* Find(KeyInitType Key) const
	{
		const int32 Index = FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : Elements + Index;
	}

	[[nodiscard]] bool Contains(KeyInitType Key) const { return FindIndex(Key) != INDEX_NONE; }

	ElementType& operator[](FSetElementId Id)
	{
		checkf(IsValidId(Id), "set id %d is not in use", Id.AsInteger());
		return Elements[Id.AsInteger()];
	}

	const ElementType& operator[](FSetElementId Id) const
	{
		checkf(IsValidId(Id), "set id %d is not in use", Id.AsInteger());
		return Elements[Id.AsInteger()];
	}

	// ---- Removing ----

	// Safe when Key refers into the element being removed: the key is not read
	// once the element is destroyed.
	int32 Remove(KeyInitType Key)
	{
		const int32 Index = FindIndex(Key);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtSlot(Index);
		return 1;
	}

	void Remove(FSetElementId Id)
	{
		checkf(IsValidId(Id), "set id %d is not in use", Id.AsInteger());
		RemoveAtSlot(Id.AsInteger());
	}

	// Destroys every element and keeps the memory; slots are numbered from 0 again.
	void Reset()
	{
		// Must run before the slots are cleared, because bUsed tells which elements are alive.
		DestroyAll();
		Slots.Reset();
		NumFree = 0;
		FirstFree = INDEX_NONE;
		// The bucket count stays as it was, but the heads must be cleared or lookups would follow
		// them to slots that are gone.
		for (int32& Head : Buckets)
		{
			Head = INDEX_NONE;
		}
	}

	void Empty(int32 ExpectedNumElements = 0)
	{
		Release();
		// Reserving nothing is skipped outright: after the release g++ cannot see
		// that it moves no element, and warns of a read beyond an empty buffer.
		if (ExpectedNumElements > 0)
		{
			Reserve(ExpectedNumElements);
		}
	}

	// Number is the total wanted, not an addition. Free slots are refilled before new ones are
	// opened, so room for Number slots is enough even with holes, and later adds up to that total
	// move no elements.
	void Reserve(int32 Number)
	{
		if (Number > ElementMax)
		{
			ResizeElements(Number);
		}
		Slots.Reserve(Number);
		if (Number > Buckets.Num())
		{
			Rehash(Number);
		}
	}

	// Sorts the elements and renumbers them from slot 0, closing every hole.
	template <typename Predicate>
	void Sort(const Predicate& Pred)
	{
		// Works on a copy of the elements, since the set is emptied before they are inserted again
		// in order. Ids taken before the sort no longer name the same elements.
		TArray<ElementType> Sorted = Array();
		Sorted.Sort(Pred);
		Reset();
		for (ElementType& Element : Sorted)
		{
			Insert(MoveTemp(Element), nullptr);
		}
	}

	// ---- Whole-set operations ----

	[[nodiscard]] TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(Num());
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	// For keys in both sets the element from Other replaces the one copied from this set, while
	// Intersect keeps the element from this set.
	[[nodiscard]] TSet Union(const TSet& Other) const
	{
		TSet Result(*this);
		Result.Append(Other);
		return Result;
	}

	[[nodiscard]] TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	[[nodiscard]] TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (!Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	// True when every key of Other is present here, and so also when Other is empty.
	[[nodiscard]] bool Includes(const TSet& Other) const
	{
		for (const ElementType& Element : Other)
		{
			if (!Contains(KeyFuncs::GetSetKey(Element)))
			{
				return false;
			}
		}
		return true;
	}

	// ---- Iteration ----

	[[nodiscard]] TIterator CreateIterator() { return TIterator(*this, 0); }
	[[nodiscard]] TConstIterator CreateConstIterator() const { return TConstIterator(*this, 0); }

	TIterator begin() { return TIterator(*this, 0); }
	TIterator end() { return TIterator(*this, Slots.Num()); }
	TConstIterator begin() const { return TConstIterator(*this, 0); }
	TConstIterator end() const { return TConstIterator(*this, Slots.Num()); }

private:
	ElementType* Elements = nullptr; // raw room for ElementMax; live where the slot is used
	// Not less than Slots.Num(), so a slot index is also a valid position in Elements.
	int32 ElementMax = 0;
	TArray<FSlot> Slots;
	TArray<int32> Buckets; // a power of two in size, or empty
	// Head of the free list, which runs through FSlot::Next of the unused slots.
	int32 FirstFree = INDEX_NONE;
	int32 NumFree = 0;

	// Returns Index itself if that slot is used, and the slot count when no used slot follows.
	[[nodiscard]] int32 NextUsed(int32 Index) const
	{
		while (Index < Slots.Num() && !Slots[Index].bUsed)
		{
			++Index;
		}
		return Index;
	}

	template <typename ComparableKey>
	[[nodiscard]] int32 FindIndexByHash(const ComparableKey& Key, uint32 Hash) const
	{
		// With no buckets the mask below would be -1 and there would be no head to read.
		if (Buckets.IsEmpty())
		{
			return INDEX_NONE;
		}
		const FSlot* SlotData = Slots.GetData();
		// The size is a power of two, so the mask acts as a remainder: with 8 buckets, hash 13
		// gives 13 & 7 = 5.
		for (int32 Index = Buckets.GetData()[Hash & (Buckets.Num() - 1)]; Index != INDEX_NONE; Index = SlotData[Index].Next)
		{
			// One chain can hold different hashes, such as 5 and 13 with 8 buckets. Comparing the
			// stored hash first avoids most key comparisons.
			if (SlotData[Index].Hash == Hash && KeyFuncs::Matches(KeyFuncs::GetSetKey(Elements[Index]), Key))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	[[nodiscard]] int32 FindIndex(KeyInitType Key) const { return FindIndexByHash(Key, KeyFuncs::GetKeyHash(Key)); }

	int32 Insert(ElementType&& Element, bool* bIsAlreadyInSetPtr)
	{
		const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
		const int32 Existing = FindIndexByHash(KeyFuncs::GetSetKey(Element), Hash);
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = Existing != INDEX_NONE;
		}
		if (Existing != INDEX_NONE)
		{
			// Destroying and rebuilding in place does not require an assignable element. The
			// slot's hash and chain link stay right because the match had the same hash.
			std::destroy_at(Elements + Existing);
			::new (static_cast<void*>(Elements + Existing)) ElementType(MoveTemp(Element));
			return Existing;
		}
		return InsertNew(MoveTemp(Element), Hash);
	}

	// Element's key must not be in the set yet.
	int32 InsertNew(ElementType&& Element, uint32 Hash)
	{
		// The slot is marked used here, so Num() below already counts the new element.
		const int32 Index = AllocateSlot();
		::new (static_cast<void*>(Elements + Index)) ElementType(MoveTemp(Element));
		Slots[Index].Hash = Hash;
		// Keeps at least one bucket per element; the ninth element in 8 buckets causes growth to
		// 16. Rehash links every used slot, including this one, so linking it again in that case
		// would corrupt the chain. The hash must be stored before either path.
		if (Num() > Buckets.Num())
		{
			Rehash(Num());
		}
		else
		{
			LinkIntoBucket(Index);
		}
		return Index;
	}

	int32 AllocateSlot()
	{
		int32 Index;
		if (FirstFree != INDEX_NONE)
		{
			Index = FirstFree;
			// For a free slot, Next is the following free slot; it has to be read before linking
			// the slot into a bucket overwrites it.
			FirstFree = Slots[Index].Next;
			--NumFree;
		}
		else
		{
			if (Slots.Num() == ElementMax)
			{
				// Capacity goes 0, 4, 8, 16 and so on. A copied set may start from another size,
				// for example 5, and then doubles to 10.
				ResizeElements(ElementMax < 4 ? 4 : ElementMax * 2);
			}
			Index = Slots.AddDefaulted();
		}
		Slots[Index].bUsed = true;
		return Index;
	}

	void RemoveAtSlot(int32 Index)
	{
		FSlot* SlotData = Slots.GetData();
		// Link points at the field that refers to the current slot, either the bucket head or a
		// Next, so unlinking needs no special case for the first in a chain. The slot must be in
		// use, or the walk would not find it.
		int32* Link = &Buckets[SlotData[Index].Hash & (Buckets.Num() - 1)];
		while (*Link != Index)
		{
			Link = &SlotData[*Link].Next;
		}
		*Link = SlotData[Index].Next;

		std::destroy_at(Elements + Index);
		SlotData[Index].bUsed = false;
		// Next changes role here, so the chain must already have been closed around this slot.
		SlotData[Index].Next = FirstFree;
		FirstFree = Index;
		++NumFree;
	}

	// Puts the slot at the head of its chain. Chain order affects only lookup cost, while
	// iteration follows slot order.
	void LinkIntoBucket(int32 Index)
	{
		int32& Head = Buckets[Slots[Index].Hash & (Buckets.Num() - 1)];
		Slots[Index].Next = Head;
		Head = Index;
	}

	void Rehash(int32 MinBuckets)
	{
		// The count is the first power of two, from 8 up, that is not below MinBuckets: 9 gives 16
		// and 100 gives 128.
		int32 NumBuckets = 8;
		while (NumBuckets < MinBuckets)
		{
			NumBuckets *= 2;
		}
		Buckets.Reset(NumBuckets);
		Buckets.Init(INDEX_NONE, NumBuckets);
		for (int32 Index = 0; Index < Slots.Num(); ++Index)
		{
			// Free slots are skipped because their Next fields carry the free list, which must
			// survive a rehash.
			if (Slots[Index].bUsed)
			{
				LinkIntoBucket(Index);
			}
		}
	}

	// Each element moves to the same index in the new block, so ids, chains and the free list stay
	// valid while pointers and references do not. NewMax must not be below the slot count.
	void ResizeElements(int32 NewMax)
	{
		ElementType* NewElements = std::allocator<ElementType>().allocate(static_cast<SIZE_T>(NewMax));
		for (int32 Index = 0; Index < Slots.Num(); ++Index)
		{
			if (Slots[Index].bUsed)
			{
				::new (static_cast<void*>(NewElements + Index)) ElementType(MoveTemp(Elements[Index]));
				std::destroy_at(Elements + Index);
			}
		}
		if (Elements)
		{
			std::allocator<ElementType>().deallocate(Elements, static_cast<SIZE_T>(ElementMax));
		}
		Elements = NewElements;
		ElementMax = NewMax;
	}

	void DestroyAll()
	{
		if constexpr (!std::is_trivially_destructible_v<ElementType>)
		{
			for (int32 Index = 0; Index < Slots.Num(); ++Index)
			{
				if (Slots[Index].bUsed)
				{
					std::destroy_at(Elements + Index);
				}
			}
		}
	}

	// Returns the set to its default-constructed state, so it can be filled or taken into again.
	void Release()
	{
		DestroyAll();
		if (Elements)
		{
			std::allocator<ElementType>().deallocate(Elements, static_cast<SIZE_T>(ElementMax));
		}
		Elements = nullptr;
		ElementMax = 0;
		Slots.Empty();
		Buckets.Empty();
		FirstFree = INDEX_NONE;
		NumFree = 0;
	}

	// Keeps the slot numbering, holes and free list of Other.
	void CopyFrom(const TSet& Other)
	{
		// Capacity is taken from the slot count, not from the room Other had: 5 slots in a block
		// for 8 give a copy with room for 5. This set must hold nothing on entry, as its old block
		// is not freed here.
		if (Other.Slots.Num() > 0)
		{
			Elements = std::allocator<ElementType>().allocate(static_cast<SIZE_T>(Other.Slots.Num()));
			ElementMax = Other.Slots.Num();
		}
		for (int32 Index = 0; Index < Other.Slots.Num(); ++Index)
		{
			if (Other.Slots[Index].bUsed)
			{
				::new (static_cast<void*>(Elements + Index)) ElementType(Other.Elements[Index]);
			}
		}
		// Chains and the free list are slot numbers rather than pointers, so they can be copied
		// unchanged and ids from Other work in the copy.
		Slots = Other.Slots;
		Buckets = Other.Buckets;
		FirstFree = Other.FirstFree;
		NumFree = Other.NumFree;
	}

	// Takes over the element block without moving any element, so pointers to elements stay good.
	// This set must be empty on entry.
	void TakeFrom(TSet& Other)
	{
		Elements = Other.Elements;
		ElementMax = Other.ElementMax;
		Slots = MoveTemp(Other.Slots);
		Buckets = MoveTemp(Other.Buckets);
		FirstFree = Other.FirstFree;
		NumFree = Other.NumFree;
		// Other must let go of the block, or both destructors would free it. It is left as an
		// empty set that can be used again.
		Other.Elements = nullptr;
		Other.ElementMax = 0;
		Other.Slots.Reset();
		Other.Buckets.Reset();
		Other.FirstFree = INDEX_NONE;
		Other.NumFree = 0;
	}
};
