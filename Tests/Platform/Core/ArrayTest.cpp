/*
 * Tests the array container's storage and element handling: when elements live inside the object
 * or on the heap, when the allocation moves, and what adding, removing, viewing and sorting do to
 * the contents. Storage is observed from outside, by comparing the address from GetData with the
 * object's own bytes or with an earlier address.
 */
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/String.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	template <typename ArrayType>
	bool StoredInside(const ArrayType& Array)
	{
		const auto* Begin = reinterpret_cast<const unsigned char*>(&Array);
		const auto* Data = reinterpret_cast<const unsigned char*>(Array.GetData());
		// Inline elements lie within the array object's own bytes, while a heap block lies outside
		// them. The end is exclusive.
		return Data >= Begin && Data < Begin + sizeof(ArrayType);
	}

	template <typename ArrayType>
	std::vector<int32> Values(const ArrayType& Array)
	{
		return std::vector<int32>(Array.begin(), Array.end());
	}

	int32 Sum(TConstArrayView<int32> View)
	{
		int32 Total = 0;
		for (int32 Value : View)
		{
			Total += Value;
		}
		return Total;
	}
}

TEST(ArrayTest, InlineAllocatorKeepsItsElementsInsideTheArray)
{
	TArray<int32, TInlineAllocator<4>> Array;
	for (int32 Value = 1; Value <= 4; ++Value)
	{
		Array.Add(Value);
		EXPECT_TRUE(StoredInside(Array)) << Value;
	}
	EXPECT_EQ(Array.Max(), 4);

	Array.Add(5);
	// The fifth element exceeds the inline room, so all five move to the heap together, not just
	// the new one.
	EXPECT_FALSE(StoredInside(Array));
	EXPECT_EQ(Values(Array), (std::vector<int32>{1, 2, 3, 4, 5}));

	Array.Reset();
	EXPECT_FALSE(StoredInside(Array)) << "Reset keeps the heap allocation";
	Array.Empty();
	Array.Add(9);
	EXPECT_TRUE(StoredInside(Array)) << "Empty returns to the inline room";
}

TEST(ArrayTest, InlineArraysOfStringsSurviveMovesAndGrowth)
{
	// Short strings live inside the string object, so a byte copy would break them.
	TArray<TArray<FString, TInlineAllocator<2>>> Outer;
	for (int32 Row = 0; Row < 20; ++Row)
	{
		TArray<FString, TInlineAllocator<2>> Inner;
		Inner.Add(FString::FromInt(Row));
		if (Row % 2)
		{
			Inner.Add("x");
			Inner.Add("y");
		}
		// Outer has to grow along the way, which relocates inner arrays already stored. Even rows
		// hold one string inline and odd rows three on the heap, so both kinds are moved.
		Outer.Add(MoveTemp(Inner));
	}
	TArray<TArray<FString, TInlineAllocator<2>>> Moved = MoveTemp(Outer);
	for (int32 Row = 0; Row < 20; ++Row)
	{
		ASSERT_EQ(Moved[Row].Num(), Row % 2 ? 3 : 1);
		EXPECT_TRUE(Moved[Row][0].Equals(FString::FromInt(Row)));
		EXPECT_EQ(StoredInside(Moved[Row]), Row % 2 == 0);
	}
}

TEST(ArrayTest, ResetKeepsCapacity)
{
	TArray<double> Array;
	Array.Reserve(100);
	Array.SetNumZeroed(80);
	const double* Data = Array.GetData();
	Array.Reset();
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Array.Max(), 100);
	// Filling exactly the reserved 100 elements must not allocate again.
	Array.SetNumUninitialized(100);
	EXPECT_EQ(Array.GetData(), Data);
}

TEST(ArrayTest, AppendingInPiecesGrowsTheAllocationAheadOfNeed)
{
	// Read in chunks, a file of unknown size must not move its bytes once per chunk.
	TArray<uint8> Copied;
	TArray<uint8> Moved;
	const uint8 Chunk[3] = {1, 2, 3};
	int32 CopiedMoves = 0;
	int32 MovedMoves = 0;
	for (int32 Piece = 0; Piece < 1000; ++Piece)
	{
		const uint8* CopiedBefore = Copied.GetData();
		Copied.Append(Chunk, 3);
		// Counts address changes, the first allocation included. Growing to the exact size could
		// move the bytes up to 1000 times; growing by half each time gets from 3 to 3000 bytes in
		// about 18 steps.
		CopiedMoves += Copied.GetData() != CopiedBefore ? 1 : 0;
		const uint8* MovedBefore = Moved.GetData();
		TArray<uint8> Part(Chunk, 3);
		Moved.Append(MoveTemp(Part));
		MovedMoves += Moved.GetData() != MovedBefore ? 1 : 0;
	}
	EXPECT_EQ(Copied.Num(), 3000);
	EXPECT_EQ(Moved.Num(), 3000);
	EXPECT_EQ(Copied[2999], 3);
	EXPECT_LT(CopiedMoves, 30);
	EXPECT_LT(MovedMoves, 30);
}

TEST(ArrayTest, AddingAnElementOfTheSameArrayWhileItGrows)
{
	TArray<FString> Array;
	Array.Add("an element long enough to be stored on the heap");
	while (Array.Num() < 50)
	{
		// The argument refers to an element of the array's own buffer. When the call grows or
		// shifts that buffer, the value must be secured before the old place is freed or
		// overwritten.
		Array.Add(Array[0]);
		Array.Emplace(Array.Last());
		Array.Insert(Array[0], 0);
	}
	for (const FString& Element : Array)
	{
		EXPECT_TRUE(Element.Equals("an element long enough to be stored on the heap"));
	}
}

TEST(ArrayTest, RemovalKeepsOrderOrFillsTheHoleFromTheEnd)
{
	struct FCase
	{
		bool bSwap;
		int32 Index;
		int32 Count;
		std::vector<int32> Expected;
	};
	const FCase Cases[] = {
		{false, 1, 2, {0, 3, 4, 5}},
		{true, 1, 2, {0, 4, 5, 3}},
		{true, 4, 2, {0, 1, 2, 3}},
		{true, 0, 1, {5, 1, 2, 3, 4}},
		{true, 2, 3, {0, 1, 5}},
	};
	for (const FCase& Case : Cases)
	{
		TArray<int32> Array = {0, 1, 2, 3, 4, 5};
		// RemoveAtSwap fills the hole with as many elements from the end as are left behind it:
		// removing 1 and 2 brings in 4 and 5, but removing 2 to 4 leaves just 5 to move. RemoveAt
		// shifts the rest down and keeps the order.
		Case.bSwap ? Array.RemoveAtSwap(Case.Index, Case.Count) : Array.RemoveAt(Case.Index, Case.Count);
		EXPECT_EQ(Values(Array), Case.Expected) << Case.bSwap << " " << Case.Index << " " << Case.Count;
	}
}

TEST(ArrayTest, ConstViewOfAnyAllocator)
{
	TArray<int32, TInlineAllocator<16>> Inline = {1, 2, 3};
	TArray<int32> Heap = {10, 20};
	EXPECT_EQ(Sum(Inline), 6);
	EXPECT_EQ(Sum(Heap), 30);
	EXPECT_EQ(Sum({}), 0);
}

TEST(ArrayTest, SortOfPointersOrdersThePointedToValues)
{
	int32 Values[] = {30, 10, 20};
	TArray<int32*> Pointers = {&Values[0], &Values[1], &Values[2]};
	// The pointers already stand in address order, so a sort by address would leave 30 in front.
	Pointers.Sort();
	EXPECT_EQ(*Pointers[0], 10);
	EXPECT_EQ(*Pointers[1], 20);
	EXPECT_EQ(*Pointers[2], 30);
}
