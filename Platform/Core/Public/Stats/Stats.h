// Profiling stats are not gathered; the ids and scopes compile away.
#pragma once

struct TStatId
{
	constexpr TStatId() = default;
	[[nodiscard]] constexpr bool IsValidStat() const { return false; }
};

#define DECLARE_CYCLE_STAT(CounterName, StatId, GroupId)
#define DECLARE_STATS_GROUP(GroupDesc, GroupId, GroupCat)
#define SCOPE_CYCLE_COUNTER(Stat)
#define QUICK_SCOPE_CYCLE_COUNTER(Stat)
#define TRACE_CPUPROFILER_EVENT_SCOPE(Name)
#define GET_STATID(Stat) (TStatId())
