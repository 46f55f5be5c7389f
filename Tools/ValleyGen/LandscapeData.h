#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The level's own landscape, stored the way the engine keeps one: 8 x 8
// components of 126 quads, each with its own 127 x 127 heightmap in the
// engine's encoding (local height = (value - 32768) / 128, scaled by the
// landscape's Z scale of 100, so one step is 0.78125 cm) and its own layer
// weights. It is made from the same ground as the grid file but quantised
// differently, so the two agree only to within a centimetre.
namespace LandscapeEncoding
{
inline constexpr int ComponentQuads = 126;
inline constexpr int ComponentVertices = 127;
inline constexpr int ComponentsPerSide = 8;
inline constexpr double QuadSize = 75.0;
inline constexpr double ScaleZ = 100.0;
inline constexpr double Origin = -37800.0;

std::uint16_t Encode(double HeightCm, double LocationZ);

// World height of a stored value on a landscape whose location is LocationZ.
double Decode(std::uint16_t Value, double LocationZ);
}

struct FLandscapeComponent
{
    std::string Name;
    int SectionBaseX = 0;  // first grid vertex column of the component
    int SectionBaseY = 0;
    double X = 0.0;        // world location, cm
    double Y = 0.0;
    std::vector<std::uint16_t> Heights;  // 127 x 127, local vertex (c, r) at r * 127 + c
    std::vector<std::uint8_t> Weights;   // 127 x 127 x 3, the grass, rock and silt bytes
    std::string CollisionEnabled = "QueryAndPhysics";
};

struct FLandscape
{
    double LocationZ = 0.0;
    std::vector<FLandscapeComponent> Components;

    // Byte offsets of each component's heights and weights in the data file.
    static std::size_t HeightsOffset(std::size_t Component);
    static std::size_t WeightsOffset(std::size_t Component);
    std::vector<std::uint8_t> FileBytes() const;

    // Stores a new value for grid vertex (I, J) in every component holding it.
    void SetVertex(int I, int J, std::uint16_t Value);
};

// Heights and weights are grid-ordered (vertex (i, j) at i + j * 1009).
FLandscape BuildLandscape(const std::vector<double>& HeightsCm, const std::vector<std::uint8_t>& Weights);
