// FParse: switches and values on a command line.
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

struct FParse
{
	// True when Stream holds the token "-Param" or "/Param", ignoring case, that
	// starts the stream or follows white space and ends at white space or the
	// end: "WorldWater" does not match "-WorldWaterFineShore".
	[[nodiscard]] static bool Param(const TCHAR* Stream, const TCHAR* Param);

	// Finds Match (for example "Hours=") ignoring case where it starts the stream
	// or follows white space, '-' or '/', and reads the value that follows up to
	// white space. Numbers must fill that value; an empty or non-numeric value
	// reads nothing and leaves Value as it was. "inf", "nan" and out-of-range
	// exponents come through as the non-finite values they denote.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
	// A quoted value is read up to its closing quote; otherwise up to white space
	// (and, with bShouldStopOnSeparator, a ',' or ')').
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);

	// "true", "yes", "on" and "1" read as true; "false", "no", "off" and "0" as false.
	static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);
};
