/*
 * Measures the landscape pieces and the height grid with the traces and formulas of the river
 * set-up, and hands back numbers or a fault text for the tests to judge. The functions keep no
 * state and take a loaded FValleyProject. Most of them trace the landscape, while WorldBandEnds
 * reads the grid directly and needs the full 1009-row result of RiverProfile. Heights are in
 * centimetres, but the depths in FWetEnds are in metres.
 */
#include "ReachSetupChecks.h"

#include "world/RiverCentreline.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <utility>

namespace ReachSetupChecks
{
namespace
{
// Water level of the ramp in cm at a grid row, rising about 2.02 cm per row: row 284 gives about
// 761.19 and row 296 about 785.41.
double Ramp(int Row)
{
    return Row * 2.018333333333326 + 187.9833333333354;
}

// Offset of the river's centre from column 504, in columns. The callers keep Row between 0 and
// 1007.
int Entry(int Row)
{
    return RiverCentreline[static_cast<std::size_t>(Row)];
}

std::string Lower(std::string Text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return Text;
}
}

// The checks run in order and only the first failure is reported. The piece must be found before
// its position can be read.
std::optional<std::string> AnchorFault(const FValleyProject& Project)
{
    const int K = Project.PieceUnder(-800.0, -16000.0);
    if (K < 0)
    {
        return std::string("the anchor trace misses");
    }
    const FLandscapePiece& Piece = Project.Pieces[static_cast<std::size_t>(K)];
    if (std::fabs(Piece.X - -9450.0) > 1.0 || std::fabs(Piece.Y - -18900.0) > 1.0)
    {
        return "the anchor component stands at " + std::to_string(Piece.X) + ", " + std::to_string(Piece.Y);
    }
    if (Project.ComponentSizeQuads != 126)
    {
        return std::string("the anchor component is not 126 quads");
    }
    if (std::fabs(Project.ScaleX - 75.0) > 0.01)
    {
        return std::string("the anchor component's X scale is not 75");
    }
    return std::nullopt;
}

int TileKeyCount(const FValleyProject& Project)
{
    std::set<std::pair<long, long>> Keys;
    for (const FLandscapePiece& Piece : Project.Pieces)
    {
        // Rounding gives pieces less than half a tile apart the same key, so a duplicate is
        // counted once. A piece at X = -9450 gets 28350 / 9450 = 3.
        Keys.insert({std::lround((Piece.X + 37800.0) / 9450.0), std::lround((Piece.Y + 37800.0) / 9450.0)});
    }
    return static_cast<int>(Keys.size());
}

int StreamCount(const FValleyProject& Project)
{
    int Count = 0;
    for (const nlohmann::json& Actor : Project.ActorsOfClass("AStaticMeshActor"))
    {
        const std::string Mesh = Actor.at("staticMeshComponent").at("StaticMesh").get<std::string>();
        // Without a dot, rfind returns npos and adding 1 wraps to 0, so the whole path is taken as
        // the name.
        const std::string Name = Mesh.substr(Mesh.rfind('.') + 1);
        Count += Project.HasAsset(Mesh) && Lower(Name) == "sm_focalstream" ? 1 : 0;
    }
    return Count;
}

FProbeResult CheckProbes(const FValleyProject& Project)
{
    FProbeResult Result;
    // 14 rows (35 to 958 in steps of 71) by 11 columns (33 to 923 in steps of 89) make the 154
    // probes.
    for (int J = 35; J <= 958; J += 71)
    {
        for (int I = 33; I <= 923; I += 89)
        {
            const std::optional<double> Hit = Project.TraceLandscape(I * 75.0 - 37800.0, J * 75.0 - 37800.0);
            if (!Hit)
            {
                return Result;
            }
            const double Difference = std::fabs(*Hit - Project.GridHeight(I, J));
            // The test for a negative column records the first probe even when its difference is
            // exactly 0.
            if (Difference > Result.Largest || Result.LargestColumn < 0)
            {
                Result.Largest = Difference;
                Result.LargestColumn = I;
                Result.LargestRow = J;
            }
            // A probe that is too far off is already recorded as the largest but is not counted in
            // Checked.
            if (Difference > 4.0)
            {
                return Result;
            }
            ++Result.Checked;
        }
    }
    Result.bPassed = true;
    return Result;
}

std::vector<double> RiverProfile(const FValleyProject& Project)
{
    std::vector<double> Profile(1009);
    for (int J = 0; J <= 1008; ++J)
    {
        // Row 1008 reuses the centreline entry of row 1007. The offset needs no 504 added, since
        // column 504 lies at world X 0.
        const double X = Entry(std::min(J, 1007)) * 75.0;
        // The first and last rows are traced 0.05 cm inside the landscape's edge instead of on it.
        const double Y = std::clamp(J * 75.0 - 37800.0, -37799.95, 37799.95);
        const std::optional<double> Hit = Project.TraceLandscape(X, Y);
        if (!Hit)
        {
            return {};
        }
        Profile[static_cast<std::size_t>(J)] = *Hit + 24.0;
    }
    for (int J = 0; J <= 1008; ++J)
    {
        // G is the nearest row of the ramp, 284 to 296, and D the distance to it. On the ramp D is
        // 0 and the level becomes Ramp(G); outside, the traced level returns linearly over 12
        // rows. Row 278 has D = 6 and lands halfway between its traced level and Ramp(284).
        const int G = std::clamp(J, 284, 296);
        const int D = std::abs(J - G);
        if (D < 12)
        {
            double& P = Profile[static_cast<std::size_t>(J)];
            P = (P - Ramp(G)) * D * 0.08333333333333333 + Ramp(G);
        }
    }
    // Walks away from the ramp so that each row is compared with a neighbour already corrected. If
    // row 284 is 761.19 and row 283 is 762, row 283 drops to 761.14. Together with the next loop
    // this makes the profile rise with every row.
    for (int J = 283; J >= 0; --J)
    {
        Profile[static_cast<std::size_t>(J)] = std::min(Profile[static_cast<std::size_t>(J)], Profile[static_cast<std::size_t>(J + 1)] - 0.05);
    }
    for (int J = 297; J <= 1008; ++J)
    {
        Profile[static_cast<std::size_t>(J)] = std::max(Profile[static_cast<std::size_t>(J)], Profile[static_cast<std::size_t>(J - 1)] + 0.05);
    }
    return Profile;
}

std::optional<FWetEnds> NativeBedEnds(const FValleyProject& Project)
{
    std::vector<double> Window(127 * 127);
    for (int I = 0; I < 127; ++I)
    {
        for (int M = 0; M < 127; ++M)
        {
            // The window starts at grid column 378 and row 252 and covers the 127 x 127 vertices
            // of the anchor component.
            const std::optional<double> Hit = Project.TraceLandscape(M * 75.0 - 9450.0, I * 75.0 - 18900.0);
            if (!Hit)
            {
                return std::nullopt;
            }
            Window[static_cast<std::size_t>(I * 127 + M)] = *Hit;
        }
    }
    auto H = [&](int M, int I) { return Window[static_cast<std::size_t>(I * 127 + M)]; };
    FWetEnds Ends;
    for (int K : {0, 11})
    {
        // The ramp level in metres at the middle of a cell. Window row 32 is grid row 284, so K =
        // 0 is the ramp at row 284.5 and K = 11 at row 295.5.
        const double Level = 7.621991666666667 + K * 0.02018333333333326;
        for (int L = 0; L < 20; ++L)
        {
            // Averages the cell's four corners and turns cm into m: 0.25 * 0.01 = 0.0025.
            const double Bed = 0.0025 * (H(106 + L, 32 + K) + H(107 + L, 32 + K) + H(106 + L, 33 + K) + H(107 + L, 33 + K));
            double& Deepest = K == 0 ? Ends.FirstDeepest : Ends.LastDeepest;
            Deepest = std::max(Deepest, Level - Bed);
        }
    }
    return Ends;
}

FWetEnds WorldBandEnds(const FValleyProject& Project, const std::vector<double>& Profile)
{
    FWetEnds Ends;
    for (int Y : {0, 1007})
    {
        // Averages the two rows that bound the cell and turns cm into m. For Y = 1007 this reads
        // profile row 1008.
        const double Level = (Profile[static_cast<std::size_t>(Y)] + Profile[static_cast<std::size_t>(Y + 1)]) * 0.005;
        for (int X = 0; X < 1008; ++X)
        {
            // Only the 19 cells within 9 columns of the river's centre count, so low ground
            // elsewhere in the row cannot pass for river.
            if (std::abs(X - (504 + Entry(Y))) >= 10)
            {
                continue;
            }
            const double Bed = 0.0025 * (Project.GridHeight(X + 1, Y) + Project.GridHeight(X, Y) +
                                         Project.GridHeight(X + 1, Y + 1) + Project.GridHeight(X, Y + 1));
            double& Deepest = Y == 0 ? Ends.FirstDeepest : Ends.LastDeepest;
            // A dry cell counts as 0 here, whereas NativeBedEnds lets the depth go negative.
            Deepest = std::max(Deepest, std::max(Level - Bed, 0.0));
        }
    }
    return Ends;
}

std::optional<double> DemoBasinTop(const FValleyProject& Project)
{
    double Top = -1e9;
    for (int I = 0; I <= 9; ++I)
    {
        for (int J = 0; J <= 15; ++J)
        {
            // The probes span X 200 to 1700 and Y -16400 to -15500, 100 cm apart.
            const std::optional<double> Hit = Project.TraceLandscape(200.0 + 100.0 * J, -16400.0 + 100.0 * I);
            if (!Hit || *Hit >= 20000.0)
            {
                return std::nullopt;
            }
            Top = std::max(Top, *Hit);
        }
    }
    return Top;
}
}
