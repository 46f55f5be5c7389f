/*
 * Reads whole strings as finite numbers and splits lines into words, keeping no state between
 * calls.
 */
#include "TextParsing.h"

#include <cerrno>
#include <cstdlib>

namespace UE::Launch
{
	bool ParseFiniteNumber(const FString& Text, double& OutValue)
	{
		const TCHAR* Start = *Text;
		// strtod skips leading whitespace by itself, so " 5" has to be refused here.
		if (Text.IsEmpty() || FChar::IsWhitespace(Start[0]))
		{
			return false;
		}
		char* End = nullptr;
		// strtod does not clear errno, and an old ERANGE would reject a good number.
		errno = 0;
		const double Value = std::strtod(Start, &End);
		if (End == Start || *End != '\0' || errno == ERANGE || !FMath::IsFinite(Value))
		{
			return false;
		}
		OutValue = Value;
		return true;
	}

	TArray<FString> SplitWords(const FString& Line)
	{
		TArray<FString> Words;
		FString Word;
		for (int32 Index = 0; Index < Line.Len(); ++Index)
		{
			const TCHAR Char = Line[Index];
			if (Char == ' ' || Char == '\t' || Char == '\r')
			{
				if (!Word.IsEmpty())
				{
					Words.Add(Word);
					Word.Reset();
				}
				continue;
			}
			Word.AppendChar(Char);
		}
		if (!Word.IsEmpty())
		{
			Words.Add(Word);
		}
		return Words;
	}
}
