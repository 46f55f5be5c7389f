#include "HAL/MemoryCopy.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MemoryCopyTest, StreamingCopyWritesExactlyTheGivenBytesAtAnyAlignment)
{
	// Sizes around the 16-byte alignment and the 64-byte line, with destinations
	// off alignment by each amount the head has to cover.
	const struct
	{
		SIZE_T Count;
		SIZE_T DestOffset;
		SIZE_T SrcOffset;
	} Cases[] = {
		{0, 3, 0},
		{1, 0, 5},
		{15, 1, 0},
		{16, 0, 0},
		{17, 15, 2},
		{63, 8, 1},
		{64, 0, 0},
		{65, 1, 7},
		{200, 9, 3},
		{4096 + 37, 13, 11},
	};
	constexpr SIZE_T Guard = 80;
	for (const auto& Case : Cases)
	{
		std::vector<uint8> Source(Case.SrcOffset + Case.Count);
		for (SIZE_T Index = 0; Index < Source.size(); ++Index)
		{
			Source[Index] = static_cast<uint8>(Index * 7 + 1);
		}
		// The destination sits between guard bytes that must stay as they are.
		std::vector<uint8> Dest(Guard + Case.DestOffset + Case.Count + Guard, 0xEE);
		FMemory::StreamingMemcpy(Dest.data() + Guard + Case.DestOffset, Source.data() + Case.SrcOffset, Case.Count);
		for (SIZE_T Index = 0; Index < Dest.size(); ++Index)
		{
			const SIZE_T First = Guard + Case.DestOffset;
			const uint8 Expected = Index >= First && Index < First + Case.Count
				? static_cast<uint8>((Index - First + Case.SrcOffset) * 7 + 1)
				: uint8(0xEE);
			ASSERT_EQ(Dest[Index], Expected) << "count " << Case.Count << ", byte " << Index;
		}
	}
}
