/*
 * Supplies repeatable noise computed purely from coordinates and a seed, with no stored tables or
 * state. Hash01 gives each lattice point a fixed value, Value1D and Value2D blend between
 * neighbouring points, and Fractal2D and Ridged2D build on those. Changing any constant here
 * changes all terrain derived from it.
 */
#include "ValleyNoise.h"

#include <cmath>

namespace
{
// Every step can be undone (the multipliers are odd), so different inputs never collide. Zero maps
// to zero, which is why Hash01 adds a constant to the scaled seed.
std::uint32_t Mix(std::uint32_t H)
{
    H ^= H >> 16;
    H *= 0x7feb352dU;
    H ^= H >> 15;
    H *= 0x846ca68bU;
    H ^= H >> 16;
    return H;
}

// Quintic fade: zero first and second derivative at both ends.
double Fade(double T)
{
    return T * T * T * (T * (T * 6.0 - 15.0) + 10.0);
}

double Lerp(double A, double B, double T)
{
    return A + (B - A) * T;
}
}

namespace ValleyNoise
{
double Hash01(std::int64_t X, std::int64_t Y, std::uint32_t Seed)
{
    std::uint32_t H = Mix(Seed * 0x9e3779b9U + 0x632be5abU);
    H = Mix(H ^ static_cast<std::uint32_t>(X));
    H = Mix(H ^ static_cast<std::uint32_t>(Y) * 0x85ebca6bU);
    // Keeps the top 24 bits and divides by 2^24, so the result is at least 0 and always below 1.
    return static_cast<double>(H >> 8) * (1.0 / 16777216.0);
}

double Value1D(double X, double Period, std::uint32_t Seed)
{
    const double U = X / Period;
    // floor rather than a cast, which would round towards zero and break the pattern at negative
    // X: U = -0.25 belongs to cell -1 at fraction 0.75.
    const double Cell = std::floor(U);
    const auto I = static_cast<std::int64_t>(Cell);
    return Lerp(Hash01(I, 0, Seed), Hash01(I + 1, 0, Seed), Fade(U - Cell));
}

double Value2D(double X, double Y, double Period, std::uint32_t Seed)
{
    const double U = X / Period;
    const double V = Y / Period;
    const double CellU = std::floor(U);
    const double CellV = std::floor(V);
    const auto I = static_cast<std::int64_t>(CellU);
    const auto J = static_cast<std::int64_t>(CellV);
    const double Fu = Fade(U - CellU);
    const double Fv = Fade(V - CellV);
    const double Low = Lerp(Hash01(I, J, Seed), Hash01(I + 1, J, Seed), Fu);
    const double High = Lerp(Hash01(I, J + 1, Seed), Hash01(I + 1, J + 1, Seed), Fu);
    return Lerp(Low, High, Fv);
}

double Fractal2D(double X, double Y, double Period, int Octaves, std::uint32_t Seed)
{
    double Sum = 0.0;
    double Weight = 1.0;
    double Total = 0.0;
    for (int Octave = 0; Octave < Octaves; ++Octave)
    {
        // Each octave has its own seed, so the layers do not repeat one pattern at different
        // sizes. Three octaves weigh 1, 0.5 and 0.25, and dividing by their total of 1.75 keeps
        // the result between 0 and 1. Octaves must be at least 1.
        Sum += Weight * Value2D(X, Y, Period, Seed + static_cast<std::uint32_t>(Octave) * 101U);
        Total += Weight;
        Weight *= 0.5;
        Period *= 0.5;
    }
    return Sum / Total;
}

double Ridged2D(double X, double Y, double Period, int Octaves, std::uint32_t Seed)
{
    const double N = Fractal2D(X, Y, Period, Octaves, Seed);
    // Highest where the noise crosses 0.5: N = 0.5 gives 1, while N = 0.25 gives 0.5 and, squared,
    // 0.25.
    const double Crest = 1.0 - std::fabs(N * 2.0 - 1.0);
    return Crest * Crest;
}

double Smoothstep(double X, double A, double B)
{
    // A and B must differ. Halfway between them the result is 0.5.
    double T = (X - A) / (B - A);
    T = T < 0.0 ? 0.0 : (T > 1.0 ? 1.0 : T);
    return T * T * (3.0 - 2.0 * T);
}
}
