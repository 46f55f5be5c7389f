// Small readers for the program's own text: command-line values and script lines.
#pragma once

#include "CoreMinimal.h"

namespace UE::Launch
{
	// A finite number that fills Text; nothing else reads as one.
	bool ParseFiniteNumber(const FString& Text, double& OutValue);
	// Words separated by spaces or tabs.
	TArray<FString> SplitWords(const FString& Line);
}
