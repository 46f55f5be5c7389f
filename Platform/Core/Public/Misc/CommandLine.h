// FCommandLine: the process command line, at most 16384 characters of text.
// Append drops whatever does not fit; Set is for the program's start and tests.
#pragma once

#include "CoreTypes.h"

struct FCommandLine
{
	static constexpr int32 MaxCommandLineSize = 16384;

	[[nodiscard]] static const TCHAR* Get();
	// The text of the first Set, before any Append.
	[[nodiscard]] static const TCHAR* GetOriginal();
	[[nodiscard]] static bool IsInitialized();

	static bool Set(const TCHAR* NewCommandLine);
	static void Append(const TCHAR* AppendString);
};
