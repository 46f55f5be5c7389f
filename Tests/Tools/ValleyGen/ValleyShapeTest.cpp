// The valley as a place to play: the dam site, the paddy ground, the ridges,
// the river's course and what the weights say about the ground.
#include "RicePaddyShapes.h"
#include "ValleyGenRun.h"
#include "ValleyProject.h"
#include "world/RiverCentreline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>

namespace
{
// Vertices per side of the height grid: 8 tiles of 126 quads give 1008 cells and 1009 vertices, so
// cell indices stop at 1007.
constexpr int N = 1009;

// Reads the built project on the first call and hands the same object to the later ones, so the
// tests share one copy and must treat it as read-only.
const FValleyProject& Valley()
{
    static const FValleyProject Project(BuiltProjectDir());
    return Project;
}

// Copies the heights into a flat array with vertex (I, J) at I + J * N, the layout At expects and
// the one handed to the paddy carving.
std::vector<double> GridHeights()
{
    std::vector<double> Heights(static_cast<std::size_t>(N) * N);
    for (int J = 0; J < N; ++J)
    {
        for (int I = 0; I < N; ++I)
        {
            Heights[static_cast<std::size_t>(I + J * N)] = Valley().GridHeight(I, J);
        }
    }
    return Heights;
}

double At(const std::vector<double>& Heights, int I, int J)
{
    return Heights[static_cast<std::size_t>(I + J * N)];
}

// Bed height of a cell as the mean of its four corner vertices. It reads column X + 1 and row Y +
// 1, so X and Y may be at most 1007.
double CellBed(const std::vector<double>& Heights, int X, int Y)
{
    return 0.25 * (At(Heights, X, Y) + At(Heights, X + 1, Y) + At(Heights, X, Y + 1) + At(Heights, X + 1, Y + 1));
}

// Steepness as rise over run, from the neighbours on either side: two quads of 75 cm make the 150
// cm. A rise of 18 cm between them gives 0.12. Clamping the indices keeps the outermost vertices
// from reading past the grid.
double SlopeAt(const std::vector<double>& Heights, int I, int J)
{
    const double Gx = (At(Heights, std::min(I + 1, N - 1), J) - At(Heights, std::max(I - 1, 0), J)) / 150.0;
    const double Gy = (At(Heights, I, std::min(J + 1, N - 1)) - At(Heights, I, std::max(J - 1, 0))) / 150.0;
    return std::sqrt(Gx * Gx + Gy * Gy);
}

// Cells that water standing at Level (cm) behind the closed demo dam reaches
// from the pool above it, never passing the dam's twelve faces.
std::set<std::pair<int, int>> ReservoirCells(const std::vector<double>& Heights, double Level)
{
    // A breadth-first fill. The seed lies one row above the dam's upstream side and counts as wet
    // without a test of its own bed.
    std::set<std::pair<int, int>> Reached = {{503, 256}};
    std::deque<std::pair<int, int>> Open = {{503, 256}};
    while (!Open.empty())
    {
        const auto [X, Y] = Open.front();
        Open.pop_front();
        const std::pair<int, int> Next[4] = {{X - 1, Y}, {X + 1, Y}, {X, Y - 1}, {X, Y + 1}};
        for (const auto& [Nx, Ny] : Next)
        {
            // The closed faces lie between rows 254 and 255 in columns 497 to 508. Taking the min
            // and max of the two rows blocks a step in either direction, and Nx == X limits the
            // test to steps across rows.
            const bool bDamFace = std::min(Y, Ny) == 254 && std::max(Y, Ny) == 255 && X >= 497 && X <= 508 && Nx == X;
            // The order matters: the bounds come before CellBed, which would otherwise read
            // outside the grid, and the insert comes last so that a blocked cell is never recorded
            // as reached. A bed exactly at Level blocks the water.
            if (Nx < 0 || Ny < 0 || Nx > 1007 || Ny > 1007 || bDamFace || CellBed(Heights, Nx, Ny) >= Level ||
                !Reached.insert({Nx, Ny}).second)
            {
                continue;
            }
            Open.push_back({Nx, Ny});
        }
    }
    return Reached;
}

// A weight byte as a share from 0 to 1. Channel 0 is grass, 1 is rock and 2 is silt.
double Byte(const std::uint8_t* Weights, int Channel)
{
    return Weights[Channel] / 255.0;
}
}

TEST(DemoValley, DamSiteIsALowBedBetweenHighBanks)
{
    // Twelve cells have thirteen vertices along their edge, hence 509 where the last dam cell is
    // 508.
    for (int I = 497; I <= 509; ++I)
    {
        EXPECT_GE(Valley().GridHeight(I, 255), 680.0) << I;
        EXPECT_LE(Valley().GridHeight(I, 255), 712.0) << I;
    }
    for (int I : {490, 492, 494, 496, 510, 512, 514, 516})
    {
        EXPECT_GT(Valley().GridHeight(I, 255), 770.0) << I;
    }
}

TEST(DemoValley, ClosedDamHoldsTheRiverWithAndWithoutPaddies)
{
    // Water held above the crest by 5 cm still reaches neither the river below
    // the dam nor the paddy floors.
    const std::vector<double> Plain = GridHeights();
    // The same fill runs on the untouched ground and on the carved one, since carving could open a
    // way round the dam.
    for (const std::vector<double>& Heights : {Plain, RicePaddyShapes::Carved(Plain)})
    {
        const auto Reservoir = ReservoirCells(Heights, 760.0);
        // Without this a fill stuck at its seed would pass the checks below while proving nothing.
        EXPECT_GT(Reservoir.size(), 100u);
        for (const auto& [X, Y] : Reservoir)
        {
            ASSERT_GE(Y, 255) << X << ", " << Y;
            // Adding 0.5 tests the middle of the cell rather than its corner vertex.
            ASSERT_EQ(RicePaddyShapes::PaddyIndexAt(X + 0.5, Y + 0.5, 1.0), -1) << X << ", " << Y;
        }
    }
}

TEST(DemoValley, PaddyGroundBesideTheRiverIsGentle)
{
    // Where the carving reaches, the untouched ground beside the river lies
    // near the paddies' rim height and has no steps of its own. Up to row 261
    // the river runs wider, through the dam's rock pool.
    const std::vector<double> Heights = GridHeights();
    for (int J = 245; J <= 289; ++J)
    {
        const double Centre = RicePaddyShapes::RiverCentreColumn(J);
        const double Beside = J <= 261 ? 11.0 : 3.8;
        for (int I = 476; I <= 526; ++I)
        {
            const double Across = std::fabs(I - Centre);
            if (Across < Beside)
            {
                continue;
            }
            EXPECT_GT(At(Heights, I, J), 780.0) << I << ", " << J;
            EXPECT_LT(At(Heights, I, J), 835.0) << I << ", " << J;
            // The slope at a vertex uses its neighbours one column away, so this check starts two
            // columns further out, where the channel's own bank no longer enters the difference.
            if (Across > Beside + 2.0)
            {
                EXPECT_LT(SlopeAt(Heights, I, J), 0.12) << I << ", " << J;
            }
        }
    }
}

TEST(DemoValley, RidgesRiseAboveTheShadowCastersHeightOnSeveralTiles)
{
    // A tile has a ridge caster where three corners of a triangle on its
    // every-third-vertex grid stand above 808 cm.
    int Tiles = 0;
    for (int Ty = 0; Ty < 8; ++Ty)
    {
        for (int Tx = 0; Tx < 8; ++Tx)
        {
            bool bRidge = false;
            // Corners sit on every third vertex, and 3 * 42 = 126 reaches the far edge of the
            // tile. The search ends at the first triangle found, as one is enough.
            for (int B = 1; B <= 42 && !bRidge; ++B)
            {
                for (int A = 1; A <= 42 && !bRidge; ++A)
                {
                    auto High = [&](int Da, int Db) {
                        return Valley().GridHeight(126 * Tx + 3 * (A - Da), 126 * Ty + 3 * (B - Db)) - 8.0 > 800.0;
                    };
                    // (0, 0) and (1, 1) are the ends of the diagonal that both triangles of a
                    // square share, so either remaining corner completes one.
                    bRidge = High(0, 0) && High(1, 1) && (High(0, 1) || High(1, 0));
                }
            }
            Tiles += bRidge ? 1 : 0;
        }
    }
    EXPECT_GE(Tiles, 8);
}

TEST(DemoValley, RiverRunsAlongTheCentrelineAndFallsTowardRowZero)
{
    // Low enough that the first row passes the comparison with its predecessor.
    double Previous = -1e9;
    for (int J = 0; J < 1008; ++J)
    {
        const int Centre = 504 + RiverCentreline[static_cast<std::size_t>(J)];
        int Lowest = Centre;
        for (int I = Centre - 12; I <= Centre + 12; ++I)
        {
            // The search starts from the centre and moves on a strictly lower height, so a flat
            // bed level with the centre still counts as centred.
            Lowest = Valley().GridHeight(I, J) < Valley().GridHeight(Lowest, J) ? I : Lowest;
        }
        EXPECT_LE(std::abs(Lowest - Centre), 1) << "row " << J;
        // The bed should rise with the row number. The 1 cm of slack covers rounding in the stored
        // heights, whose step is about 0.39 cm.
        EXPECT_GT(Valley().GridHeight(Centre, J), Previous - 1.0) << "row " << J;
        Previous = Valley().GridHeight(Centre, J);
    }
}

TEST(DemoValley, WeightsDescribeTheGround)
{
    const std::vector<double> Heights = GridHeights();
    double GrassOnFlats = 0.0;
    int Flats = 0;
    for (int J = 0; J < N; ++J)
    {
        // The centreline is read up to entry 1007, so the last vertex row, 1008, uses the entry of
        // the row before it.
        const int Centre = 504 + RiverCentreline[static_cast<std::size_t>(std::min(J, 1007))];
        for (int I = 0; I < N; ++I)
        {
            const std::uint8_t* W = Valley().WeightsAt(I, J);
            ASSERT_EQ(W[0] + W[1] + W[2], 255) << I << ", " << J;
            const double Slope = SlopeAt(Heights, I, J);
            if (I == Centre)
            {
                EXPECT_GE(Byte(W, 2), 0.4) << "silt in the river bed, row " << J;
                EXPECT_LE(Byte(W, 0), 0.1) << "grass in the river bed, row " << J;
            }
            if (Slope > 1.2)
            {
                EXPECT_GE(Byte(W, 1), 0.8) << "rock on a steep slope at " << I << ", " << J;
            }
            // Flats lie more than 40 columns from the river, are nearly level and stand less than
            // 400 cm above the bed in the same row.
            if (std::abs(I - Centre) > 40 && Slope < 0.08 && At(Heights, I, J) < At(Heights, Centre, J) + 400.0)
            {
                GrassOnFlats += Byte(W, 0);
                ++Flats;
            }
        }
    }
    // Guards the division below and makes sure the average rests on a broad sample.
    ASSERT_GT(Flats, 10000);
    EXPECT_GT(GrassOnFlats / Flats, 0.75);
}
