// FName: a case-insensitive name interned once in a process-wide table and then
// compared by index. It keeps the spelling it was first made with.
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Templates/TypeHash.h"

#include <iosfwd>

enum EName : uint32
{
	NAME_None = 0
};

class FName
{
public:
	FName() = default;
	FName(EName Name)
		: Index(static_cast<int32>(Name))
	{
	}
	FName(const TCHAR* Name);
	explicit FName(const FString& Name);

	[[nodiscard]] FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	[[nodiscard]] FString GetPlainNameString() const { return ToString(); }
	[[nodiscard]] bool IsNone() const { return Index == 0; }
	[[nodiscard]] bool IsValid() const { return Index >= 0; }
	[[nodiscard]] int32 GetComparisonIndex() const { return Index; }

	[[nodiscard]] bool operator==(const FName& Other) const { return Index == Other.Index; }
	[[nodiscard]] bool operator==(EName Other) const { return Index == static_cast<int32>(Other); }
	[[nodiscard]] bool FastLess(const FName& Other) const { return Index < Other.Index; }
	[[nodiscard]] bool LexicalLess(const FName& Other) const;
	[[nodiscard]] int32 Compare(const FName& Other) const;

private:
	int32 Index = 0; // 0 is None: the empty name and "None" both map to it
};

[[nodiscard]] inline uint32 GetTypeHash(const FName& Name)
{
	return GetTypeHash(Name.GetComparisonIndex());
}

std::ostream& operator<<(std::ostream& Stream, const FName& Name);
