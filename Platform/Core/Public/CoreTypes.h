// Fundamental types and build macros shared by every engine-style header.
#pragma once

#include <cstddef>
#include <cstdint>

// Sized integers are the <cstdint> types themselves, so engine-style code and the
// engine-free water model exchange values without conversions.
using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;
using SSIZE_T = std::ptrdiff_t;
using PTRINT = std::intptr_t;
using UPTRINT = std::uintptr_t;

// Text is UTF-8 throughout, so TCHAR is char and TEXT() leaves a literal as it is.
using TCHAR = char;
using ANSICHAR = char;
using WIDECHAR = wchar_t;
#define TEXT(x) x

#define TCHAR_TO_ANSI(x) (x)
#define ANSI_TO_TCHAR(x) (x)
#define TCHAR_TO_UTF8(x) (x)
#define UTF8_TO_TCHAR(x) (x)

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))
#define DLLEXPORT __attribute__((visibility("default")))
#define DLLIMPORT

#define INDEX_NONE (-1)
#define UE_ARRAY_COUNT(Array) (sizeof(Array) / sizeof((Array)[0]))

#define MAX_int32 (static_cast<int32>(0x7fffffff))
#define MIN_int32 (static_cast<int32>(-0x7fffffff - 1))
#define MAX_uint32 (static_cast<uint32>(0xffffffffu))
#define MAX_int64 (static_cast<int64>(0x7fffffffffffffffLL))
#define MAX_uint8 (static_cast<uint8>(0xff))
#define MAX_uint16 (static_cast<uint16>(0xffff))
#define MAX_flt (3.402823466e+38F)
#define MAX_dbl (1.7976931348623158e+308)

enum EForceInit
{
	ForceInit,
	ForceInitToZero
};

enum ENoInit
{
	NoInit
};

enum EInPlace
{
	InPlace
};

namespace ESearchCase
{
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}

enum class EAllowShrinking : uint8
{
	No,
	Yes,
	Default = Yes
};
