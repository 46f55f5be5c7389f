// C-string helpers under the engine's names.
#pragma once

#include "CoreTypes.h"
#include "Misc/Char.h"

// Holds no data, so it serves as a named scope and is called without an instance.
struct FCString
{
	[[nodiscard]] static int32 Strlen(const TCHAR* String);
	[[nodiscard]] static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	// Count is unsigned, so a negative int32 passed here turns into a huge limit instead of zero.
	[[nodiscard]] static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	[[nodiscard]] static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	[[nodiscard]] static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);

	// First occurrence of Find in String ignoring case, or null.
	[[nodiscard]] static const TCHAR* Strifind(const TCHAR* String, const TCHAR* Find);
	[[nodiscard]] static const TCHAR* Strstr(const TCHAR* String, const TCHAR* Find);

	// The plain return value has no place for an error, so callers who must tell "0" from bad text
	// need a separate check.
	[[nodiscard]] static int32 Atoi(const TCHAR* String);
	[[nodiscard]] static int64 Atoi64(const TCHAR* String);
	[[nodiscard]] static float Atof(const TCHAR* String);
	[[nodiscard]] static double Atod(const TCHAR* String);
	[[nodiscard]] static bool IsNumeric(const TCHAR* String);
};
