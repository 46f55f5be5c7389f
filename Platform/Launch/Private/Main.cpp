// The program: the game on the demo valley (GameProgram.h has the options).
#include "GameProgram.h"

#include <iostream>

int main(int ArgC, char** ArgV)
{
	TArray<FString> Arguments;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		Arguments.Add(FString(ArgV[Index]));
	}
	return RunBrindlefen(Arguments, TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR), FWindowPresenterFactory(), std::cout, std::cerr);
}
