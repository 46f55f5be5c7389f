// Traces counted per trace tag, so tests can see how many a step made.
#pragma once

#include "CoreMinimal.h"

#include <unordered_map>

class FTraceCounters
{
public:
	void Count(FName Tag)
	{
		++Total;
		if (!(Tag == LastTag) || !LastCount)
		{
			LastTag = Tag;
			LastCount = &ByTag[Tag.GetComparisonIndex()];
		}
		++*LastCount;
	}

	int64 Get(FName Tag) const
	{
		const auto Found = ByTag.find(Tag.GetComparisonIndex());
		return Found != ByTag.end() ? Found->second : 0;
	}

	int64 GetTotal() const { return Total; }

	void Reset()
	{
		ByTag.clear();
		LastCount = nullptr;
		Total = 0;
	}

private:
	// Node-based, so the cached counter of the last tag stays put.
	std::unordered_map<int32, int64> ByTag;
	FName LastTag;
	int64* LastCount = nullptr;
	int64 Total = 0;
};
