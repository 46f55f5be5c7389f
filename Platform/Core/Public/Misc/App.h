#pragma once

#include "CoreTypes.h"

struct FApp
{
	// The name the primary game module was implemented with, or "".
	[[nodiscard]] static const TCHAR* GetProjectName();
};
