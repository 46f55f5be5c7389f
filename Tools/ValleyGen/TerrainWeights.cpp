/*
 * Decides how much grass, rock and silt covers each vertex. RiverSoil gives the soil left by the
 * river from the distance to its centre line, then steepness and high outcrops replace part of it
 * with bare rock. Grass is never computed directly; it is what rock and silt leave over, which
 * keeps the byte total at 255.
 */
#include "TerrainWeights.h"

#include "ValleyNoise.h"
#include "ValleyShape.h"

#include <algorithm>
#include <cmath>

using ValleyNoise::Smoothstep;

namespace
{
constexpr int N = FValleyShape::Vertices;

struct FSoil
{
    double Rock = 0.0;
    double Silt = 0.0;
};

// Tangent of the steepest slope at a vertex, from central differences.
double SlopeAt(const std::vector<double>& Heights, int I, int J)
{
    auto At = [&](int X, int Y) {
        return Heights[static_cast<std::size_t>(std::clamp(X, 0, N - 1)) +
                       static_cast<std::size_t>(std::clamp(Y, 0, N - 1)) * N];
    };
    // Neighbours on either side are two grid steps of 75 units apart, hence 150.
    const double Gx = (At(I + 1, J) - At(I - 1, J)) / 150.0;
    const double Gy = (At(I, J + 1) - At(I, J - 1)) / 150.0;
    return std::sqrt(Gx * Gx + Gy * Gy);
}

// What the river leaves: gravel and silt in its bed, silt on its banks, a
// fading silt cover across the floodplain.
FSoil RiverSoil(const FValleyRow& Row, int I)
{
    const double Across = I - Row.Centre;
    const double Distance = std::fabs(Across);
    const double Bank = Across < 0.0 ? Row.WestBank : Row.EastBank;
    if (Distance <= Row.BottomHalfWidth)
    {
        return {0.40, 0.55};
    }
    if (Distance < Bank)
    {
        return {0.12, 0.78};
    }
    const double Out = Distance - Bank;
    // The share falls from 0.84 at the bank's edge to about 0.22 twelve columns out, and stays at
    // 0.10 from forty columns on.
    return {0.0, 0.10 + 0.62 * (1.0 - Smoothstep(Out, 0.0, 12.0)) + 0.12 * (1.0 - Smoothstep(Out, 10.0, 40.0))};
}

std::uint8_t Byte(double Weight)
{
    return static_cast<std::uint8_t>(std::clamp(std::floor(Weight * 255.0 + 0.5), 0.0, 255.0));
}
}

std::vector<std::uint8_t> ComputeTerrainWeights(const FValleyShape& Shape, const std::vector<double>& Heights)
{
    std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(N) * N * 3);
    for (int J = 0; J < N; ++J)
    {
        const FValleyRow& Row = Shape.Row(J);
        for (int I = 0; I < N; ++I)
        {
            const std::size_t K = static_cast<std::size_t>(I) + static_cast<std::size_t>(J) * N;
            const FSoil River = RiverSoil(Row, I);
            const double Steep = Smoothstep(SlopeAt(Heights, I, J), 0.5, 0.95);
            const double Height = Heights[K] - Row.Floodplain;
            // A product, so an outcrop needs both high noise and ground well above the floodplain;
            // below 1200 units there is none.
            const double Outcrop = Smoothstep(ValleyNoise::Fractal2D(I, J, 70.0, 3, 71U), 0.56, 0.78) *
                                   Smoothstep(Height, 1200.0, 2600.0);
            const double Bare = std::max(Steep, Outcrop);
            // Bare rock takes the same fraction from silt and grass, so rock and silt together
            // never exceed 1. On the flat river bed the shares 0.40 and 0.55 become the bytes 102
            // and 140, leaving 13 for grass.
            const double Rock = River.Rock + (1.0 - River.Rock) * Bare;
            const double Silt = River.Silt * (1.0 - Bare);
            const std::uint8_t RockByte = Byte(Rock);
            // Rounding can push the sum past 255: two shares of 0.5 both round to 128. The cap
            // lowers silt to 127; without it the grass byte would wrap round to 255.
            const std::uint8_t SiltByte = std::min<std::uint8_t>(Byte(Silt), static_cast<std::uint8_t>(255 - RockByte));
            Bytes[K * 3 + 0] = static_cast<std::uint8_t>(255 - RockByte - SiltByte);
            Bytes[K * 3 + 1] = RockByte;
            Bytes[K * 3 + 2] = SiltByte;
        }
    }
    return Bytes;
}
