// FMemory: block copies beyond the standard library's.
#pragma once

#include "CoreTypes.h"

struct FMemory
{
	/**
	 * Copies Count bytes like memcpy, for a destination that is not read again
	 * soon: its lines are written past the caches instead of being read in first.
	 * The blocks must not overlap.
	 */
	static void StreamingMemcpy(void* Dest, const void* Src, SIZE_T Count);
};
