#pragma once

#include <cstdint>

// Value noise built from integer hashing and polynomial fades only, so the
// valley comes out bit for bit the same on every machine and compiler: no
// transcendental library calls, no unseeded randomness.
namespace ValleyNoise
{
// Uniform in [0, 1) from three integers.
double Hash01(std::int64_t X, std::int64_t Y, std::uint32_t Seed);

// Smooth noise in [0, 1) with features about Period units apart.
double Value1D(double X, double Period, std::uint32_t Seed);
double Value2D(double X, double Y, double Period, std::uint32_t Seed);

// Sum of Octaves layers, each half the period and half the weight of the one
// before; normalised back to [0, 1).
double Fractal2D(double X, double Y, double Period, int Octaves, std::uint32_t Seed);

// Sharp crests where the fractal noise crosses its middle: 1 on a crest, 0 far
// from one. Gives ridges and spurs on the valley sides.
double Ridged2D(double X, double Y, double Period, int Octaves, std::uint32_t Seed);

// t * t * (3 - 2 t) with t = clamp((X - A) / (B - A), 0, 1).
double Smoothstep(double X, double A, double B);
}
