// CRC-32 of memory: the standard reflected CRC-32 (polynomial 0xEDB88320) with
// the value inverted before and after, so "123456789" with seed 0 is 0xCBF43926.
#pragma once

#include "CoreTypes.h"

struct FCrc
{
	[[nodiscard]] static uint32 MemCrc32(const void* Data, int32 Length, uint32 CRC = 0);
};
