/*
 * Scatters props over the valley by walking a coarse grid of squares and trying one spot in each.
 * A spot is first tested against the areas to keep clear, then the river distance, the rock weight
 * and two hashed draws decide whether a prop lies there and which mesh it gets. Its height comes
 * from the stored grid values. Nothing depends on earlier squares, so the result follows from the
 * inputs alone.
 */
#include "DepositProps.h"

#include "GridFiles.h"
#include "ValleyNoise.h"
#include "ValleyShape.h"

#include <cmath>

namespace
{
constexpr int N = FValleyShape::Vertices;
// Side of a placement square in quads; 1008 / 9 gives 112 squares each way.
constexpr int Spacing = 9;

// Rounds to a whole number of 1 / Per, so the level file shows short numbers.
double Round(double Value, double Per)
{
    return std::floor(Value * Per + 0.5) / Per;
}

// Interpolates within one of the two triangles of a quad, split along the diagonal from (I, J) to
// (I + 1, J + 1). The three factors add up to 1: Fx = 0.5 and Fy = 0.25 give 0.5, 0.25 and 0.25. U
// and V must lie below N - 1, as the next column and row are read.
double GroundAt(const std::vector<std::uint16_t>& Grid, double U, double V)
{
    const int I = static_cast<int>(std::floor(U));
    const int J = static_cast<int>(std::floor(V));
    const double Fx = U - I;
    const double Fy = V - J;
    auto H = [&](int X, int Y) { return GridFiles::DecodeHeight(Grid[static_cast<std::size_t>(X) + static_cast<std::size_t>(Y) * N]); };
    if (Fx >= Fy)
    {
        return (1.0 - Fx) * H(I, J) + (Fx - Fy) * H(I + 1, J) + Fy * H(I + 1, J + 1);
    }
    return (1.0 - Fy) * H(I, J) + (Fy - Fx) * H(I, J + 1) + Fx * H(I + 1, J + 1);
}

// Places where nothing may lie: the paddies and their rims, the dam site, the
// demo basin, and the grid's outermost strip.
bool IsKeptClear(const FValleyShape& Shape, double U, double V)
{
    const double Across = U - Shape.Row(static_cast<int>(V)).Centre;
    // The strip within 3 columns of the river's centre stays open here, so stones can still lie in
    // the channel beside the paddies.
    if (V >= 243.0 && V <= 293.0 && std::fabs(Across) >= 3.0 && std::fabs(Across) <= 24.0)
    {
        return true;
    }
    if (V >= 246.0 && V <= 264.0 && std::fabs(Across) <= 12.0)
    {
        return true;
    }
    // Grid units to world centimetres: quads are 75 cm wide and vertex 504 lies at 0.
    const double X = U * 75.0 - 37800.0;
    const double Y = V * 75.0 - 37800.0;
    if (X >= 100.0 && X <= 1800.0 && Y >= -16500.0 && Y <= -15400.0)
    {
        return true;
    }
    // This margin also keeps the neighbouring vertices read by Choose and GroundAt inside the
    // grid.
    return U < 4.0 || V < 4.0 || U > N - 5.0 || V > N - 5.0;
}

struct FChoice
{
    const char* Mesh = nullptr;
    double Sink = 0.0;
    double MinScale = 1.0;
    double MaxScale = 1.0;
};

// Roll decides whether anything lies here and Pick chooses between two meshes. The rules run in
// order and the first that fits wins; an empty choice has a null Mesh.
FChoice Choose(const FValleyShape& Shape, const std::vector<std::uint8_t>& Weights, double U, double V, double Roll, double Pick)
{
    const FValleyRow& Row = Shape.Row(static_cast<int>(V));
    const double Across = U - Row.Centre;
    const double Distance = std::fabs(Across);
    const std::size_t K = static_cast<std::size_t>(std::floor(U + 0.5)) + static_cast<std::size_t>(std::floor(V + 0.5)) * N;
    const double Rock = Weights[K * 3 + 1] / 255.0;
    // Near the water this branch returns either way, so a failed roll leaves the spot bare instead
    // of trying the rock rule.
    if (Distance < (Across < 0.0 ? Row.WestBank : Row.EastBank) + 4.0)
    {
        if (Roll < 0.45)
        {
            return Pick < 0.22 ? FChoice{DepositMeshes::Driftwood, 4.0, 0.7, 1.15} : FChoice{DepositMeshes::Stones, 3.0, 0.7, 1.35};
        }
        return {};
    }
    if (Rock > 0.45 && Roll < 0.3)
    {
        return {DepositMeshes::Boulder, 12.0, 0.6, 1.7};
    }
    if (Distance < 30.0 && Roll < 0.05)
    {
        return Pick < 0.5 ? FChoice{DepositMeshes::Driftwood, 4.0, 0.7, 1.1} : FChoice{DepositMeshes::Stones, 3.0, 0.8, 1.3};
    }
    // Rocky spots with so low a roll have already returned above, so this rule adds boulders on
    // the less rocky ground.
    if (Distance > 60.0 && Roll < 0.022)
    {
        return {DepositMeshes::Boulder, 12.0, 0.6, 1.5};
    }
    return {};
}
}

std::vector<FDepositProp> PlaceDepositProps(const FValleyShape& Shape, const std::vector<std::uint16_t>& GridHeights,
                                            const std::vector<std::uint8_t>& Weights)
{
    std::vector<FDepositProp> Props;
    for (int Cy = 0; Cy * Spacing < N - 1; ++Cy)
    {
        for (int Cx = 0; Cx * Spacing < N - 1; ++Cx)
        {
            // Every draw uses its own last argument, so position, choice, turn and scale do not
            // repeat one another's value.
            const double U = Cx * Spacing + Spacing * ValleyNoise::Hash01(Cx, Cy, 801U);
            const double V = Cy * Spacing + Spacing * ValleyNoise::Hash01(Cx, Cy, 802U);
            if (IsKeptClear(Shape, U, V))
            {
                continue;
            }
            const FChoice Choice = Choose(Shape, Weights, U, V, ValleyNoise::Hash01(Cx, Cy, 803U), ValleyNoise::Hash01(Cx, Cy, 804U));
            if (!Choice.Mesh)
            {
                continue;
            }
            FDepositProp Prop;
            Prop.Mesh = Choice.Mesh;
            Prop.Location[0] = Round(U * 75.0 - 37800.0, 100.0);
            Prop.Location[1] = Round(V * 75.0 - 37800.0, 100.0);
            // Sampled at the rounded location rather than at U and V, so that the height belongs
            // to the position stored.
            const double Ground = GroundAt(GridHeights, (Prop.Location[0] + 37800.0) / 75.0, (Prop.Location[1] + 37800.0) / 75.0);
            Prop.Location[2] = Round(Ground - Choice.Sink, 100.0);
            // Compares pointers, which works because Choose returns the DepositMeshes constant
            // itself. Boulders alone are tilted, by up to 8 degrees either way: a draw of 0.75
            // gives 16 * 0.75 - 8 = 4.
            const bool bBoulder = Choice.Mesh == DepositMeshes::Boulder;
            Prop.Rotation[0] = bBoulder ? Round(16.0 * ValleyNoise::Hash01(Cx, Cy, 805U) - 8.0, 10.0) : 0.0;
            Prop.Rotation[1] = Round(360.0 * ValleyNoise::Hash01(Cx, Cy, 806U), 10.0);
            Prop.Rotation[2] = bBoulder ? Round(16.0 * ValleyNoise::Hash01(Cx, Cy, 807U) - 8.0, 10.0) : 0.0;
            Prop.Scale = Round(Choice.MinScale + (Choice.MaxScale - Choice.MinScale) * ValleyNoise::Hash01(Cx, Cy, 808U), 100.0);
            Props.push_back(Prop);
        }
    }
    return Props;
}
