#include "ValleyShape.h"

#include "ValleyNoise.h"
#include "world/RiverCentreline.h"

#include <algorithm>
#include <cmath>
#include <utility>

using ValleyNoise::Smoothstep;

namespace
{
constexpr int RampFirstRow = 284;
constexpr int RampLastRow = 296;
constexpr double WaterDepth = 24.0;  // the set-up's profile lies this far above the traced bed

double Lerp(double A, double B, double T)
{
    return A + (B - A) * T;
}

int Entry(int Row)
{
    return RiverCentreline[static_cast<std::size_t>(std::clamp(Row, 0, RiverCentrelineRows - 1))];
}

// Smooth curve through (row, value) key points, flat at each key.
template <std::size_t N>
double Through(const std::pair<double, double> (&Keys)[N], double X)
{
    if (X <= Keys[0].first)
    {
        return Keys[0].second;
    }
    for (std::size_t K = 1; K < N; ++K)
    {
        if (X <= Keys[K].first)
        {
            const double T = Smoothstep(X, Keys[K - 1].first, Keys[K].first);
            return Lerp(Keys[K - 1].second, Keys[K].second, T);
        }
    }
    return Keys[N - 1].second;
}

// Weight of the rows where the dam stands in its rock pool.
double DamPool(double J)
{
    return Smoothstep(J, 247.0, 252.0) * (1.0 - Smoothstep(J, 258.0, 263.0));
}

// Weight of the rows where the paddies lie close beside a narrow channel.
double PaddyReach(double J)
{
    return Smoothstep(J, 255.0, 261.0) * (1.0 - Smoothstep(J, 290.0, 302.0));
}

// Weight of the rows whose floodplain must stay gentle for the paddies and the
// native-bed window.
double QuietFloor(double J)
{
    return Smoothstep(J, 215.0, 235.0) * (1.0 - Smoothstep(J, 305.0, 325.0));
}

// A moving average along the rows.
std::vector<double> BoxAverage(const std::vector<double>& Values, int Radius)
{
    const int Count = static_cast<int>(Values.size());
    std::vector<double> Result(Values.size());
    for (int J = 0; J < Count; ++J)
    {
        double Sum = 0.0;
        for (int K = J - Radius; K <= J + Radius; ++K)
        {
            Sum += Values[static_cast<std::size_t>(std::clamp(K, 0, Count - 1))];
        }
        Result[static_cast<std::size_t>(J)] = Sum / static_cast<double>(2 * Radius + 1);
    }
    return Result;
}
}

FValleyShape::FValleyShape()
    : Rows(Vertices)
{
    LayOutCentre();
    LayOutBed();
    LayOutChannel();
    LayOutFloor();
}

double FValleyShape::RampHeight(double Row)
{
    return Row * 2.018333333333326 + 187.9833333333354;
}

// The table steps by whole columns; the module smooths it over three rows, and
// the ground follows a smoother line still, so the banks run without stairs.
// It stays within about half a column of the module's reading.
void FValleyShape::LayOutCentre()
{
    std::vector<double> Centres(Vertices);
    for (int J = 0; J < Vertices; ++J)
    {
        Centres[static_cast<std::size_t>(J)] = 504.0 + 0.25 * Entry(J - 1) + 0.5 * Entry(J) + 0.25 * Entry(J + 1);
    }
    const std::vector<double> Course = BoxAverage(BoxAverage(Centres, 3), 3);
    const std::vector<double> Axis = BoxAverage(BoxAverage(Centres, 120), 120);
    for (int J = 0; J < Vertices; ++J)
    {
        Rows[static_cast<std::size_t>(J)].Centre = Course[static_cast<std::size_t>(J)];
        Rows[static_cast<std::size_t>(J)].Axis = Axis[static_cast<std::size_t>(J)];
    }
}

// The bed rises with the row everywhere, so the profile passes of the set-up
// change nothing; on the ramp rows it lies exactly the water depth under the
// ramp, steepest around the paddies and the dam and gentler beyond.
void FValleyShape::LayOutBed()
{
    for (int J = RampFirstRow; J <= RampLastRow; ++J)
    {
        Rows[static_cast<std::size_t>(J)].Bed = RampHeight(J) - WaterDepth;
    }
    for (int J = RampFirstRow - 1; J >= 0; --J)
    {
        const double Mid = J + 0.5;
        const double Slope = Lerp(0.7, 1.83, Smoothstep(Mid, 150.0, 250.0));
        Rows[static_cast<std::size_t>(J)].Bed = Rows[static_cast<std::size_t>(J + 1)].Bed - Slope;
    }
    for (int J = RampLastRow + 1; J < Vertices; ++J)
    {
        const double Mid = J - 0.5;
        const double Base = 0.62 + 0.4 * ValleyNoise::Value1D(Mid, 70.0, 11U);
        const double Slope = Lerp(2.018333333333326, Base, Smoothstep(Mid, RampLastRow, 380.0));
        Rows[static_cast<std::size_t>(J)].Bed = Rows[static_cast<std::size_t>(J - 1)].Bed + Slope;
    }
}

void FValleyShape::LayOutChannel()
{
    // Height of the bank top above the bed along the valley, cm.
    static const std::pair<double, double> BankHeight[] = {
        {0.0, 150.0}, {120.0, 165.0}, {200.0, 142.0}, {240.0, 126.0}, {255.0, 111.0}, {270.0, 90.0},
        {284.0, 67.0}, {296.0, 52.0}, {312.0, 58.0}, {340.0, 85.0}, {400.0, 112.0}, {520.0, 128.0},
        {650.0, 104.0}, {800.0, 132.0}, {900.0, 118.0}, {1008.0, 136.0}};
    for (int J = 0; J < Vertices; ++J)
    {
        FValleyRow& R = Rows[static_cast<std::size_t>(J)];
        const double Pool = DamPool(J);
        const double Narrow = PaddyReach(J);
        const double Calm = std::max(Pool, Narrow);

        const double Bottom = 2.0 + 0.8 * ValleyNoise::Value1D(J, 55.0, 21U);
        const double Bank = Bottom + 2.8 + 1.2 * ValleyNoise::Value1D(J, 47.0, 22U);
        R.BottomHalfWidth = Lerp(Lerp(Bottom, 1.4, Narrow), 6.0, Pool);
        const double BankTop = Lerp(Lerp(Bank, 3.5, Narrow), 6.9, Pool);

        // Inside a bend the bank runs out gently over a point bar; outside it
        // stays a cut bank.
        const double Offset = R.Centre - R.Axis;
        const double Bar = 3.5 * Smoothstep(std::fabs(Offset), 4.0, 30.0) * (1.0 - Calm);
        R.WestBank = BankTop + (Offset > 0.0 ? Bar : 0.0);
        R.EastBank = BankTop + (Offset < 0.0 ? Bar : 0.0);

        R.BottomRise = Lerp(3.0, 25.0, Pool);
        R.GorgeWall = 48.0 * Pool;
        R.Floodplain = R.Bed + Through(BankHeight, J);
    }
}

// The floor's outer edges follow the valley axis, not the river, so the river
// meanders across its floodplain; they keep at least a set distance from the
// river, more where the paddies and the native-bed window lie.
void FValleyShape::LayOutFloor()
{
    std::vector<double> West(Vertices);
    std::vector<double> East(Vertices);
    for (int J = 0; J < Vertices; ++J)
    {
        const FValleyRow& R = Rows[static_cast<std::size_t>(J)];
        const double HalfWidth = 58.0 + 34.0 * ValleyNoise::Value1D(J, 160.0, 31U);
        const double Least = Lerp(30.0, 46.0, QuietFloor(J));
        West[static_cast<std::size_t>(J)] = std::max(HalfWidth, R.Axis - R.Centre + Least);
        East[static_cast<std::size_t>(J)] = std::max(HalfWidth, R.Centre - R.Axis + Least);
    }
    West = BoxAverage(BoxAverage(West, 15), 15);
    East = BoxAverage(BoxAverage(East, 15), 15);
    for (int J = 0; J < Vertices; ++J)
    {
        FValleyRow& R = Rows[static_cast<std::size_t>(J)];
        R.WestEdge = West[static_cast<std::size_t>(J)];
        R.EastEdge = East[static_cast<std::size_t>(J)];
        R.WestRiser = 150.0 + 170.0 * ValleyNoise::Value1D(J, 110.0, 41U);
        R.EastRiser = 150.0 + 170.0 * ValleyNoise::Value1D(J, 110.0, 42U);
        R.WestTerrace = 18.0 + 55.0 * ValleyNoise::Value1D(J, 130.0, 43U);
        R.EastTerrace = 18.0 + 55.0 * ValleyNoise::Value1D(J, 130.0, 44U);
        R.Relief = Lerp(16.0, 2.0, QuietFloor(J));
        R.Rise = Lerp(1.1, 0.6, QuietFloor(J));
    }
}

// The valley side above the upper terrace: a slope that steepens away from the
// floor, with ridges, spurs and gullies running down it.
double FValleyShape::HillHeight(int I, int J, double Beyond) const
{
    if (Beyond <= 0.0)
    {
        return 0.0;
    }
    const double Steepness = 9.0 + 9.0 * ValleyNoise::Fractal2D(I, J, 260.0, 2, 51U);
    const double Slope = Steepness * Beyond * Beyond / (Beyond + 45.0);
    const double Reach = Smoothstep(Beyond, 0.0, 160.0);
    const double Ridges = 1100.0 * ValleyNoise::Ridged2D(I, J, 210.0, 4, 52U);
    const double Knolls = 700.0 * (ValleyNoise::Fractal2D(I, J, 120.0, 4, 53U) - 0.5);
    return Slope + Reach * (Ridges + Knolls);
}

// The river's own cross-section: a bed that rises a little towards the bank
// foot, then the bank up to the floodplain (and the gorge walls at the dam).
double FValleyShape::ChannelHeight(const FValleyRow& R, double Distance, double Bank)
{
    if (Distance <= R.BottomHalfWidth)
    {
        const double U = Distance / R.BottomHalfWidth;
        return R.Bed + R.BottomRise * U * U;
    }
    const double Foot = R.Bed + R.BottomRise;
    const double Top = R.Floodplain + R.GorgeWall;
    return Foot + (Top - Foot) * Smoothstep(Distance, R.BottomHalfWidth, Bank);
}

// The floodplain beyond the bank top, rising gently away from the river.
double FValleyShape::FloodplainHeight(int I, int J, const FValleyRow& R, double Distance, double Bank)
{
    const double Out = Distance - Bank;
    double Height = R.Floodplain + R.Rise * Out;
    Height += R.GorgeWall * (1.0 - Smoothstep(Distance, Bank + 1.0, Bank + 3.5));
    Height += R.Relief * 2.0 * (ValleyNoise::Fractal2D(I, J, 40.0, 4, 61U) - 0.5) * Smoothstep(Out, 0.0, 4.0);
    // Old channels the river left behind: shallow troughs winding over the
    // floor, filled in towards the quiet rows.
    const double Scar = ValleyNoise::Ridged2D(I + 0.37 * J, J, 150.0, 2, 64U);
    return Height - R.Relief * 1.6 * Scar * Scar * Scar * Smoothstep(Out, 3.0, 12.0);
}

// The terrace step and the valley side above it, laid out from the valley
// axis, with winding edges.
double FValleyShape::TerraceHeight(int I, int J, const FValleyRow& R) const
{
    const bool bWest = I < R.Axis;
    const double FromAxis = std::fabs(I - R.Axis);
    const double Edge = (bWest ? R.WestEdge : R.EastEdge) + 20.0 * (ValleyNoise::Value2D(I, J, 70.0, 62U) - 0.5) +
                        8.0 * (ValleyNoise::Value2D(I, J, 23.0, 65U) - 0.5);
    const double Riser = bWest ? R.WestRiser : R.EastRiser;
    const double RiserWidth = 5.0 + 8.0 * ValleyNoise::Value2D(I, J, 90.0, 66U);
    double Height = Riser * Smoothstep(FromAxis, Edge, Edge + RiserWidth);
    Height += 40.0 * (ValleyNoise::Fractal2D(I, J, 60.0, 3, 63U) - 0.5) * Smoothstep(FromAxis, Edge, Edge + 12.0);
    const double Terrace = bWest ? R.WestTerrace : R.EastTerrace;
    return Height + HillHeight(I, J, FromAxis - (Edge + RiserWidth + Terrace));
}

double FValleyShape::HeightAt(int I, int J) const
{
    const FValleyRow& R = Row(J);
    const double Across = I - R.Centre;
    const double Distance = std::fabs(Across);
    const double Bank = Across < 0.0 ? R.WestBank : R.EastBank;
    if (Distance < Bank)
    {
        return ChannelHeight(R, Distance, Bank);
    }
    const double Height = FloodplainHeight(I, J, R, Distance, Bank) + TerraceHeight(I, J, R);
    return std::clamp(Height, -590.0, 24900.0);
}

std::vector<double> FValleyShape::AllHeights() const
{
    std::vector<double> Heights(static_cast<std::size_t>(Vertices) * Vertices);
    for (int J = 0; J < Vertices; ++J)
    {
        for (int I = 0; I < Vertices; ++I)
        {
            Heights[static_cast<std::size_t>(I) + static_cast<std::size_t>(J) * Vertices] = HeightAt(I, J);
        }
    }
    return Heights;
}
