// Character classification, ASCII rules (the game's texts are ASCII).
#pragma once

#include "CoreTypes.h"

struct FChar
{
	// Plain comparisons keep this constexpr and independent of the locale, and a char with a
	// negative value simply matches nothing, where the C library's isspace would be undefined.
	[[nodiscard]] static constexpr bool IsWhitespace(TCHAR C)
	{
		return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f';
	}

	[[nodiscard]] static constexpr bool IsDigit(TCHAR C) { return C >= '0' && C <= '9'; }
	[[nodiscard]] static constexpr bool IsUpper(TCHAR C) { return C >= 'A' && C <= 'Z'; }
	[[nodiscard]] static constexpr bool IsLower(TCHAR C) { return C >= 'a' && C <= 'z'; }
	[[nodiscard]] static constexpr bool IsAlpha(TCHAR C) { return IsUpper(C) || IsLower(C); }
	[[nodiscard]] static constexpr bool IsAlnum(TCHAR C) { return IsAlpha(C) || IsDigit(C); }
	// Shifts by the distance between the two alphabets: 'G' (71) - 65 + 97 is 103, 'g'. Other
	// characters pass through unchanged.
	[[nodiscard]] static constexpr TCHAR ToLower(TCHAR C) { return IsUpper(C) ? static_cast<TCHAR>(C - 'A' + 'a') : C; }
	[[nodiscard]] static constexpr TCHAR ToUpper(TCHAR C) { return IsLower(C) ? static_cast<TCHAR>(C - 'a' + 'A') : C; }
};
