/*
 * Runs the generator as a separate process and compares whole output trees byte by byte, then
 * checks its exit codes for unknown arguments.
 */
#include "ValleyGenRun.h"
#include "ValleyProject.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

namespace
{
std::map<std::string, std::vector<std::uint8_t>> FilesUnder(const fs::path& Dir)
{
    std::map<std::string, std::vector<std::uint8_t>> Files;
    for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Dir))
    {
        if (Entry.is_regular_file())
        {
            // Keyed by the path relative to Dir, so trees in different directories compare equal
            // when their contents match.
            Files[fs::relative(Entry.path(), Dir).string()] = ReadBinaryFile(Entry.path());
        }
    }
    return Files;
}
}

TEST(ValleyGenerator, WritesTheSameBytesOnEveryRun)
{
    const FValleyGenRun First("first", {});
    const FValleyGenRun Second("second", {});
    // A failed run must stop the test here, since two failed runs could leave equal trees.
    ASSERT_EQ(First.ExitCode, 0);
    ASSERT_EQ(Second.ExitCode, 0);
    const auto FirstFiles = FilesUnder(First.Dir);
    EXPECT_EQ(FirstFiles.size(), 5u);
    EXPECT_TRUE(FirstFiles == FilesUnder(Second.Dir));
    // The build's own valley is this one, not a stale copy.
    EXPECT_TRUE(FirstFiles == FilesUnder(BuiltProjectDir()));
}

TEST(ValleyGenerator, RefusesWhatItDoesNotKnow)
{
    // The temporary run lives until the end of the statement, so its directory is removed after
    // the comparison. An unknown fault name gives 2, an unknown asset 1.
    EXPECT_EQ(FValleyGenRun("badfault", {"--fault", "no-such-fault"}).ExitCode, 2);
    EXPECT_EQ(FValleyGenRun("badasset", {"--without-asset", "/Game/NoSuchAsset.NoSuchAsset"}).ExitCode, 1);
}
