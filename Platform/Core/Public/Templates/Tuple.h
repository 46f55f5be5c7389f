// TPair: the element of a TMap, with public Key and Value (structured bindings work).
#pragma once

#include "Templates/TypeHash.h"
#include "Templates/CoreTemplates.h"

#include <type_traits>

template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	TPair() = default;

	// The constraint removes this constructor from overload resolution when either argument does
	// not fit, so type traits asking about TPair get a truthful answer instead of an error in the
	// body.
	template <typename KeyArg, typename ValueArg>
		requires std::is_constructible_v<KeyType, KeyArg&&> && std::is_constructible_v<ValueType, ValueArg&&>
	TPair(KeyArg&& InKey, ValueArg&& InValue)
		: Key(Forward<KeyArg>(InKey))
		, Value(Forward<ValueArg>(InValue))
	{
	}

	[[nodiscard]] bool operator==(const TPair& Other) const { return Key == Other.Key && Value == Other.Value; }
};

// Decaying the types makes the pair own plain values: MakeTuple(1, "a") holds an int and a const
// char*, not references or an array.
template <typename KeyType, typename ValueType>
[[nodiscard]] TPair<std::decay_t<KeyType>, std::decay_t<ValueType>> MakeTuple(KeyType&& Key, ValueType&& Value)
{
	return TPair<std::decay_t<KeyType>, std::decay_t<ValueType>>(Forward<KeyType>(Key), Forward<ValueType>(Value));
}

// Built-in types are not found by argument-dependent lookup, so their overloads must be declared
// before this template; that is why TypeHash.h is included above.
template <typename KeyType, typename ValueType>
[[nodiscard]] uint32 GetTypeHash(const TPair<KeyType, ValueType>& Pair)
{
	return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
}
