/*
 * Paints one pixel per grid vertex and saves the result as a PNG. Each pixel blends the layer
 * colours by the vertex's weights, is overpainted where the river runs, and is then scaled by a
 * light factor taken from the slope. Heights and Weights must cover the full N by N grid in row
 * order.
 */
#include "PreviewImage.h"

#include "ValleyShape.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <stb_image_write.h>

namespace
{
constexpr int N = FValleyShape::Vertices;

// The layer colours of the terrain materials (grass, rock, silt).
constexpr double Layers[3][3] = {{0.20, 0.34, 0.10}, {0.45, 0.44, 0.42}, {0.52, 0.42, 0.28}};

double At(const std::vector<double>& Heights, int I, int J)
{
    // Clamping lets the slope code ask for neighbours beyond the border without reading outside
    // the array.
    return Heights[static_cast<std::size_t>(std::clamp(I, 0, N - 1)) + static_cast<std::size_t>(std::clamp(J, 0, N - 1)) * N];
}
}

void WritePreviewImage(const std::filesystem::path& Path, const FValleyShape& Shape, const std::vector<double>& Heights,
                       const std::vector<std::uint8_t>& Weights)
{
    std::vector<unsigned char> Pixels(static_cast<std::size_t>(N) * N * 3);
    for (int J = 0; J < N; ++J)
    {
        const FValleyRow& Row = Shape.Row(J);
        for (int I = 0; I < N; ++I)
        {
            const std::size_t K = static_cast<std::size_t>(I) + static_cast<std::size_t>(J) * N;
            const double Gx = (At(Heights, I + 1, J) - At(Heights, I - 1, J)) / 150.0;
            const double Gy = (At(Heights, I, J + 1) - At(Heights, I, J - 1)) / 150.0;
            // This is the surface normal (-Gx, -Gy, 1), normalised, times the light direction
            // (-0.55, 0.55, 1). Flat ground gives exactly 1. Ground rising eastwards at slope 1
            // faces the light and gives 1.55 / 1.414, about 1.10; falling eastwards it gives about
            // 0.32.
            const double Light = std::clamp((0.55 * Gx - 0.55 * Gy + 1.0) / std::sqrt(Gx * Gx + Gy * Gy + 1.0), 0.15, 1.4);
            double Colour[3] = {};
            for (int L = 0; L < 3; ++L)
            {
                for (int C = 0; C < 3; ++C)
                {
                    Colour[C] += Layers[L][C] * Weights[K * 3 + static_cast<std::size_t>(L)] / 255.0;
                }
            }
            // Both tests are needed: the height alone would also colour low ground far from the
            // river in the same row.
            if (Heights[K] < Row.Bed + 24.0 && std::fabs(I - Row.Centre) < 10.0)
            {
                Colour[0] = 0.08;
                Colour[1] = 0.25;
                Colour[2] = 0.45;
            }
            // Image rows run downwards from the top, so grid row 0 goes to the last one.
            const std::size_t Pixel = (static_cast<std::size_t>(N - 1 - J) * N + static_cast<std::size_t>(I)) * 3;
            for (int C = 0; C < 3; ++C)
            {
                Pixels[Pixel + static_cast<std::size_t>(C)] = static_cast<unsigned char>(std::clamp(Colour[C] * Light * 255.0, 0.0, 255.0));
            }
        }
    }
    if (!stbi_write_png(Path.string().c_str(), N, N, 3, Pixels.data(), N * 3))
    {
        throw std::runtime_error("cannot write " + Path.string());
    }
}
