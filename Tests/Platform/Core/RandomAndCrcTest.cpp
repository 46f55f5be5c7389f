/*
 * Checks the CRC and the random stream against fixed numbers, so that data and sequences derived
 * from them stay the same from run to run.
 */
#include "Math/RandomStream.h"
#include "Misc/Crc.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(RandomAndCrcTest, CrcIsTheStandardReflectedCrc32)
{
	// 0xCBF43926 is the well-known check value of CRC-32 for these nine digits.
	EXPECT_EQ(FCrc::MemCrc32("123456789", 9), 0xCBF43926u);
	EXPECT_EQ(FCrc::MemCrc32("", 0), 0u);
	// A seed continues a running CRC.
	EXPECT_EQ(FCrc::MemCrc32("56789", 5, FCrc::MemCrc32("1234", 4)), 0xCBF43926u);
}

TEST(RandomAndCrcTest, StreamWithSeed4821DrawsTheDocumentedSequence)
{
	// state = state * 196314165 + 907633515 (mod 2^32), worked from 4821;
	// fraction = (state >> 9) / 2^23.
	FRandomStream Stream(4821);
	const struct
	{
		uint32 State;
		// A 23-bit integer divided by 2^23 is exact in a float, so plain equality works.
		float Fraction;
	} Draws[] = {
		{2445417860u, 4776206.0f / 8388608.0f},
		{3385692095u, 6612679.0f / 8388608.0f},
		{3008602614u, 5876176.0f / 8388608.0f},
		{1190052697u, 2324321.0f / 8388608.0f},
	};
	for (const auto& Draw : Draws)
	{
		// The draw advances the state, so it has to come before the state is read.
		EXPECT_EQ(Stream.GetFraction(), Draw.Fraction);
		EXPECT_EQ(static_cast<uint32>(Stream.GetCurrentSeed()), Draw.State);
	}
	EXPECT_EQ(Draws[0].Fraction, 0.5693681240081787f);

	Stream.Reset();
	EXPECT_EQ(Stream.GetFraction(), Draws[0].Fraction);
}
