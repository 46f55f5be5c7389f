/*
 * Interns names in one growing table, so that a name is just an index and names differing in case
 * alone share it. Text is looked up when needed, in the spelling seen first. Index 0 is "None",
 * which null and empty names also get.
 */
#include "UObject/NameTypes.h"

#include <mutex>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
	struct FNameTable
	{
		std::mutex Lock;
		std::vector<std::string> Spellings{"None"};
		std::unordered_map<std::string, int32> IndexByLowerName{{"none", 0}};

		int32 Intern(const TCHAR* Name)
		{
			if (!Name || !*Name)
			{
				return 0;
			}
			std::string Lower(Name);
			for (TCHAR& C : Lower)
			{
				C = FChar::ToLower(C);
			}
			std::lock_guard<std::mutex> Guard(Lock);
			// The next free index is used only if the key is new: after "Mesh", "MESH" gets the
			// same index and is spelled "Mesh".
			const auto [Found, bAdded] = IndexByLowerName.try_emplace(Lower, static_cast<int32>(Spellings.size()));
			if (bAdded)
			{
				Spellings.emplace_back(Name);
			}
			return Found->second;
		}

		std::string Spelling(int32 Index)
		{
			std::lock_guard<std::mutex> Guard(Lock);
			// Returned as a copy made under the lock, since another thread's insertion may move
			// the strings.
			return Spellings[static_cast<SIZE_T>(Index)];
		}
	};

	FNameTable& Table()
	{
		static FNameTable Instance;
		return Instance;
	}
}

FName::FName(const TCHAR* Name)
	: Index(Table().Intern(Name))
{
}

FName::FName(const FString& Name)
	: Index(Table().Intern(*Name))
{
}

FString FName::ToString() const
{
	return FString(Table().Spelling(Index).c_str());
}

bool FName::LexicalLess(const FName& Other) const
{
	return Compare(Other) < 0;
}

int32 FName::Compare(const FName& Other) const
{
	// Equal indexes mean equal names, which saves two lookups under the lock.
	return Index == Other.Index ? 0 : FCString::Stricmp(*ToString(), *Other.ToString());
}

std::ostream& operator<<(std::ostream& Stream, const FName& Name)
{
	return Stream << Name.ToString().ToStdString();
}
