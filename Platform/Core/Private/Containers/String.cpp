/*
 * Implements a string over an owned std::string of plain char, plus its operators, hash and text
 * conversions. The slicing methods meet in Mid, which clamps its range, and splitting, replacing
 * and parsing into an array are built on Find. Copy-returning case and replace methods run the
 * in-place version on a copy. The operators == and < and the hash ignore case and must stay in
 * step, while Compare and the substring searches take the case mode as an argument.
 */
#include "Containers/String.h"

#include "Misc/AssertionMacros.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace
{
	bool RangeEquals(const TCHAR* A, const TCHAR* B, SIZE_T Count, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? std::strncmp(A, B, Count) == 0
														: FCString::Strnicmp(A, B, Count) == 0;
	}

	bool IsPathSeparator(TCHAR C)
	{
		// Both slashes are recognised on input, but joining writes only the forward one.
		return C == '/' || C == '\\';
	}
}

FString::FString(const TCHAR* Text)
	: Data(Text ? Text : "")
{
}

// Exactly Count characters are read, so Text needs no terminator but must hold that many. Null
// text or a Count of zero or less gives an empty string.
FString::FString(int32 Count, const TCHAR* Text)
{
	if (Text && Count > 0)
	{
		Data.assign(Text, static_cast<SIZE_T>(Count));
	}
}

FString& FString::operator=(const TCHAR* Text)
{
	Data = Text ? Text : "";
	return *this;
}

FString FString::Printf(const TCHAR* Format, ...)
{
	va_list Args;
	va_start(Args, Format);
	// Measuring consumes Args, so the second formatting pass needs its own copy, taken before the
	// first.
	va_list ArgsCopy;
	va_copy(ArgsCopy, Args);
	const int Needed = std::vsnprintf(nullptr, 0, Format, Args);
	va_end(Args);

	FString Result;
	// A formatting error gives a negative length and, like empty output, yields an empty string.
	if (Needed > 0)
	{
		Result.Data.resize(static_cast<SIZE_T>(Needed));
		// The size passed includes the terminator, which lands on the one std::string already
		// keeps after its last character.
		std::vsnprintf(Result.Data.data(), static_cast<SIZE_T>(Needed) + 1, Format, ArgsCopy);
	}
	va_end(ArgsCopy);
	return Result;
}

FString FString::FromInt(int32 Value)
{
	return Printf("%d", Value);
}

FString FString::SanitizeFloat(double Value, int32 MinFractionalDigits)
{
	if (!std::isfinite(Value))
	{
		return Printf("%g", Value);
	}
	// Seventeen significant digits restore any finite double, so this is the fallback when no
	// shorter form does.
	FString Result = Printf("%.17g", Value);
	// Prefer the shortest form that reads back as the same double.
	for (int Precision = 1; Precision < 17; ++Precision)
	{
		FString Shorter = Printf("%.*g", Precision, Value);
		if (std::strtod(*Shorter, nullptr) == Value)
		{
			Result = Shorter;
			break;
		}
	}
	if (Result.Contains("e"))
	{
		return Result;
	}
	int32 Dot = INDEX_NONE;
	if (!Result.FindChar('.', Dot))
	{
		if (MinFractionalDigits <= 0)
		{
			return Result;
		}
		// A whole number such as 2 gains its point here, so that the padding below can make it
		// 2.0.
		Result.AppendChar('.');
		Dot = Result.Len() - 1;
	}
	// With MinFractionalDigits 3, "0.5" has Dot 1 and length 3, so one digit is present and two
	// zeros make it "0.500".
	while (Result.Len() - Dot - 1 < MinFractionalDigits)
	{
		Result.AppendChar('0');
	}
	return Result;
}

TCHAR& FString::operator[](int32 Index)
{
	checkf(IsValidIndex(Index), "string index %d out of bounds, length %d", Index, Len());
	return Data[static_cast<SIZE_T>(Index)];
}

const TCHAR& FString::operator[](int32 Index) const
{
	checkf(IsValidIndex(Index), "string index %d out of bounds, length %d", Index, Len());
	return Data[static_cast<SIZE_T>(Index)];
}

// Asks for the memory back before reserving Slack, whereas Reset skips that request so the buffer
// can be reused.
void FString::Empty(int32 Slack)
{
	Data.clear();
	Data.shrink_to_fit();
	Reserve(Slack);
}

void FString::Reset(int32 NewReservedSize)
{
	Data.clear();
	Reserve(NewReservedSize);
}

void FString::Reserve(int32 CharacterCount)
{
	if (CharacterCount > 0)
	{
		Data.reserve(static_cast<SIZE_T>(CharacterCount));
	}
}

FString& FString::Append(const TCHAR* Text)
{
	if (Text)
	{
		Data.append(Text);
	}
	return *this;
}

FString& FString::Append(const TCHAR* Text, int32 Count)
{
	if (Text && Count > 0)
	{
		Data.append(Text, static_cast<SIZE_T>(Count));
	}
	return *this;
}

FString& FString::Append(const FString& Text)
{
	Data.append(Text.Data);
	return *this;
}

FString& FString::AppendChar(TCHAR Character)
{
	Data.push_back(Character);
	return *this;
}

FString& FString::AppendInt(int32 Value)
{
	return Append(FromInt(Value));
}

// Adds a slash only if neither side has a separator at the seam. "a" and "b" give "a/b", an empty
// left side gives just "b", and an empty Text still leaves a trailing slash, as in "a/".
FString& FString::PathAppend(const TCHAR* Text, int32 Count)
{
	// Count is tested before Text[0] is read, because operator/= passes a null Text with Count 0.
	const bool bNeedsSeparator = !Data.empty() && !IsPathSeparator(Data.back()) && (Count == 0 || !IsPathSeparator(Text[0]));
	if (bNeedsSeparator)
	{
		Data.push_back('/');
	}
	return Append(Text, Count);
}

FString& FString::operator/=(const TCHAR* Text)
{
	return PathAppend(Text, Text ? FCString::Strlen(Text) : 0);
}

FString& FString::operator/=(const FString& Text)
{
	return PathAppend(*Text, Text.Len());
}

void FString::InsertAt(int32 Index, TCHAR Character)
{
	// Index may equal Len(), which inserts at the end.
	checkf(Index >= 0 && Index <= Len(), "insert at %d into a string of %d", Index, Len());
	Data.insert(static_cast<SIZE_T>(Index), 1, Character);
}

void FString::InsertAt(int32 Index, const FString& Text)
{
	checkf(Index >= 0 && Index <= Len(), "insert at %d into a string of %d", Index, Len());
	Data.insert(static_cast<SIZE_T>(Index), Text.Data);
}

void FString::RemoveAt(int32 Index, int32 Count)
{
	checkf(Index >= 0 && Count >= 0 && Index + Count <= Len(), "remove [%d, +%d) from a string of %d", Index, Count, Len());
	Data.erase(static_cast<SIZE_T>(Index), static_cast<SIZE_T>(Count));
}

bool FString::Equals(const FString& Other, ESearchCase::Type SearchCase) const
{
	return Compare(Other, SearchCase) == 0;
}

// The sign gives the order and 0 means equal; Equals relies on that zero.
int32 FString::Compare(const FString& Other, ESearchCase::Type SearchCase) const
{
	return SearchCase == ESearchCase::CaseSensitive ? FCString::Strcmp(**this, *Other) : FCString::Stricmp(**this, *Other);
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	// A null prefix counts as an empty one.
	const SIZE_T PrefixLength = Prefix ? std::strlen(Prefix) : 0;
	return PrefixLength <= Data.size() && RangeEquals(Data.c_str(), Prefix ? Prefix : "", PrefixLength, SearchCase);
}

bool FString::StartsWith(const FString& Prefix, ESearchCase::Type SearchCase) const
{
	return StartsWith(*Prefix, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const SIZE_T SuffixLength = Suffix ? std::strlen(Suffix) : 0;
	// The length test must come first, or a suffix longer than the string would move the pointer
	// before the buffer.
	return SuffixLength <= Data.size()
		&& RangeEquals(Data.c_str() + Data.size() - SuffixLength, Suffix ? Suffix : "", SuffixLength, SearchCase);
}

bool FString::EndsWith(const FString& Suffix, ESearchCase::Type SearchCase) const
{
	return EndsWith(*Suffix, SearchCase);
}

// Compares SubString at one start position after another and returns the first match in the search
// direction. If SubString is longer than the string, LastStart is negative and neither loop runs.
int32 FString::Find(const TCHAR* SubString, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	if (!SubString)
	{
		return INDEX_NONE;
	}
	const int32 SubLength = FCString::Strlen(SubString);
	const int32 LastStart = Len() - SubLength;
	if (SearchDir == ESearchDir::FromStart)
	{
		for (int32 Start = std::max(StartPosition, 0); Start <= LastStart; ++Start)
		{
			if (RangeEquals(Data.c_str() + Start, SubString, static_cast<SIZE_T>(SubLength), SearchCase))
			{
				return Start;
			}
		}
		return INDEX_NONE;
	}
	// From the end, StartPosition is the index just past the last character searched.
	const int32 Limit = StartPosition == INDEX_NONE ? Len() : std::min(StartPosition, Len());
	// The whole match must end at or before Limit. Searching "abcabc" for "bc" finds 4 with no
	// limit; with StartPosition 5 the first start tried is 3 and the match is at 1.
	for (int32 Start = std::min(LastStart, Limit - SubLength); Start >= 0; --Start)
	{
		if (RangeEquals(Data.c_str() + Start, SubString, static_cast<SIZE_T>(SubLength), SearchCase))
		{
			return Start;
		}
	}
	return INDEX_NONE;
}

bool FString::FindChar(TCHAR Character, int32& OutIndex) const
{
	const SIZE_T Position = Data.find(Character);
	// A miss overwrites OutIndex with INDEX_NONE, so the caller's earlier value is lost.
	OutIndex = Position == std::string::npos ? INDEX_NONE : static_cast<int32>(Position);
	return OutIndex != INDEX_NONE;
}

bool FString::FindLastChar(TCHAR Character, int32& OutIndex) const
{
	const SIZE_T Position = Data.rfind(Character);
	OutIndex = Position == std::string::npos ? INDEX_NONE : static_cast<int32>(Position);
	return OutIndex != INDEX_NONE;
}

FString FString::Left(int32 Count) const
{
	return Mid(0, std::clamp(Count, 0, Len()));
}

FString FString::LeftChop(int32 Count) const
{
	// Chopping 2 from "abcdef" keeps 4 characters; chopping more than the length clamps to an
	// empty result.
	return Mid(0, std::clamp(Len() - Count, 0, Len()));
}

FString FString::Right(int32 Count) const
{
	const int32 Kept = std::clamp(Count, 0, Len());
	return Mid(Len() - Kept, Kept);
}

FString FString::RightChop(int32 Count) const
{
	const int32 Start = std::clamp(Count, 0, Len());
	return Mid(Start, Len() - Start);
}

// Takes the part of [Start, Start + Count) that lies inside the string. A negative Start uses up
// some of Count: Mid(-2, 5) of "abcdef" covers -2 to 3 and returns "abc".
FString FString::Mid(int32 Start, int32 Count) const
{
	const int64 First = std::clamp<int64>(Start, 0, Len());
	// The sum is made in 64 bits so that a huge Count, meaning the rest of the string, cannot
	// overflow. First as the lower bound keeps the length from going negative.
	const int64 Last = std::clamp<int64>(static_cast<int64>(Start) + std::max(Count, 0), First, Len());
	FString Result;
	Result.Data.assign(Data, static_cast<SIZE_T>(First), static_cast<SIZE_T>(Last - First));
	return Result;
}

FString FString::ToLower() const
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

FString FString::ToUpper() const
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

void FString::ToLowerInline()
{
	for (TCHAR& C : Data)
	{
		C = FChar::ToLower(C);
	}
}

void FString::ToUpperInline()
{
	for (TCHAR& C : Data)
	{
		C = FChar::ToUpper(C);
	}
}

FString FString::TrimStart() const
{
	int32 First = 0;
	while (First < Len() && FChar::IsWhitespace(Data[static_cast<SIZE_T>(First)]))
	{
		++First;
	}
	return RightChop(First);
}

FString FString::TrimEnd() const
{
	int32 End = Len();
	while (End > 0 && FChar::IsWhitespace(Data[static_cast<SIZE_T>(End - 1)]))
	{
		--End;
	}
	return Left(End);
}

FString FString::TrimStartAndEnd() const
{
	return TrimStart().TrimEnd();
}

FString FString::Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase) const
{
	FString Result(*this);
	Result.ReplaceInline(From, To, SearchCase);
	return Result;
}

// Builds the result separately while searching the unchanged original, so inserted text is not
// searched again: replacing "aa" with "a" in "aaaa" gives "aa" and returns 2.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	// An empty From would match without advancing Position, and the loop would not end.
	if (!From || !*From)
	{
		return 0;
	}
	const int32 FromLength = FCString::Strlen(From);
	FString Result;
	int32 Replaced = 0;
	int32 Position = 0;
	for (int32 Hit = Find(From, SearchCase, ESearchDir::FromStart, 0); Hit != INDEX_NONE;
		 Hit = Find(From, SearchCase, ESearchDir::FromStart, Position))
	{
		Result.Append(Data.c_str() + Position, Hit - Position);
		// Append ignores null, so a null To deletes the matches.
		Result.Append(To);
		Position = Hit + FromLength;
		++Replaced;
	}
	// With no match the string keeps its buffer; otherwise the tail after the last match must
	// still be copied.
	if (Replaced > 0)
	{
		Result.Append(Data.c_str() + Position, Len() - Position);
		*this = MoveTemp(Result);
	}
	return Replaced;
}

// Cuts around the first match in the search direction: "key=value" split at "=" matches at 3 and
// gives "key" and "value". Without a match it returns false and leaves both outputs untouched.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase,
	ESearchDir::Type SearchDir) const
{
	const int32 Position = Find(*InS, SearchCase, SearchDir);
	if (Position == INDEX_NONE)
	{
		return false;
	}
	// Both halves are copied out before either output is written, so LeftS or RightS may point to
	// this very string.
	const FString Before = Left(Position);
	const FString After = RightChop(Position + InS.Len());
	if (LeftS)
	{
		*LeftS = Before;
	}
	if (RightS)
	{
		*RightS = After;
	}
	return true;
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty) const
{
	// The array is cleared before this string is read, so the string must not be one of its
	// elements.
	OutArray.Reset();
	const int32 DelimiterLength = Delimiter ? FCString::Strlen(Delimiter) : 0;
	if (DelimiterLength == 0)
	{
		// Without a delimiter the whole string is the single piece, dropped only if it is empty
		// and empties are culled.
		if (!bCullEmpty || !IsEmpty())
		{
			OutArray.Add(*this);
		}
		return OutArray.Num();
	}
	int32 Start = 0;
	while (true)
	{
		const int32 Hit = Find(Delimiter, ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		const int32 End = Hit == INDEX_NONE ? Len() : Hit;
		// Neighbouring delimiters give an empty piece: "a,,b" yields three pieces, or two when
		// culling. A trailing delimiter likewise yields a final empty piece unless culled.
		if (!bCullEmpty || End > Start)
		{
			OutArray.Add(Mid(Start, End - Start));
		}
		if (Hit == INDEX_NONE)
		{
			break;
		}
		Start = Hit + DelimiterLength;
	}
	return OutArray.Num();
}

bool FString::IsNumeric() const
{
	return FCString::IsNumeric(**this);
}

// Ignores case, unlike a case-sensitive Equals. GetTypeHash depends on this choice, since equal
// strings must hash alike.
bool operator==(const FString& A, const FString& B)
{
	return A.Len() == B.Len() && FCString::Stricmp(*A, *B) == 0;
}

bool operator==(const FString& A, const TCHAR* B)
{
	return FCString::Stricmp(*A, B ? B : "") == 0;
}

bool operator<(const FString& A, const FString& B)
{
	return FCString::Stricmp(*A, *B) < 0;
}

FString operator+(const FString& A, const FString& B)
{
	FString Result(A);
	// Append returns an lvalue reference, so without MoveTemp the local would be copied into the
	// return value.
	return MoveTemp(Result.Append(B));
}

FString operator+(const FString& A, const TCHAR* B)
{
	FString Result(A);
	return MoveTemp(Result.Append(B));
}

FString operator+(const TCHAR* A, const FString& B)
{
	FString Result(A);
	return MoveTemp(Result.Append(B));
}

// Appends into the expiring left operand, so a chain of additions can reuse one buffer instead of
// copying at each step.
FString operator+(FString&& A, const FString& B)
{
	return MoveTemp(A.Append(B));
}

FString operator+(FString&& A, const TCHAR* B)
{
	return MoveTemp(A.Append(B));
}

FString operator/(const FString& A, const FString& B)
{
	FString Result(A);
	return MoveTemp(Result /= B);
}

FString operator/(const FString& A, const TCHAR* B)
{
	FString Result(A);
	return MoveTemp(Result /= B);
}

FString operator/(const TCHAR* A, const FString& B)
{
	FString Result(A);
	return MoveTemp(Result /= B);
}

uint32 GetTypeHash(const FString& String)
{
	// FNV-1a over the lower-cased bytes.
	uint32 Hash = 2166136261u;
	for (const TCHAR* C = *String; *C; ++C)
	{
		// The unsigned cast stops characters above 127 from sign-extending into the upper hash
		// bits. Lower-casing gives "Foo" and "foo" the same hash, as operator== requires.
		Hash = (Hash ^ static_cast<unsigned char>(FChar::ToLower(*C))) * 16777619u;
	}
	return Hash;
}

std::ostream& operator<<(std::ostream& Stream, const FString& String)
{
	// The quotes make empty strings and outer spaces visible.
	return Stream << '"' << String.ToStdString() << '"';
}

FString LexToString(int32 Value)
{
	return FString::FromInt(Value);
}

FString LexToString(double Value)
{
	return FString::SanitizeFloat(Value);
}

FString LexToString(bool Value)
{
	return FString(Value ? "true" : "false");
}
