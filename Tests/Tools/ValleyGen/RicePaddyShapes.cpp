/*
 * Computes where the two paddies beside the river lie and carves them into a copy of the height
 * grid. Columns and rows are grid units of a 1009-wide grid, and heights are in cm. The smoothed
 * river centre places each paddy, PaddyDistance turns a vertex into a scaled distance from that
 * paddy's middle, and Carved derives the new height and its fade from it.
 */
#include "RicePaddyShapes.h"

#include "world/RiverCentreline.h"

#include <algorithm>
#include <cmath>

namespace RicePaddyShapes
{
namespace
{
// Lengths are in rows or columns except FloorCm. Side is -1 for the bank with lower columns and 1
// for the other.
struct FPaddy
{
    double CentreRow, HalfLength, BankOffset, HalfWidth, FloorCm;
    int Side;
};

constexpr FPaddy Paddies[2] = {{267.5, 13.8, 9.7, 5.8, 735.0, -1}, {265.0, 11.7, 10.5, 6.15, 737.0, 1}};

double Smooth(double X, double A, double B)
{
    double T = (X - A) / (B - A);
    // When A equals B and X, the division is 0 / 0; clamp would pass the NaN on, so it becomes 0
    // first.
    T = std::isnan(T) ? 0.0 : std::clamp(T, 0.0, 1.0);
    return T * T * (3.0 - 2.0 * T);
}

double Smoothed(int Row)
{
    auto E = [](int R) { return static_cast<double>(RiverCentreline[static_cast<std::size_t>(R)]); };
    // Weights 1/4, 1/2, 1/4 soften the steps of the whole-number table. Row needs a neighbour on
    // both sides.
    return 504.0 + 0.25 * E(Row - 1) + 0.5 * E(Row) + 0.25 * E(Row + 1);
}

double PaddyCentreColumn(const FPaddy& Paddy, double Row)
{
    const double V = (Row - Paddy.CentreRow) / Paddy.HalfLength;
    return RiverCentreColumn(Row) + Paddy.Side * (Paddy.BankOffset + 0.52 * std::sin(2.5 * V) + 0.88 * V * V);
}
}

double RiverCentreColumn(double Row)
{
    const int B = static_cast<int>(std::floor(Row));
    const double T = Row - B;
    return Smoothed(B) + (Smoothed(B + 1) - Smoothed(B)) * T;
}

double PaddyDistance(int Index, double Column, double Row)
{
    if (Row < 245 || Row > 289 || Column < 476 || Column > 526)
    {
        // Any value from 1.58 up means untouched by the carving, so 10 reads as far away.
        return 10.0;
    }
    const FPaddy& Paddy = Paddies[Index];
    const double V = (Row - Paddy.CentreRow) / Paddy.HalfLength;
    const double U = (Column - PaddyCentreColumn(Paddy, Row)) / Paddy.HalfWidth;
    const double A = (U == 0.0 && V == 0.0) ? 0.0 : std::atan2(V, U);
    // The divisor varies with the angle and makes the outline an uneven oval instead of an
    // ellipse.
    return std::sqrt(U * U + V * V) / (1.0 + 0.09 * std::sin(0.45 * Paddy.Side + 3.0 * A) + 0.064 * std::cos(2.0 * A + 1.1 * Paddy.Side));
}

int PaddyIndexAt(double Column, double Row, double Radius)
{
    for (int K = 0; K < 2; ++K)
    {
        if (PaddyDistance(K, Column, Row) < Radius)
        {
            return K;
        }
    }
    return -1;
}

// The carving covers the whole window its fade reaches, rows 245 to 289 and
// columns 476 to 526.
std::vector<double> Carved(std::vector<double> Heights)
{
    for (int Row = 245; Row <= 289; ++Row)
    {
        for (int Column = 476; Column <= 526; ++Column)
        {
            double& H = Heights[static_cast<std::size_t>(Column) + static_cast<std::size_t>(Row) * 1009];
            for (int K = 0; K < 2; ++K)
            {
                const FPaddy& Paddy = Paddies[K];
                const double F = PaddyDistance(K, Column, Row);
                const double O = (Column - RiverCentreColumn(Row)) * Paddy.Side;
                // Skips vertices beyond the fade, and those less than 3.8 columns from the river's
                // centre on this paddy's side. O is negative across the river.
                if (F >= 1.58 || O < 3.8)
                {
                    continue;
                }
                // Floor up to F = 0.72, bank height of 805 to 819 cm from 1.04. At F = 0.88 the
                // target lies halfway between the two.
                const double Target = Paddy.FloorCm + (812.0 + 7.0 * std::sin(Paddy.Side + 0.71 * Row) - Paddy.FloorCm) * Smooth(F, 0.72, 1.04);
                const double Delta = (Target - H) * (1.0 - Smooth(F, 1.14, 1.58)) * Smooth(O, 3.8, 5.05);
                if (std::fabs(Delta) > 0.035)
                {
                    H += Delta;
                }
                // The first paddy to reach a vertex keeps it, even if its change was too small to
                // apply.
                break;
            }
        }
    }
    return Heights;
}
}
