// Assertions. They stay on in every build of the stand-in: a broken invariant in
// the module should stop a test at once rather than corrupt what follows.
#pragma once

#include "CoreTypes.h"

namespace UE::Assert
{
	[[noreturn]] void Fail(const char* Expression, const char* File, int Line, const char* Format = nullptr, ...)
		__attribute__((format(printf, 4, 5)));
	void Warn(const char* Expression, const char* File, int Line);
}

#define check(expr) \
	do { if (!(expr)) [[unlikely]] ::UE::Assert::Fail(#expr, __FILE__, __LINE__); } while (0)
#define checkf(expr, format, ...) \
	do { if (!(expr)) [[unlikely]] ::UE::Assert::Fail(#expr, __FILE__, __LINE__, format __VA_OPT__(,) __VA_ARGS__); } while (0)
#define checkSlow(expr) check(expr)
#define checkNoEntry() ::UE::Assert::Fail("unreachable code", __FILE__, __LINE__)
#define unimplemented() ::UE::Assert::Fail("unimplemented", __FILE__, __LINE__)
#define verify(expr) check(expr)
#define verifyf(expr, format, ...) checkf(expr, format __VA_OPT__(,) __VA_ARGS__)

// ensure reports and carries on, and yields the condition so callers can bail out.
#define ensure(expr) \
	((expr) ? true : (::UE::Assert::Warn(#expr, __FILE__, __LINE__), false))
#define ensureMsgf(expr, format, ...) ensure(expr)
