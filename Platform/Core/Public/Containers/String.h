// FString: a growable UTF-8 string with the engine's semantics where code can
// tell the difference: == and < ignore case (Equals does not, by default);
// StartsWith, EndsWith, Contains, Find and Replace ignore case by default;
// operator/ joins paths; Printf formats with the C printf rules.
#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Misc/CString.h"
#include "Templates/TypeHash.h"

#include <iosfwd>
#include <string>

// Wraps one std::string and gives it the engine's calling style: text goes in through the
// constructors, Printf and the Append family, and comes out as a null-terminated pointer through
// operator*. The += operators forward to Append and AppendChar, and the FString forms of Find and
// Contains unwrap their argument and go through the pointer form of Find. Lengths and indexes are
// int32 counts of UTF-8 bytes, with INDEX_NONE as the "not found" answer. The free ==, < and
// GetTypeHash have to agree on ignoring case, or hashed and sorted containers would disagree about
// which keys are the same.
class FString
{
public:
	// Leaves an empty string whose operator* still yields a valid pointer to "", because c_str()
	// is never null.
	FString() = default;
	FString(const TCHAR* Text);
	FString(int32 Count, const TCHAR* Text);
	FString(const FString&) = default;
	// Being noexcept lets standard containers move strings when they grow instead of copying them.
	// The moved-from string stays valid, but its text is unspecified.
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;
	FString& operator=(const TCHAR* Text);

	// The format attribute has the compiler check the arguments against Format, counting from 1
	// because a static function has no hidden this. Pass an FString as *String for %s, since a
	// class object cannot stand in for a char pointer.
	[[nodiscard]] static FString Printf(const TCHAR* Format, ...) __attribute__((format(printf, 1, 2)));
	[[nodiscard]] static FString FromInt(int32 Value);
	// Shortest round-tripping decimal form with at least one fractional digit ("1.0", "0.25").
	[[nodiscard]] static FString SanitizeFloat(double Value, int32 MinFractionalDigits = 1);

	// Puts Separator between neighbours, empty parts included: "a", "", "b" with "," gives "a,,b".
	// An empty array gives an empty string.
	template <typename Allocator>
	[[nodiscard]] static FString Join(const TArray<FString, Allocator>& Parts, const TCHAR* Separator)
	{
		FString Result;
		for (int32 Index = 0; Index < Parts.Num(); ++Index)
		{
			// Skipping index 0 keeps a separator from leading the result; none is added after the
			// last part either.
			if (Index > 0)
			{
				Result += Separator;
			}
			Result += Parts[Index];
		}
		return Result;
	}

	// ---- Access ----

	[[nodiscard]] const TCHAR* operator*() const { return Data.c_str(); }
	// Counts bytes without the terminating null, so "é", two bytes in UTF-8, gives 2.
	[[nodiscard]] int32 Len() const { return static_cast<int32>(Data.size()); }
	[[nodiscard]] bool IsEmpty() const { return Data.empty(); }
	// Len() itself is not a valid index, an empty string has none, and INDEX_NONE fails the first
	// test, so a Find result can be passed in directly.
	[[nodiscard]] bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }
	TCHAR& operator[](int32 Index);
	const TCHAR& operator[](int32 Index) const;

	void Empty(int32 Slack = 0);
	void Reset(int32 NewReservedSize = 0);
	void Reserve(int32 CharacterCount);

	// ---- Appending ----

	FString& Append(const TCHAR* Text);
	FString& Append(const TCHAR* Text, int32 Count);
	FString& Append(const FString& Text);
	FString& AppendChar(TCHAR Character);
	FString& AppendInt(int32 Value);
	FString& operator+=(const TCHAR* Text) { return Append(Text); }
	FString& operator+=(const FString& Text) { return Append(Text); }
	// An int argument converts to TCHAR and lands here, so Text += 65 passes 'A' and not the
	// digits "65"; AppendInt is the one that takes a number.
	FString& operator+=(TCHAR Character) { return AppendChar(Character); }

	// Path joining: exactly one '/' between the parts.
	FString& PathAppend(const TCHAR* Text, int32 Count);
	FString& operator/=(const TCHAR* Text);
	FString& operator/=(const FString& Text);

	void InsertAt(int32 Index, TCHAR Character);
	void InsertAt(int32 Index, const FString& Text);
	void RemoveAt(int32 Index, int32 Count = 1);

	// ---- Comparison ----

	[[nodiscard]] bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	// Case matters by default here, so its order can differ from that of operator<.
	[[nodiscard]] int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	[[nodiscard]] bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	[[nodiscard]] bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	[[nodiscard]] bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	[[nodiscard]] bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

	// ---- Searching ----

	[[nodiscard]] int32 Find(const TCHAR* SubString, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	[[nodiscard]] int32 Find(const FString& SubString, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		// The pointer carries no length, so the text searched for ends at its first null byte.
		return Find(*SubString, SearchCase, SearchDir, StartPosition);
	}
	[[nodiscard]] bool Contains(const TCHAR* SubString, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		// Compares with INDEX_NONE and not with 0, because a match at the very start has index 0.
		return Find(SubString, SearchCase, SearchDir) != INDEX_NONE;
	}
	[[nodiscard]] bool Contains(const FString& SubString, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubString, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Character, int32& OutIndex) const;
	bool FindLastChar(TCHAR Character, int32& OutIndex) const;

	// ---- Pieces and transforms ----

	[[nodiscard]] FString Left(int32 Count) const;
	[[nodiscard]] FString LeftChop(int32 Count) const;
	[[nodiscard]] FString Right(int32 Count) const;
	[[nodiscard]] FString RightChop(int32 Count) const;
	// The default Count is the largest int32, so leaving it out asks for everything from Start on.
	[[nodiscard]] FString Mid(int32 Start, int32 Count = MAX_int32) const;
	// The const transforms leave this string alone, so dropping the result drops the work; the
	// Inline forms change the string in place.
	[[nodiscard]] FString ToLower() const;
	[[nodiscard]] FString ToUpper() const;
	void ToLowerInline();
	void ToUpperInline();
	[[nodiscard]] FString TrimStart() const;
	[[nodiscard]] FString TrimEnd() const;
	[[nodiscard]] FString TrimStartAndEnd() const;
	[[nodiscard]] FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delimiter, bool bCullEmpty = true) const;
	[[nodiscard]] bool IsNumeric() const;

	// The stand-in's own view of the text, for its implementation and tests.
	[[nodiscard]] const std::string& ToStdString() const { return Data; }

private:
	// The only state, so the defaulted copies are deep. Changing the string can invalidate
	// pointers taken earlier with operator*.
	std::string Data;
};

// As in the engine, these comparisons ignore case; use Equals for an exact test.
[[nodiscard]] bool operator==(const FString& A, const FString& B);
// C++20 also derives != and the swapped operand order from ==, so those ignore case too.
[[nodiscard]] bool operator==(const FString& A, const TCHAR* B);
// A sorted container using this order treats "Abc" and "abc" as the same key.
[[nodiscard]] bool operator<(const FString& A, const FString& B);

[[nodiscard]] FString operator+(const FString& A, const FString& B);
[[nodiscard]] FString operator+(const FString& A, const TCHAR* B);
[[nodiscard]] FString operator+(const TCHAR* A, const FString& B);
// In A + B + C the first sum is a temporary, so the second + picks this overload, which may reuse
// its buffer.
[[nodiscard]] FString operator+(FString&& A, const FString& B);
[[nodiscard]] FString operator+(FString&& A, const TCHAR* B);
[[nodiscard]] FString operator/(const FString& A, const FString& B);
[[nodiscard]] FString operator/(const FString& A, const TCHAR* B);
[[nodiscard]] FString operator/(const TCHAR* A, const FString& B);

// Consistent with ==, so it ignores case.
[[nodiscard]] uint32 GetTypeHash(const FString& String);

std::ostream& operator<<(std::ostream& Stream, const FString& String);

[[nodiscard]] inline FString LexToString(const FString& Value) { return Value; }
// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and outranks building an FString.
[[nodiscard]] inline FString LexToString(const TCHAR* Value) { return FString(Value); }
[[nodiscard]] FString LexToString(int32 Value);
[[nodiscard]] FString LexToString(double Value);
[[nodiscard]] FString LexToString(bool Value);
