// TMap: key-value pairs stored in a TSet, with the same slot rules: iteration in
// slot order, freed slots reused last-in first-out, no automatic compaction, and
// Add of a present key replacing the value in the key's slot.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Set.h"
#include "Misc/AssertionMacros.h"
#include "Templates/Tuple.h"
#include "Templates/TypeHash.h"
#include "Templates/CoreTemplates.h"

#include <initializer_list>

// Maps unique keys to values by keeping whole pairs in a hashed set and telling that set, through
// the key functions here, to hash and compare only the key. Adding goes through Emplace, which
// overwrites a present key, or through FindOrAddImpl, which leaves a present value alone. Both use
// the set's private slot functions and return a reference into its element block, good only until
// the map next grows, is sorted or loses that pair. Lookups turn a pair found by the set into a
// pointer to its value. Keys that compare equal must have equal hashes.
template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys = false>
struct TDefaultMapKeyFuncs
{
	static_assert(!bInAllowDuplicateKeys, "maps with duplicate keys are not supported");
	using KeyInitType = const KeyType&;
	using ElementInitType = const TPair<KeyType, ValueType>&;
	static constexpr bool bAllowDuplicateKeys = bInAllowDuplicateKeys;

	static KeyInitType GetSetKey(ElementInitType Element) { return Element.Key; }
	static bool Matches(KeyInitType A, KeyInitType B) { return A == B; }
	static uint32 GetKeyHash(KeyInitType Key) { return GetTypeHash(Key); }
};

template <typename InKeyType, typename InValueType, typename SetAllocator = FDefaultSetAllocator,
	typename KeyFuncs = TDefaultMapKeyFuncs<InKeyType, InValueType>>
class TMap
{
public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;
	using KeyInitType = typename KeyFuncs::KeyInitType;

private:
	using FPairSet = TSet<ElementType, KeyFuncs, SetAllocator>;

	// Adds Key() and Value() to an iterator of the underlying set. CreateIterator and
	// CreateConstIterator return this type, while begin() and end() return the plain set
	// iterators, which yield pairs.
	template <typename SetIteratorType>
	class TBaseIterator : public SetIteratorType
	{
	public:
		using SetIteratorType::SetIteratorType;

		// Lets CreateIterator wrap the iterator that the set hands back.
		TBaseIterator(const SetIteratorType& Other)
			: SetIteratorType(Other)
		{
		}

		// The extra parentheses make decltype(auto) deduce a reference, where a bare member access
		// would return a copy. A key must not be altered through it in a way that changes its hash
		// or equality, since its bucket was chosen when it was inserted.
		decltype(auto) Key() const { return ((*this)->Key); }
		decltype(auto) Value() const { return ((*this)->Value); }
	};

public:
	using TIterator = TBaseIterator<typename FPairSet::TIterator>;
	using TConstIterator = TBaseIterator<typename FPairSet::TConstIterator>;

	TMap() = default;

	// When a key is repeated in the list, the last value wins and stays in the slot that the first
	// one took.
	TMap(std::initializer_list<ElementType> Items)
	{
		Pairs.Reserve(static_cast<int32>(Items.size()));
		for (const ElementType& Item : Items)
		{
			Add(Item.Key, Item.Value);
		}
	}

	// ---- Size ----

	[[nodiscard]] int32 Num() const { return Pairs.Num(); }
	[[nodiscard]] bool IsEmpty() const { return Pairs.IsEmpty(); }

	void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	void Reset() { Pairs.Reset(); }
	void Reserve(int32 Number) { Pairs.Reserve(Number); }

	// ---- Adding ----

	ValueType& Add(const KeyType& Key, const ValueType& Value) { return Emplace(Key, Value); }
	ValueType& Add(const KeyType& Key, ValueType&& Value) { return Emplace(Key, MoveTemp(Value)); }
	ValueType& Add(KeyType&& Key, const ValueType& Value) { return Emplace(MoveTemp(Key), Value); }
	ValueType& Add(KeyType&& Key, ValueType&& Value) { return Emplace(MoveTemp(Key), MoveTemp(Value)); }
	// This is not a lookup: for a key already present, its value is overwritten with a fresh
	// ValueType().
	ValueType& Add(const KeyType& Key) { return Emplace(Key, ValueType()); }
	ValueType& Add(KeyType&& Key) { return Emplace(MoveTemp(Key), ValueType()); }

	template <typename KeyArg, typename ValueArg>
	ValueType& Emplace(KeyArg&& Key, ValueArg&& Value)
	{
		// Built first: the arguments may refer into this map, which Add may move.
		ElementType Pair(Forward<KeyArg>(Key), Forward<ValueArg>(Value));
		// Insert replaces the whole pair when the key is present, so the stored key is exchanged
		// along with the value.
		const int32 Index = Pairs.Insert(MoveTemp(Pair), nullptr);
		return Pairs.Elements[Index].Value;
	}

	// A new value is value-initialised.
	ValueType& FindOrAdd(const KeyType& Key) { return FindOrAddImpl(Key, [] { return ValueType(); }); }
	ValueType& FindOrAdd(KeyType&& Key) { return FindOrAddImpl(MoveTemp(Key), [] { return ValueType(); }); }

	// Value is captured by reference and copied only when the key is absent; a present value is
	// returned unchanged.
	ValueType& FindOrAdd(const KeyType& Key, const ValueType& Value)
	{
		return FindOrAddImpl(Key, [&Value] { return Value; });
	}

	ValueType& FindOrAdd(const KeyType& Key, ValueType&& Value)
	{
		// The move runs only on insertion, so the caller's Value is left untouched when the key is
		// already there.
		return FindOrAddImpl(Key, [&Value] { return MoveTemp(Value); });
	}

	void Append(const TMap& Other)
	{
		if (this == &Other)
		{
			return;
		}
		// An upper bound, since shared keys take no new slot: 5 pairs plus 3 with 2 keys in common
		// reserves 8 and uses 6. For shared keys the value from Other wins.
		Pairs.Reserve(Num() + Other.Num());
		for (const ElementType& Pair : Other)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	// ---- Finding ----

	[[nodiscard]] ValueType* Find(KeyInitType Key)
	{
		ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	[[nodiscard]] const ValueType* Find(KeyInitType Key) const
	{
		const ElementType* Pair = Pairs.Find(Key);
		return Pair ? &Pair->Value : nullptr;
	}

	// Returns a copy, or a fresh ValueType() when the key is absent, so the result alone cannot
	// tell a missing key from a stored default value.
	[[nodiscard]] ValueType FindRef(KeyInitType Key) const
	{
		const ValueType* Value = Find(Key);
		return Value ? *Value : ValueType();
	}

	ValueType& FindChecked(KeyInitType Key)
	{
		ValueType* Value = Find(Key);
		checkf(Value != nullptr, "key not in map");
		return *Value;
	}

	const ValueType& FindChecked(KeyInitType Key) const
	{
		const ValueType* Value = Find(Key);
		checkf(Value != nullptr, "key not in map");
		return *Value;
	}

	// As in the engine, [] does not add: the key must be present.
	ValueType& operator[](KeyInitType Key) { return FindChecked(Key); }
	const ValueType& operator[](KeyInitType Key) const { return FindChecked(Key); }

	// Values are not hashed, so this walks the pairs in slot order and returns the first match.
	// The cost grows with the size of the map.
	[[nodiscard]] const KeyType* FindKey(const ValueType& Value) const
	{
		for (const ElementType& Pair : Pairs)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	[[nodiscard]] bool Contains(KeyInitType Key) const { return Pairs.Contains(Key); }

	// ---- Removing ----

	// Safe when Key refers into the pair being removed.
	int32 Remove(KeyInitType Key) { return Pairs.Remove(Key); }

	// When the key is absent, OutRemovedValue keeps what it held before.
	bool RemoveAndCopyValue(KeyInitType Key, ValueType& OutRemovedValue)
	{
		const int32 Index = Pairs.FindIndex(Key);
		if (Index == INDEX_NONE)
		{
			return false;
		}
		// The value must be moved out before RemoveAtSlot, which destroys the pair. The slot index
		// is all that is needed from here on, so Key may refer into that pair.
		OutRemovedValue = MoveTemp(Pairs.Elements[Index].Value);
		Pairs.RemoveAtSlot(Index);
		return true;
	}

	ValueType FindAndRemoveChecked(KeyInitType Key)
	{
		const int32 Index = Pairs.FindIndex(Key);
		checkf(Index != INDEX_NONE, "key not in map");
		ValueType Result = MoveTemp(Pairs.Elements[Index].Value);
		Pairs.RemoveAtSlot(Index);
		return Result;
	}

	// ---- Whole-map operations ----

	template <typename Allocator>
	int32 GetKeys(TArray<KeyType, Allocator>& OutKeys) const
	{
		// Earlier contents of OutKeys are dropped. Keys come out in slot order, as values do in
		// GenerateValueArray, so the two arrays match index by index if the map is unchanged
		// between the calls.
		OutKeys.Reset(Num());
		for (const ElementType& Pair : Pairs)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}

	template <typename Allocator>
	void GenerateKeyArray(TArray<KeyType, Allocator>& OutKeys) const
	{
		GetKeys(OutKeys);
	}

	template <typename Allocator>
	void GenerateValueArray(TArray<ValueType, Allocator>& OutValues) const
	{
		OutValues.Reset(Num());
		for (const ElementType& Pair : Pairs)
		{
			OutValues.Add(Pair.Value);
		}
	}

	template <typename Predicate>
	[[nodiscard]] TMap FilterByPredicate(const Predicate& Pred) const
	{
		// The result is filled from slot 0 without holes, so its slot numbers can differ from
		// those in this map.
		TMap Result;
		for (const ElementType& Pair : Pairs)
		{
			if (Pred(Pair))
			{
				Result.Add(Pair.Key, Pair.Value);
			}
		}
		return Result;
	}

	// Sorting renumbers the slots from 0 in the sorted order.
	template <typename Predicate>
	void KeySort(const Predicate& Pred)
	{
		Pairs.Sort([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Key, B.Key); });
	}

	// Pred sees only the values; the pairs move as a whole, so each key keeps its value.
	template <typename Predicate>
	void ValueSort(const Predicate& Pred)
	{
		Pairs.Sort([&Pred](const ElementType& A, const ElementType& B) { return Pred(A.Value, B.Value); });
	}

	// ---- Iteration ----

	[[nodiscard]] TIterator CreateIterator() { return TIterator(Pairs.CreateIterator()); }
	[[nodiscard]] TConstIterator CreateConstIterator() const { return TConstIterator(Pairs.CreateConstIterator()); }

	auto begin() { return Pairs.begin(); }
	auto end() { return Pairs.end(); }
	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	FPairSet Pairs;

	// Hashes the key once and uses that hash for both the lookup and the insertion. Make is called
	// only when the key is missing, so no default or copied value is built on a hit.
	template <typename KeyArg, typename MakeValue>
	ValueType& FindOrAddImpl(KeyArg&& Key, const MakeValue& Make)
	{
		const uint32 Hash = KeyFuncs::GetKeyHash(Key);
		const int32 Existing = Pairs.FindIndexByHash(Key, Hash);
		if (Existing != INDEX_NONE)
		{
			return Pairs.Elements[Existing].Value;
		}
		// The key is forwarded only after the lookup has finished reading it. The pair is complete
		// before InsertNew, which may move the elements that Key or the value refers to.
		ElementType Pair(Forward<KeyArg>(Key), Make());
		// InsertNew skips the duplicate search, which is valid because the lookup above found
		// nothing.
		const int32 Index = Pairs.InsertNew(MoveTemp(Pair), Hash);
		return Pairs.Elements[Index].Value;
	}
};
