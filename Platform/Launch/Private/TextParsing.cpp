/*
 * Reads numbers and words from command-line values and script lines, and makes such text printable
 * for error messages. The functions keep no state; callers split a line with SplitWords, read its
 * numbers with ParseFiniteNumber and quote a bad word through PrintableWord.
 */
#include "TextParsing.h"

#include <cerrno>
#include <cstdlib>

namespace
{
	// Longest part of a word an error message repeats, in bytes.
	constexpr int32 MaxWordShown = 40;

	bool IsDecimalNumberChar(TCHAR Char)
	{
		return FChar::IsDigit(Char) || Char == '.' || Char == '+' || Char == '-' || Char == 'e' || Char == 'E';
	}
}

namespace UE::Launch
{
	bool ParseFiniteNumber(const FString& Text, double& OutValue)
	{
		const TCHAR* Start = *Text;
		if (Text.IsEmpty())
		{
			return false;
		}
		// strtod also reads hexadecimal, "infinity" and leading blanks.
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			if (!IsDecimalNumberChar(Text[Index]))
			{
				return false;
			}
		}
		char* End = nullptr;
		errno = 0;
		const double Value = std::strtod(Start, &End);
		// Each test catches its own case: "e" converts nothing, "1-2" stops at the minus sign, and
		// "1e999" overflows. OutValue is left alone on failure.
		if (End == Start || *End != '\0' || errno == ERANGE || !FMath::IsFinite(Value))
		{
			return false;
		}
		OutValue = Value;
		return true;
	}

	FString PrintableWord(const FString& Text)
	{
		FString Shown;
		// The cut counts bytes of Text, not of the result: 40 escaped bytes become 160 characters.
		const int32 Len = FMath::Min(Text.Len(), MaxWordShown);
		for (int32 Index = 0; Index < Len; ++Index)
		{
			const uint8 Byte = static_cast<uint8>(Text[Index]);
			// Escaping the backslash too keeps a literal \x09 in the text distinct from a tab,
			// which is shown that way.
			if (Byte < 0x20 || Byte > 0x7E || Byte == '\\')
			{
				Shown += FString::Printf(TEXT("\\x%02X"), Byte);
			}
			else
			{
				Shown.AppendChar(Text[Index]);
			}
		}
		if (Text.Len() > MaxWordShown)
		{
			Shown += FString::Printf(TEXT("... (%d bytes)"), Text.Len());
		}
		return Shown;
	}

	TArray<FString> SplitWords(const FString& Line)
	{
		TArray<FString> Words;
		FString Word;
		for (int32 Index = 0; Index < Line.Len(); ++Index)
		{
			const TCHAR Char = Line[Index];
			// The carriage return counts as a separator because lines cut at \n keep it when the
			// file has Windows line ends.
			if (Char == ' ' || Char == '\t' || Char == '\r')
			{
				// A run of separators adds no empty words.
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
