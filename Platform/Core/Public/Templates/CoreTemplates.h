// Move, forward and swap under the engine's names.
#pragma once

#include <type_traits>
#include <utility>

template <typename T>
constexpr std::remove_reference_t<T>&& MoveTemp(T&& Obj) noexcept
{
	// A const rvalue cannot bind to a move constructor and would quietly be copied, so the mistake
	// is stopped at compile time.
	static_assert(!std::is_const_v<std::remove_reference_t<T>>, "MoveTemp of a const object copies it");
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

// Leaves out the const check, for generic code where T may be const and a copy is acceptable.
template <typename T>
constexpr std::remove_reference_t<T>&& MoveTempIfPossible(T&& Obj) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T>
constexpr T&& Forward(std::remove_reference_t<T>& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T>
constexpr T&& Forward(std::remove_reference_t<T>&& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T>
constexpr T CopyTemp(const T& Val)
{
	return Val;
}

template <typename T>
inline void Swap(T& A, T& B)
{
	// Needs only move construction and move assignment, so move-only types can be swapped.
	T Temp = MoveTemp(A);
	A = MoveTemp(B);
	B = MoveTemp(Temp);
}
