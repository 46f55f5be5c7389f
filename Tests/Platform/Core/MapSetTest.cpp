// Slot order of TMap and TSet: the order the world's piece registry, flow maps
// and fringe sets are walked in.
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Containers/String.h"
#include "Math/IntPoint.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
	// "+3" adds key 3 (value 30 + the number of operations so far), "-3" removes it.
	struct FSlotCase
	{
		// Tokens are separated by whitespace and run from left to right.
		const char* Operations;
		// Keys in the order the container is walked afterwards, which is slot order and not
		// insertion order.
		std::vector<int32> Expected;
	};

	// Replays one script through two callbacks, so the map and the set are held to the same cases.
	template <typename FnAdd, typename FnRemove>
	void Apply(const char* Operations, FnAdd Add, FnRemove Remove)
	{
		std::istringstream Stream(Operations);
		std::string Token;
		while (Stream >> Token)
		{
			// The sign is cut off before parsing, so "-3" gives key 3 and the sign only chooses
			// the operation.
			const int32 Key = std::stoi(Token.substr(1));
			Token[0] == '+' ? Add(Key) : Remove(Key);
		}
	}

	// Freed slots form a stack. In "+1 +2 +3 -1 -2 -3 +4 +5 +6" slots 0, 1 and 2 are freed in that
	// order, so 4 takes slot 2, 5 takes slot 1 and 6 takes slot 0, and the walk gives 6, 5, 4.
	// Adding a present key or removing an absent one changes no slot.
	const FSlotCase SlotCases[] = {
		{"+1 +2 +3", {1, 2, 3}},
		{"+1 +2 +3 -2 +4", {1, 4, 3}},
		// Freed slots 0 then 2: the next adds take 2, then 0, then a new slot.
		{"+1 +2 +3 -1 -3 +4 +5 +6", {5, 2, 4, 6}},
		// Last in, first out: slot 0 was freed last, so 3 goes there.
		{"+1 +2 -2 -1 +3 +4", {3, 4}},
		{"+1 +2 +3 -1 -2 -3 +4 +5 +6", {6, 5, 4}},
		{"+1 +2 +3 +1", {1, 2, 3}},
		{"+1 -7 +2", {1, 2}},
		{"+1 +2 -1 -2", {}},
	};
}

TEST(MapSetTest, MapIteratesInSlotOrderAndReusesTheLastFreedSlot)
{
	for (const FSlotCase& Case : SlotCases)
	{
		TMap<int32, int32> Map;
		// The value is ten times the key, so the walk below can tell from the pair alone that both
		// stayed together.
		Apply(Case.Operations, [&](int32 Key) { Map.Add(Key, Key * 10); }, [&](int32 Key) { Map.Remove(Key); });

		std::vector<int32> Keys;
		for (const TPair<int32, int32>& Pair : Map)
		{
			Keys.push_back(Pair.Key);
			EXPECT_EQ(Pair.Value, Pair.Key * 10) << Case.Operations;
		}
		EXPECT_EQ(Keys, Case.Expected) << Case.Operations;
		// The count must leave out holes: "+1 +2 -1 -2" has used two slots but holds nothing.
		EXPECT_EQ(Map.Num(), static_cast<int32>(Case.Expected.size())) << Case.Operations;
	}
}

TEST(MapSetTest, SetIteratesInSlotOrderAndReusesTheLastFreedSlot)
{
	for (const FSlotCase& Case : SlotCases)
	{
		TSet<int32> Set;
		Apply(Case.Operations, [&](int32 Key) { Set.Add(Key); }, [&](int32 Key) { Set.Remove(Key); });

		std::vector<int32> Keys;
		for (int32 Key : Set)
		{
			Keys.push_back(Key);
		}
		EXPECT_EQ(Keys, Case.Expected) << Case.Operations;
	}
}

TEST(MapSetTest, AddOfPresentKeyReplacesTheValueInItsSlot)
{
	TMap<int32, FString> Map;
	Map.Add(1, "first");
	Map.Add(2, "second");
	// Add returns a reference to the stored value, which here sits in the slot key 1 already had.
	FString& Replaced = Map.Add(1, "third");

	EXPECT_TRUE(Replaced.Equals("third"));
	ASSERT_EQ(Map.Num(), 2);
	auto It = Map.CreateConstIterator();
	EXPECT_EQ(It.Key(), 1);
	EXPECT_TRUE(It.Value().Equals("third"));
	++It;
	EXPECT_EQ(It.Key(), 2);
}

TEST(MapSetTest, CopyKeepsHolesAndFreeList)
{
	TMap<int32, int32> Original;
	for (int32 Key : {1, 2, 3, 4})
	{
		Original.Add(Key, Key);
	}
	// Slot 2 is freed first and slot 0 second, which leaves 2 and 4 in slots 1 and 3.
	Original.Remove(3);
	Original.Remove(1);

	// A copy that closed the holes would walk as 2, 4, 7, 8; keeping them and their order gives 7,
	// 2, 8, 4.
	TMap<int32, int32> Copy(Original);
	Copy.Add(7, 7); // takes slot 0, freed last
	Copy.Add(8, 8); // takes slot 2

	std::vector<int32> Keys;
	for (const auto& [Key, Value] : Copy)
	{
		Keys.push_back(Key);
	}
	EXPECT_EQ(Keys, (std::vector<int32>{7, 2, 8, 4}));
}

TEST(MapSetTest, RemoveWithKeyThatLivesInTheRemovedElement)
{
	// Keys long enough to live on the heap, so a read after destruction shows.
	const char* Names[] = {"a-long-key-that-does-not-fit-inline-0", "a-long-key-that-does-not-fit-inline-1",
		"a-long-key-that-does-not-fit-inline-2"};
	TMap<FString, int32> Map;
	TSet<FString> Set;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Map.Add(Names[Index], Index);
		Set.Add(Names[Index]);
	}

	auto MapIt = Map.CreateIterator();
	++MapIt;
	// The argument refers to the key inside the element being removed, so Remove must be done with
	// it before destroying that element. The result is the number of elements removed.
	EXPECT_EQ(Map.Remove(MapIt.Key()), 1);
	auto SetIt = Set.CreateIterator();
	++SetIt;
	EXPECT_EQ(Set.Remove(*SetIt), 1);

	EXPECT_EQ(Map.Num(), 2);
	EXPECT_TRUE(Map.Contains(Names[0]));
	EXPECT_FALSE(Map.Contains(Names[1]));
	EXPECT_TRUE(Map.Contains(Names[2]));
	EXPECT_EQ(Set.Num(), 2);
	EXPECT_FALSE(Set.Contains(Names[1]));
}

TEST(MapSetTest, RemovingWhileIteratingVisitsEveryElementOnce)
{
	TMap<int32, double> Map;
	for (int32 Key = 0; Key < 40; ++Key)
	{
		Map.Add(Key, 0.0);
	}

	int32 Visited = 0;
	// Removing the current element leaves a hole and moves no other element, so the walk neither
	// skips nor repeats a key.
	for (const auto& Pair : Map)
	{
		++Visited;
		if (Pair.Key % 2 == 0)
		{
			Map.Remove(Pair.Key);
		}
	}
	// Only odd keys are left here. This pass drops the odd multiples of 3, such as 3, 9 and 15, so
	// 1, 5, 7, 11 and the like remain.
	for (auto It = Map.CreateIterator(); It; ++It)
	{
		if (It.Key() % 3 == 0)
		{
			It.RemoveCurrent();
		}
	}

	EXPECT_EQ(Visited, 40);
	for (int32 Key = 0; Key < 40; ++Key)
	{
		EXPECT_EQ(Map.Contains(Key), Key % 2 != 0 && Key % 3 != 0) << Key;
	}
}

TEST(MapSetTest, FindOrAddValueInitialisesNewValues)
{
	// The members have no initialisers, so the zeros checked below have to come from the map
	// value-initialising a new element.
	struct FFlow
	{
		double Rate;
		double Foam;
		int32 ToCell;
	};
	TMap<int32, FFlow> Map;
	for (int32 Key = 0; Key < 100; ++Key)
	{
		FFlow& Flow = Map.FindOrAdd(Key);
		EXPECT_EQ(Flow.Rate, 0.0);
		EXPECT_EQ(Flow.Foam, 0.0);
		EXPECT_EQ(Flow.ToCell, 0);
		// Marks the entry, so that the later FindOrAdd(5) shows whether it found this value or
		// made a new one.
		Flow.Rate = 1.0;
	}
	EXPECT_EQ(Map.FindOrAdd(5).Rate, 1.0);
	EXPECT_EQ(Map.Num(), 100);
}

TEST(MapSetTest, LookupsSurviveGrowthAndRehash)
{
	TMap<FIntPoint, int32> Map;
	for (int32 Index = 0; Index < 5000; ++Index)
	{
		// Remainder and quotient by 71 give each index its own point: 4999 becomes (29, 70).
		Map.Add(FIntPoint(Index % 71, Index / 71), Index);
	}
	// Every third key goes, so the lookups below have to work with present and removed keys mixed
	// together.
	for (int32 Index = 0; Index < 5000; Index += 3)
	{
		Map.Remove(FIntPoint(Index % 71, Index / 71));
	}
	for (int32 Index = 0; Index < 5000; ++Index)
	{
		const int32* Found = Map.Find(FIntPoint(Index % 71, Index / 71));
		if (Index % 3 == 0)
		{
			EXPECT_EQ(Found, nullptr) << Index;
		}
		else
		{
			ASSERT_NE(Found, nullptr) << Index;
			EXPECT_EQ(*Found, Index);
		}
	}
}
