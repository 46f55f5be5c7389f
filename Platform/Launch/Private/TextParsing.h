// Small readers for the program's own text: command-line values and script lines.
#pragma once

#include "CoreMinimal.h"

namespace UE::Launch
{
	// A finite decimal number that fills Text ("12", "-0.5", "1e3"); nothing
	// else reads as one: no hexadecimal, no "inf" or "nan", no blanks.
	bool ParseFiniteNumber(const FString& Text, double& OutValue);
	// Text as an error message repeats it: cut to a readable length, and every
	// byte outside printable ASCII, and the backslash, written as \xNN.
	FString PrintableWord(const FString& Text);
	// Words separated by spaces or tabs.
	TArray<FString> SplitWords(const FString& Line);
}
