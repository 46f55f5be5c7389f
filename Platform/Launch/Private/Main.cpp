// The program: the game on the demo valley (GameProgram.h has the options),
// in a window when there is a display, else headless with a screenshot.
#include "FramePresenters.h"
#include "GameProgram.h"

#include <iostream>

namespace
{
	bool HasArgument(const TArray<FString>& Arguments, const TCHAR* Option)
	{
		for (const FString& Argument : Arguments)
		{
			if (Argument == Option || Argument.StartsWith(FString(Option) + TEXT("=")))
			{
				return true;
			}
		}
		return false;
	}
}

int main(int ArgC, char** ArgV)
{
	TArray<FString> Arguments;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		Arguments.Add(FString(ArgV[Index]));
	}
	const TCHAR* StartNote = nullptr;
	if (!HasArgument(Arguments, TEXT("--headless")) && !HasArgument(Arguments, TEXT("--help")) && !CanOpenWindow())
	{
		// Ahead of the user's arguments, so an option left without its value at
		// the end is reported as such instead of taking these as its value.
		if (!HasArgument(Arguments, TEXT("--screenshot")))
		{
			Arguments.Insert(TEXT(BRINDLEFEN_DEFAULT_SCREENSHOT), 0);
			Arguments.Insert(TEXT("--screenshot"), 0);
		}
		Arguments.Insert(TEXT("--headless"), 0);
		StartNote = TEXT("brindlefen: no display, so the game runs headless (--headless) and writes a screenshot");
	}
	return RunBrindlefen(
		Arguments, TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR), MakeFramePresenter, std::cout, std::cerr, StartNote);
}
