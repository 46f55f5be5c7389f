// The built valley against every rule the river reach's set-up checks, each
// with room to spare.
#include "ReachSetupChecks.h"
#include "ValleyGenRun.h"
#include "ValleyProject.h"
#include "world/RiverCentreline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
// Loaded once, on first use, and shared by the tests below.
const FValleyProject& Valley()
{
    static const FValleyProject Project(BuiltProjectDir());
    return Project;
}

// The same line as Ramp in ReachSetupChecks.cpp, which is private to that file, so the two must be
// changed together.
double Ramp(int Row)
{
    return Row * 2.018333333333326 + 187.9833333333354;
}
}

TEST(ReachSetup, GridFilesHaveExactlyTheirSizes)
{
    // 1009 * 1009 = 1018081 vertices, with two bytes each for heights and three for weights.
    EXPECT_EQ(Valley().HeightFile.size(), 2036162u);
    EXPECT_EQ(Valley().WeightFile.size(), 3054243u);
}

TEST(ReachSetup, AnchorTraceFindsTheAnchorComponent)
{
    EXPECT_EQ(ReachSetupChecks::AnchorFault(Valley()), std::nullopt);
    const int K = Valley().PieceUnder(-800.0, -16000.0);
    // Stops the test before a -1 from PieceUnder is used as an index. The comparisons after it are
    // exact, where AnchorFault allows 1 cm.
    ASSERT_GE(K, 0);
    EXPECT_EQ(Valley().Pieces[static_cast<std::size_t>(K)].X, -9450.0);
    EXPECT_EQ(Valley().Pieces[static_cast<std::size_t>(K)].Y, -18900.0);
}

TEST(ReachSetup, LandscapeHasSixtyFourTilesCoveringTheGrid)
{
    EXPECT_EQ(ReachSetupChecks::TileKeyCount(Valley()), 64);
    // TileKeyCount rounds, so it would accept tiles that are slightly off. The exact positions are
    // compared here as well: 126 quads of 75 cm give the step of 9450.
    std::set<std::pair<double, double>> Places;
    for (const FLandscapePiece& Piece : Valley().Pieces)
    {
        Places.insert({Piece.X, Piece.Y});
    }
    for (int Ty = 0; Ty < 8; ++Ty)
    {
        for (int Tx = 0; Tx < 8; ++Tx)
        {
            EXPECT_EQ(Places.count({Tx * 9450.0 - 37800.0, Ty * 9450.0 - 37800.0}), 1u) << Tx << ", " << Ty;
        }
    }
}

TEST(ReachSetup, ExactlyOneStream)
{
    EXPECT_EQ(ReachSetupChecks::StreamCount(Valley()), 1);
}

TEST(ReachSetup, EveryProbeAgreesWithTheGridWellInsideFourCentimetres)
{
    const ReachSetupChecks::FProbeResult Probes = ReachSetupChecks::CheckProbes(Valley());
    EXPECT_TRUE(Probes.bPassed);
    EXPECT_EQ(Probes.Checked, 154);
    // CheckProbes itself lets a probe differ by up to 4 cm; the valley has to stay within a
    // quarter of that.
    EXPECT_LT(Probes.Largest, 1.0);
}

TEST(ReachSetup, LandscapeIsItsOwnHeightmapCloseToTheGridEverywhere)
{
    // Every vertex within the two quantisations (0.39 and 0.2 cm), and not
    // one value copied from the grid file.
    double Largest = 0.0;
    int Copied = 0;
    // The steps of 7 and 3 both divide 1008, so the outer edges are included: 145 rows by 337
    // columns, 48865 vertices.
    for (int J = 0; J <= 1008; J += 7)
    {
        for (int I = 0; I <= 1008; I += 3)
        {
            const auto Hit = Valley().TraceLandscape(I * 75.0 - 37800.0, J * 75.0 - 37800.0);
            ASSERT_TRUE(Hit.has_value());
            Largest = std::max(Largest, std::fabs(*Hit - Valley().GridHeight(I, J)));
            const FLandscapePiece& Piece = Valley().Pieces[static_cast<std::size_t>(Valley().PieceUnder(I * 75.0 - 37800.0, J * 75.0 - 37800.0))];
            // Column within the piece, 0 to 126. A vertex on a shared edge belongs to two pieces,
            // and PieceUnder returns the first in the list, so C may be 126 as well as 0.
            const int C = I - static_cast<int>(std::lround((Piece.X + 37800.0) / 75.0));
            const int R = J - static_cast<int>(std::lround((Piece.Y + 37800.0) / 75.0));
            // Compares the stored 16-bit numbers, not the heights. The two files use different
            // scales, so equal numbers are chance hits, and the limit below leaves room for a few.
            Copied += Piece.Heights[static_cast<std::size_t>(R * 127 + C)] == Valley().GridValue(I, J) ? 1 : 0;
        }
    }
    EXPECT_LT(Largest, 0.6);
    EXPECT_LT(Copied, 50);
}

TEST(ReachSetup, RiverStartsAboutTwentyFourCentimetresDeepAlongItsLength)
{
    // The bed rises with the row, so the set-up's passes barely touch the
    // traced level (bed + 24 cm); on the ramp the bed lies 24 cm under it.
    const std::vector<double> Profile = ReachSetupChecks::RiverProfile(Valley());
    // An empty profile means a trace missed; the loop below would then index into nothing.
    ASSERT_EQ(Profile.size(), 1009u);
    for (int J = 0; J <= 1008; ++J)
    {
        const int Column = 504 + RiverCentreline[static_cast<std::size_t>(std::min(J, 1007))];
        const double Depth = Profile[static_cast<std::size_t>(J)] - Valley().GridHeight(Column, J);
        // RiverProfile blends towards the ramp over 11 rows on either side of 284 to 296, which
        // gives 273 to 307. There the level follows the ramp as well as the bed, so the allowed
        // depth is wider.
        const bool bNearRamp = J >= 273 && J <= 307;
        EXPECT_GT(Depth, bNearRamp ? 15.0 : 22.5) << "row " << J;
        EXPECT_LT(Depth, bNearRamp ? 38.0 : 25.0) << "row " << J;
        if (J >= 284 && J <= 296)
        {
            EXPECT_NEAR(Valley().GridHeight(Column, J), Ramp(J) - 24.0, 1.0) << "row " << J;
        }
    }
}

TEST(ReachSetup, NativeBedEndRowsAreWetUnderTheRamp)
{
    const auto Ends = ReachSetupChecks::NativeBedEnds(Valley());
    ASSERT_TRUE(Ends.has_value());
    // Depths are in metres, and 0.15 is ten times what a boundary needs.
    EXPECT_GT(Ends->FirstDeepest, 0.15);
    EXPECT_GT(Ends->LastDeepest, 0.15);
}

TEST(ReachSetup, BothEndRowsOfTheWorldBandAreWet)
{
    const auto Ends = ReachSetupChecks::WorldBandEnds(Valley(), ReachSetupChecks::RiverProfile(Valley()));
    EXPECT_GT(Ends.FirstDeepest, 0.15);
    EXPECT_GT(Ends.LastDeepest, 0.15);
}

TEST(ReachSetup, DemoBasinProbesAllLandOnLandscape)
{
    const auto Top = ReachSetupChecks::DemoBasinTop(Valley());
    ASSERT_TRUE(Top.has_value());
    // DemoBasinTop only rejects ground at 20000 cm or higher; this keeps the basin far below that.
    EXPECT_LT(*Top, 1000.0);
}
