/*
 * Checks how the height and weight grids are read from disk, with real files in a temporary
 * project directory. Each test writes a file with chosen bytes, calls the loader and compares the
 * array it filled. The directory has to be set before a load, which the fixture does in its
 * set-up. The two loaders differ on failure: a refused height file leaves the caller's array
 * alone, while a refused weight file empties it.
 */
#include "Misc/Paths.h"
#include "ReachGridFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
	const char* const ExportsDir = "SourceArt/Transfer/HeightR2/Extracted/exports/";

	/** A project directory of its own, with the grid files a test writes into it. */
	class ReachGridFilesTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// mkdtemp writes the final name over the X's, so this has to be a writable array and
			// not a pointer to a literal.
			char Template[] = "/tmp/brindlefen-grid-XXXXXX";
			ASSERT_NE(mkdtemp(Template), nullptr);
			Directory = Template;
			std::filesystem::create_directories(Directory + "/" + ExportsDir);
			FPaths::SetProjectDir(FString((Directory + "/").c_str()));
		}

		void TearDown() override { std::filesystem::remove_all(Directory); }

		void Write(const char* Name, const std::vector<uint8>& Bytes) const
		{
			// Opening truncates, so a second Write of the same name replaces the first. The stream
			// closes on return, so the bytes are on disk before a loader runs.
			std::ofstream File(Directory + "/" + ExportsDir + Name, std::ios::binary);
			File.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
		}

		std::string Directory;
	};

	std::vector<uint8> Zeros(int32 Count)
	{
		return std::vector<uint8>(static_cast<size_t>(Count), 0);
	}
}

TEST_F(ReachGridFilesTest, HeightFileOfAnyOtherSizeIsRefusedAndLeavesTheGridAsItWas)
{
	const TArray<uint16> Before = {7, 8, 9};
	for (const int32 Size : {HeightGridFileBytes - 1, HeightGridFileBytes + 1, 0})
	{
		Write("Height_SouthFirst.r16", Zeros(Size));
		// A fresh copy for each size, so a change made by one refused load cannot carry over into
		// the next check.
		TArray<uint16> Heights = Before;
		EXPECT_FALSE(LoadHeightGridFile(Heights)) << Size << " bytes";
		EXPECT_EQ(Heights, Before) << Size << " bytes";
	}

	TArray<uint16> Heights = Before;
	std::filesystem::remove(Directory + "/" + ExportsDir + "Height_SouthFirst.r16");
	EXPECT_FALSE(LoadHeightGridFile(Heights)) << "no file";
	EXPECT_EQ(Heights, Before);
}

TEST_F(ReachGridFilesTest, HeightFileIsReadLowByteFirstInVertexOrder)
{
	std::vector<uint8> Bytes = Zeros(HeightGridFileBytes);
	Bytes[0] = 0x34;
	Bytes[1] = 0x12;
	// Vertex (5, 2) is record 2 * 1009 + 5.
	Bytes[2 * (2 * 1009 + 5)] = 0xff;
	Bytes[2 * (2 * 1009 + 5) + 1] = 0x00;
	// The last record mirrors the one above: 00 ff reads as 0xff00 and ff 00 as 0x00ff, so swapped
	// bytes would fail both.
	Bytes[HeightGridFileBytes - 2] = 0x00;
	Bytes[HeightGridFileBytes - 1] = 0xff;
	Write("Height_SouthFirst.r16", Bytes);

	TArray<uint16> Heights;
	ASSERT_TRUE(LoadHeightGridFile(Heights));
	ASSERT_EQ(Heights.Num(), 1009 * 1009);
	EXPECT_EQ(Heights[0], 0x1234);
	EXPECT_EQ(Heights[1], 0);
	EXPECT_EQ(Heights[2 * 1009 + 5], 0x00ff);
	EXPECT_EQ(Heights[1009 * 1009 - 1], 0xff00);
}

TEST_F(ReachGridFilesTest, DecodingTakesExactlyTheFileSize)
{
	TArray<uint16> Heights = {1};
	TArray<uint8> Bytes;
	Bytes.SetNumZeroed(HeightGridFileBytes + 1);
	EXPECT_FALSE(DecodeHeightGrid(Bytes, Heights));
	// The buffer is one byte longer than a file, so views of it give the short and the exact
	// length without another allocation.
	EXPECT_FALSE(DecodeHeightGrid(TConstArrayView<uint8>(Bytes.GetData(), HeightGridFileBytes - 1), Heights));
	EXPECT_EQ(Heights.Num(), 1);
	ASSERT_TRUE(DecodeHeightGrid(TConstArrayView<uint8>(Bytes.GetData(), HeightGridFileBytes), Heights));
	EXPECT_EQ(Heights.Num(), 1009 * 1009);
	EXPECT_EQ(Heights[1], 0) << "every zero byte pair decodes to 0";
}

TEST_F(ReachGridFilesTest, WeightFileIsTakenWholeOrNotAtAll)
{
	for (const int32 Size : {WeightGridFileBytes - 1, WeightGridFileBytes + 1})
	{
		Write("TerrainWeights_SouthFirst.rgb8", Zeros(Size));
		TArray<uint8> Weights = {1, 2, 3};
		EXPECT_FALSE(LoadWeightGridFile(Weights)) << Size << " bytes";
		EXPECT_TRUE(Weights.IsEmpty()) << Size << " bytes";
	}

	std::vector<uint8> Bytes = Zeros(WeightGridFileBytes);
	// Three bytes per vertex, so the third byte of vertex (4, 1) is at 3 * 1013 + 2 = 3041.
	Bytes[3 * (1 * 1009 + 4) + 2] = 200;
	Write("TerrainWeights_SouthFirst.rgb8", Bytes);
	TArray<uint8> Weights;
	ASSERT_TRUE(LoadWeightGridFile(Weights));
	ASSERT_EQ(Weights.Num(), WeightGridFileBytes);
	EXPECT_EQ(Weights[3 * (1 * 1009 + 4) + 2], 200);

	// Weights still holds the full grid from the load above, so the empty array below shows that a
	// missing file clears it too.
	std::filesystem::remove(Directory + "/" + ExportsDir + "TerrainWeights_SouthFirst.rgb8");
	EXPECT_FALSE(LoadWeightGridFile(Weights));
	EXPECT_TRUE(Weights.IsEmpty());
}
