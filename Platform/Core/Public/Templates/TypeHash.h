// GetTypeHash for the built-in types. Types of their own declare GetTypeHash
// beside them; the containers find it by argument-dependent lookup.
#pragma once

#include "CoreTypes.h"

#include <cstring>
#include <type_traits>

[[nodiscard]] constexpr uint32 HashCombine(uint32 A, uint32 B)
{
	// Mixes B into A so that (x, y) and (y, x) hash apart.
	return A ^ (B + 0x9e3779b9u + (A << 6) + (A >> 2));
}

// Gives the same result as HashCombine, so the two can be interchanged without changing any hash.
[[nodiscard]] constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
	return HashCombine(A, B);
}

// Sign extension gives a negative value the same hash in each signed type up to 32 bits: -1 is
// 0xFFFFFFFF as int8, int16 and int32.
[[nodiscard]] constexpr uint32 GetTypeHash(int8 Value) { return static_cast<uint32>(Value); }
[[nodiscard]] constexpr uint32 GetTypeHash(uint8 Value) { return Value; }
[[nodiscard]] constexpr uint32 GetTypeHash(int16 Value) { return static_cast<uint32>(Value); }
[[nodiscard]] constexpr uint32 GetTypeHash(uint16 Value) { return Value; }
[[nodiscard]] constexpr uint32 GetTypeHash(int32 Value) { return static_cast<uint32>(Value); }
[[nodiscard]] constexpr uint32 GetTypeHash(uint32 Value) { return Value; }
// Goes through unsigned char so the hash does not depend on whether plain char is signed: byte
// 0xFF always gives 255.
[[nodiscard]] constexpr uint32 GetTypeHash(char Value) { return static_cast<uint32>(static_cast<unsigned char>(Value)); }
[[nodiscard]] constexpr uint32 GetTypeHash(bool Value) { return Value ? 1u : 0u; }

[[nodiscard]] constexpr uint32 GetTypeHash(uint64 Value)
{
	// Folds the upper half in so that values differing only there hash apart: 0x100000002 gives 2
	// + 1 * 23 = 25. Overflow wraps.
	return static_cast<uint32>(Value) + static_cast<uint32>(Value >> 32) * 23u;
}

[[nodiscard]] constexpr uint32 GetTypeHash(int64 Value)
{
	return GetTypeHash(static_cast<uint64>(Value));
}

[[nodiscard]] inline uint32 GetTypeHash(float Value)
{
	if (Value == 0.0f)
	{
		Value = 0.0f; // -0 equals +0, so it must hash alike
	}
	uint32 Bits;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return Bits;
}

[[nodiscard]] inline uint32 GetTypeHash(double Value)
{
	if (Value == 0.0)
	{
		// Replaces -0 with +0 before the bits are read, as in the float version.
		Value = 0.0;
	}
	uint64 Bits;
	// Copying the bytes reads the bit pattern without breaking the aliasing rules, as a pointer
	// cast would.
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return GetTypeHash(Bits);
}

template <typename T>
[[nodiscard]] inline uint32 GetTypeHash(T* Pointer)
{
	const UPTRINT Address = reinterpret_cast<UPTRINT>(Pointer);
	// Drops the low four bits, which are zero in 16-byte aligned addresses; pointers into the same
	// 16-byte block therefore hash alike.
	return GetTypeHash(static_cast<uint64>(Address >> 4));
}

template <typename TEnum>
	requires std::is_enum_v<TEnum>
[[nodiscard]] constexpr uint32 GetTypeHash(TEnum Value)
{
	return GetTypeHash(static_cast<std::underlying_type_t<TEnum>>(Value));
}
