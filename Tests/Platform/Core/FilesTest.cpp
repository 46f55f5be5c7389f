/*
 * Checks loading a file into a byte array and building paths below the project directory. Each
 * test gets its own temporary directory, which the fixture creates before the test and deletes
 * with its content afterwards; Write puts files there and returns the path to load.
 */
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
	class FilesTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// mkdtemp overwrites the X's in place, so the template must be a writable array.
			char Template[] = "/tmp/brindlefen-files-XXXXXX";
			ASSERT_NE(mkdtemp(Template), nullptr);
			Directory = Template;
		}

		void TearDown() override { std::filesystem::remove_all(Directory); }

		// Binary mode and an explicit size keep every byte as given, zero bytes included.
		std::string Write(const char* Name, const std::string& Bytes) const
		{
			const std::string Path = Directory + "/" + Name;
			std::FILE* File = std::fopen(Path.c_str(), "wb");
			std::fwrite(Bytes.data(), 1, Bytes.size(), File);
			std::fclose(File);
			return Path;
		}

		std::string Directory;
	};
}

TEST_F(FilesTest, LoadingAMissingAnEmptyAndANormalFile)
{
	// Filled beforehand so that a load which leaves the array alone would show.
	TArray<uint8> Bytes = {1, 2, 3};
	EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes, (Directory + "/missing.r16").c_str()));
	EXPECT_EQ(Bytes.Num(), 0) << "a failed load leaves no stale or partial bytes";

	Bytes = {1, 2, 3};
	EXPECT_TRUE(FFileHelper::LoadFileToArray(Bytes, Write("empty.r16", "").c_str()));
	EXPECT_EQ(Bytes.Num(), 0);

	// The length is passed because a constructor from a plain C string would stop at the zero
	// byte, after two of the five bytes.
	const std::string Content("\x34\x12\x00\xff\x7f", 5);
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, Write("grid.r16", Content).c_str()));
	ASSERT_EQ(Bytes.Num(), 5);
	EXPECT_EQ(Bytes[0], 0x34);
	EXPECT_EQ(Bytes[1], 0x12);
	EXPECT_EQ(Bytes[2], 0x00);
	EXPECT_EQ(Bytes[3], 0xff);
	EXPECT_EQ(Bytes[4], 0x7f);

	EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes, Directory.c_str())) << "a directory is not a file";
	EXPECT_EQ(Bytes.Num(), 0);
}

TEST_F(FilesTest, ProjectDirectoryIsSettableAndJoinsPaths)
{
	FPaths::SetProjectDir(FString(Directory.c_str()));
	EXPECT_STREQ(*FPaths::ProjectDir(), (Directory + "/").c_str());
	// A directory that already ends in a slash must not get a second one.
	FPaths::SetProjectDir(FString((Directory + "/").c_str()));
	EXPECT_STREQ(*FPaths::ProjectDir(), (Directory + "/").c_str());

	Write("grid.r16", "ab");
	const FString Path = FPaths::ProjectDir() / "grid.r16";
	TArray<uint8> Bytes;
	EXPECT_TRUE(FFileHelper::LoadFileToArray(Bytes, *Path));
	EXPECT_EQ(Bytes.Num(), 2);
	EXPECT_STREQ(*FPaths::Combine(FString("a"), "b/", "c.r16"), "a/b/c.r16");
}
