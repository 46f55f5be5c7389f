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
	if (!HasArgument(Arguments, TEXT("--headless")) && !HasArgument(Arguments, TEXT("--help")) && !CanOpenWindow())
	{
		Arguments.Insert(TEXT("--headless"), 0);
		if (!HasArgument(Arguments, TEXT("--screenshot")))
		{
			Arguments.Add(TEXT("--screenshot"));
			Arguments.Add(TEXT(BRINDLEFEN_DEFAULT_SCREENSHOT));
		}
		std::cerr << "brindlefen: no display, so the game runs headless (--headless) and writes a screenshot\n";
	}
	return RunBrindlefen(Arguments, TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR), MakeFramePresenter, std::cout, std::cerr);
}
