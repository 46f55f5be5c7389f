/*
 * Picks switches and values out of a command line without splitting it first. Param looks for
 * whole -Name or /Name tokens; the Value overloads find their text through FindValueStart, cut out
 * a token and convert it. Names match without regard to case. Outputs are written only on success,
 * so a caller can preset its defaults.
 */
#include "Misc/Parse.h"

#include "Misc/CString.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace
{
	bool EndsToken(TCHAR C)
	{
		return C == 0 || FChar::IsWhitespace(C);
	}

	// The text after the first occurrence of Match that begins a word, or null.
	const TCHAR* FindValueStart(const TCHAR* Stream, const TCHAR* Match)
	{
		if (!Stream || !Match || !*Match)
		{
			return nullptr;
		}
		const SIZE_T MatchLength = std::strlen(Match);
		// Searching on from one past the hit keeps a match inside a word from hiding a later one.
		// For "FPS=" in "-MaxFPS=5 -FPS=60" the first hit follows 'x' and is skipped, the second
		// follows '-' and yields "60".
		for (const TCHAR* Found = FCString::Strifind(Stream, Match); Found; Found = FCString::Strifind(Found + 1, Match))
		{
			const bool bStartsWord = Found == Stream || FChar::IsWhitespace(Found[-1]) || Found[-1] == '-' || Found[-1] == '/';
			if (bStartsWord)
			{
				// Match has to include the '=': looking for "FPS" in "-FPS=60" would give "=60" as
				// the value.
				return Found + MatchLength;
			}
		}
		return nullptr;
	}

	// The value up to white space; empty when there is none.
	std::string ValueToken(const TCHAR* Start)
	{
		const TCHAR* End = Start;
		while (!EndsToken(*End))
		{
			++End;
		}
		return std::string(Start, End);
	}

	bool ParseDouble(const std::string& Token, double& Out)
	{
		if (Token.empty())
		{
			return false;
		}
		char* End = nullptr;
		const double Parsed = std::strtod(Token.c_str(), &End);
		// The whole token must be a number, so "60fps" fails instead of reading as 60.
		if (End != Token.c_str() + Token.size())
		{
			return false;
		}
		Out = Parsed; // an overflow reads as infinity, an underflow as 0
		return true;
	}

	bool ParseInteger(const std::string& Token, long long MinValue, long long MaxValue, long long& Out)
	{
		if (Token.empty())
		{
			return false;
		}
		char* End = nullptr;
		// strtoll sets errno on overflow but does not clear it, so an old ERANGE would look like a
		// failure.
		errno = 0;
		const long long Parsed = std::strtoll(Token.c_str(), &End, 10);
		if (End != Token.c_str() + Token.size() || errno == ERANGE || Parsed < MinValue || Parsed > MaxValue)
		{
			return false;
		}
		Out = Parsed;
		return true;
	}

	// Parses in long long and checks the range of IntegerType before narrowing: "-1" for a uint32
	// fails instead of wrapping to 4294967295.
	template <typename IntegerType>
	bool ReadInteger(const TCHAR* Stream, const TCHAR* Match, IntegerType& Value)
	{
		const TCHAR* Start = FindValueStart(Stream, Match);
		long long Parsed = 0;
		if (!Start
			|| !ParseInteger(ValueToken(Start), std::numeric_limits<IntegerType>::min(), std::numeric_limits<IntegerType>::max(),
				Parsed))
		{
			return false;
		}
		Value = static_cast<IntegerType>(Parsed);
		return true;
	}
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	if (!Stream || !Param || !*Param)
	{
		return false;
	}
	const SIZE_T ParamLength = std::strlen(Param);
	for (const TCHAR* Token = Stream; *Token; ++Token)
	{
		const bool bTokenStart = Token == Stream || FChar::IsWhitespace(Token[-1]);
		// "-log" matches the name "log" but "-logfile" does not, because the token must end right
		// after the name. Strnicmp has matched ParamLength characters by then, so the index
		// reaches the terminator at most.
		if (bTokenStart && (*Token == '-' || *Token == '/') && FCString::Strnicmp(Token + 1, Param, ParamLength) == 0
			&& EndsToken(Token[1 + ParamLength]))
		{
			return true;
		}
	}
	return false;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
	const TCHAR* Start = FindValueStart(Stream, Match);
	return Start && ParseDouble(ValueToken(Start), Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	// Parsed into a local first, which leaves Value untouched on failure.
	double Wide = 0.0;
	if (!FParse::Value(Stream, Match, Wide))
	{
		return false;
	}
	Value = static_cast<float>(Wide);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
	return ReadInteger(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
	return ReadInteger(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	const TCHAR* Start = FindValueStart(Stream, Match);
	if (!Start)
	{
		return false;
	}
	const TCHAR* End = Start;
	// A quoted value may hold spaces and separators and runs to the closing quote or the end of
	// the text.
	if (*Start == '"')
	{
		++Start;
		End = Start;
		while (*End && *End != '"')
		{
			++End;
		}
	}
	else
	{
		// With the separator flag "Map=A,B" gives "A", without it "A,B". An empty value still
		// counts as found.
		while (!EndsToken(*End) && !(bShouldStopOnSeparator && (*End == ',' || *End == ')')))
		{
			++End;
		}
	}
	Value = FString(static_cast<int32>(End - Start), Start);
	return true;
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	for (const TCHAR* Word : {"true", "yes", "on", "1"})
	{
		if (Text.Equals(Word, ESearchCase::IgnoreCase))
		{
			OnOff = true;
			return true;
		}
	}
	for (const TCHAR* Word : {"false", "no", "off", "0"})
	{
		if (Text.Equals(Word, ESearchCase::IgnoreCase))
		{
			OnOff = false;
			return true;
		}
	}
	// Any other word, such as "maybe", reports failure and leaves OnOff as it was.
	return false;
}
