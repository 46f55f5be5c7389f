// Object flags, as far as the stand-in keeps them.
#pragma once

#include "CoreTypes.h"

// Bit flags for objects and for loading, with operators that cast through uint32 so combined
// object flags keep their enum type. For example, RF_Public | RF_Transient is 1 | 64 = 65, and
// masking that with ~RF_Public leaves 64.
enum EObjectFlags : uint32
{
	RF_NoFlags = 0,
	RF_Public = 1u << 0,
	RF_Standalone = 1u << 1,
	RF_Transactional = 1u << 3,
	RF_ClassDefaultObject = 1u << 4,
	RF_ArchetypeObject = 1u << 5,
	RF_Transient = 1u << 6,
	RF_DefaultSubObject = 1u << 18,
};

constexpr EObjectFlags operator|(EObjectFlags A, EObjectFlags B)
{
	return static_cast<EObjectFlags>(static_cast<uint32>(A) | static_cast<uint32>(B));
}

constexpr EObjectFlags operator&(EObjectFlags A, EObjectFlags B)
{
	return static_cast<EObjectFlags>(static_cast<uint32>(A) & static_cast<uint32>(B));
}

constexpr EObjectFlags operator~(EObjectFlags A)
{
	return static_cast<EObjectFlags>(~static_cast<uint32>(A));
}

enum ELoadFlags : uint32
{
	LOAD_None = 0,
	LOAD_NoWarn = 1u << 1,
	LOAD_Quiet = 1u << 13,
};
