// Each of the generator's faults makes the valley break exactly the rule it is
// meant to break.
#include "ReachSetupChecks.h"
#include "ValleyGenRun.h"
#include "ValleyProject.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Name labels both the generator run and the test. Arguments needs at least two entries, since the
// test reads the second one to decide which rules must still hold.
struct FFaultCase
{
    const char* Name;
    std::vector<std::string> Arguments;
    std::function<void(const FValleyProject&)> Check;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const FFaultCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

const std::vector<FFaultCase>& FaultCases()
{
    using namespace ReachSetupChecks;
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<FFaultCase> Cases = {
        {"ProbeOffByExactlyFour", {"--fault", "probe-off-4.0"}, [](const FValleyProject& P) {
             const FProbeResult Probes = CheckProbes(P);
             EXPECT_TRUE(Probes.bPassed);
             // Compared exactly, because an offset of 4.0 is still allowed: together with the next
             // case this pins the limit as inclusive.
             EXPECT_EQ(Probes.Largest, 4.0);
             EXPECT_EQ(Probes.LargestColumn, 33);
             EXPECT_EQ(Probes.LargestRow, 35);
             // Grid column 33 lies at 33 * 75 - 37800 = -35325 and row 35 at -35175; the traced
             // surface there is 4 lower than the grid.
             EXPECT_EQ(P.GridHeight(33, 35) - *P.TraceLandscape(33 * 75.0 - 37800.0, 35 * 75.0 - 37800.0), 4.0);
         }},
        {"ProbeOffByFourPointZeroOne", {"--fault", "probe-off-4.01"}, [](const FValleyProject& P) {
             const FProbeResult Probes = CheckProbes(P);
             EXPECT_FALSE(Probes.bPassed);
             // A failed check reports no probes as checked, yet still gives the largest offset.
             EXPECT_EQ(Probes.Checked, 0);
             EXPECT_NEAR(Probes.Largest, 4.01, 1e-9);
         }},
        {"AnchorMoved", {"--fault", "anchor-moved"}, [](const FValleyProject& P) {
             EXPECT_TRUE(AnchorFault(P).has_value());
             // The count is unchanged, so the fault is an anchor out of place and not a tile lost
             // or added.
             EXPECT_EQ(TileKeyCount(P), 64);
         }},
        {"SixtyFifthComponent", {"--fault", "extra-component"}, [](const FValleyProject& P) {
             EXPECT_EQ(AnchorFault(P), std::nullopt);
             EXPECT_EQ(TileKeyCount(P), 65);
         }},
        {"SecondStream", {"--fault", "second-stream"}, [](const FValleyProject& P) { EXPECT_EQ(StreamCount(P), 2); }},
        {"SecondStreamInOtherLetterCase", {"--fault", "second-stream-case"},
         [](const FValleyProject& P) {
             // The path differs from the usual one in letter case, and must still count as a
             // second stream.
             EXPECT_EQ(StreamCount(P), 2);
             EXPECT_TRUE(P.HasAsset("/Game/Terrain/StreamR2/SM_FOCALSTREAM.SM_FOCALSTREAM"));
         }},
        {"HeightGridMissing", {"--fault", "grid-missing"}, [](const FValleyProject& P) {
             EXPECT_FALSE(P.bHasHeightFile);
             EXPECT_TRUE(P.bHasWeightFile);
         }},
        {"HeightGridOneByteShort", {"--fault", "grid-short"}, [](const FValleyProject& P) { EXPECT_EQ(P.HeightFile.size(), 2036161u); }},
        {"HeightGridOneByteLong", {"--fault", "grid-long"}, [](const FValleyProject& P) { EXPECT_EQ(P.HeightFile.size(), 2036163u); }},
        {"WeightGridMissing", {"--fault", "weights-missing"}, [](const FValleyProject& P) {
             EXPECT_FALSE(P.bHasWeightFile);
             EXPECT_EQ(P.HeightFile.size(), 2036162u);
         }},
        {"WeightGridOneByteShort", {"--fault", "weights-short"}, [](const FValleyProject& P) { EXPECT_EQ(P.WeightFile.size(), 3054242u); }},
        {"CubeMissing", {"--without-asset", "/Engine/BasicShapes/Cube.Cube"}, [](const FValleyProject& P) {
             EXPECT_FALSE(P.HasAsset("/Engine/BasicShapes/Cube.Cube"));
             EXPECT_TRUE(P.HasAsset("/Game/Terrain/Materials/M_DepositStone.M_DepositStone"));
             // A missing asset must leave the other assets and the single stream in place.
             EXPECT_EQ(StreamCount(P), 1);
         }},
        {"EditedTerrainMaterialMissing", {"--without-asset", "/Game/Terrain/Materials/M_TerrainBasinEdited.M_TerrainBasinEdited"},
         [](const FValleyProject& P) {
             EXPECT_FALSE(P.HasAsset("/Game/Terrain/Materials/M_TerrainBasinEdited.M_TerrainBasinEdited"));
             EXPECT_TRUE(P.HasAsset("/Engine/BasicShapes/Cube.Cube"));
         }},
    };
    return Cases;
}

class FaultSwitch : public testing::TestWithParam<FFaultCase>
{
};
}

TEST_P(FaultSwitch, BreaksItsRuleAndNoOther)
{
    const FFaultCase& Case = GetParam();
    const FValleyGenRun Run(Case.Name, Case.Arguments);
    // The generator is expected to succeed even with a fault; the damage lies in what it writes.
    ASSERT_EQ(Run.ExitCode, 0);
    const FValleyProject Project(Run.Dir);
    Case.Check(Project);

    // Either a fault's name or, after --without-asset, an asset path. A path matches none of the
    // names below, so those cases must keep every rule.
    const std::string& Fault = Case.Arguments[1];
    if (Fault != "anchor-moved")
    {
        EXPECT_EQ(ReachSetupChecks::AnchorFault(Project), std::nullopt);
    }
    // Finding the text at position 0 is a prefix test, covering both probe faults. The probes are
    // checked only against a height file of the full 2036162 bytes, which leaves out the missing,
    // short and long grids.
    if (Fault.rfind("probe-off", 0) != 0 && Project.HeightFile.size() == 2036162u)
    {
        EXPECT_TRUE(ReachSetupChecks::CheckProbes(Project).bPassed);
    }
    // The prefix also covers second-stream-case; both of those have two streams on purpose.
    if (Fault.rfind("second-stream", 0) != 0)
    {
        EXPECT_EQ(ReachSetupChecks::StreamCount(Project), 1);
    }
    const auto Ends = ReachSetupChecks::NativeBedEnds(Project);
    // Stops here when there are no ends, as the lines below read through the optional.
    ASSERT_TRUE(Ends.has_value());
    EXPECT_GT(Ends->FirstDeepest, 0.0);
    EXPECT_GT(Ends->LastDeepest, 0.0);
}

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ValleyGenerator, FaultSwitch, testing::ValuesIn(FaultCases()),
                         [](const testing::TestParamInfo<FFaultCase>& Info) { return std::string(Info.param.Name); });
