// The game's feature switches on the process command line.
#pragma once

#include "CoreMinimal.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

/** Whether the process command line holds "-Name"; asked anew on every call, so callers that keep an answer say so. */
inline bool HasCommandLineSwitch(const TCHAR* Name)
{
	return FParse::Param(FCommandLine::Get(), Name);
}
