// TOptional: a value that may be unset; GetValue of an unset one stops the program.
#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/CoreTemplates.h"

#include <optional>
#include <type_traits>

// The explicit int constructor keeps {} from turning into an FNullOpt, so clearing an optional
// this way has to name NullOpt.
struct FNullOpt
{
	explicit constexpr FNullOpt(int) {}
};

inline constexpr FNullOpt NullOpt{0};

template <typename OptionalType>
class TOptional
{
public:
	using ElementType = OptionalType;

	constexpr TOptional() = default;
	// Implicit on purpose, so a function returning a TOptional can simply return NullOpt.
	constexpr TOptional(FNullOpt) {}
	TOptional(const OptionalType& InValue)
		: Value(InValue)
	{
	}
	TOptional(OptionalType&& InValue)
		: Value(MoveTemp(InValue))
	{
	}
	// Builds the value in place from Args, which also suits types that can be neither copied nor
	// moved.
	template <typename... ArgTypes>
	explicit TOptional(EInPlace, ArgTypes&&... Args)
		: Value(std::in_place, Forward<ArgTypes>(Args)...)
	{
	}

	TOptional& operator=(const OptionalType& InValue)
	{
		Value = InValue;
		return *this;
	}

	TOptional& operator=(OptionalType&& InValue)
	{
		Value = MoveTemp(InValue);
		return *this;
	}

	TOptional& operator=(FNullOpt)
	{
		Value.reset();
		return *this;
	}

	template <typename... ArgTypes>
	OptionalType& Emplace(ArgTypes&&... Args)
	{
		// Destroys a held value before building the new one, so Args must not refer to the old
		// value and earlier references to it become invalid.
		return Value.emplace(Forward<ArgTypes>(Args)...);
	}

	void Reset() { Value.reset(); }

	[[nodiscard]] bool IsSet() const { return Value.has_value(); }
	[[nodiscard]] explicit operator bool() const { return IsSet(); }

	const OptionalType& GetValue() const
	{
		// Dereferencing an empty std::optional is undefined, so the check has to come first; the
		// arrow and star operators go through here and share it.
		checkf(IsSet(), "GetValue of an unset optional");
		return *Value;
	}

	OptionalType& GetValue()
	{
		checkf(IsSet(), "GetValue of an unset optional");
		return *Value;
	}

	// Returns a reference, possibly to DefaultValue itself, so a temporary default must not be
	// kept past the full expression.
	[[nodiscard]] const OptionalType& Get(const OptionalType& DefaultValue) const { return IsSet() ? *Value : DefaultValue; }
	[[nodiscard]] OptionalType* GetPtrOrNull() { return IsSet() ? &*Value : nullptr; }
	[[nodiscard]] const OptionalType* GetPtrOrNull() const { return IsSet() ? &*Value : nullptr; }

	const OptionalType* operator->() const { return &GetValue(); }
	OptionalType* operator->() { return &GetValue(); }
	const OptionalType& operator*() const { return GetValue(); }
	OptionalType& operator*() { return GetValue(); }

	// Two unset optionals are equal, and an unset one differs from any set one.
	[[nodiscard]] bool operator==(const TOptional& Other) const { return Value == Other.Value; }

private:
	std::optional<OptionalType> Value;
};
