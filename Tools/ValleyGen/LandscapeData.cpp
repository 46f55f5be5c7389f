/*
 * Cuts the height and weight grids into 8 x 8 landscape components and lays them out as one block
 * of bytes. Each component holds its own copy of its vertices, so those on a shared border are
 * stored more than once and SetVertex has to update every copy. The position of a component in the
 * list fixes its place in the file.
 */
#include "LandscapeData.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int GridVertices = 1009;
constexpr std::size_t ComponentCells = LandscapeEncoding::ComponentVertices * LandscapeEncoding::ComponentVertices;
// Two height bytes and three weight bytes per vertex: 127 * 127 = 16129 vertices take 32258 +
// 48387 = 80645 bytes.
constexpr std::size_t ComponentBytes = ComponentCells * 2 + ComponentCells * 3;

FLandscapeComponent MakeComponent(int Tx, int Ty, const std::vector<double>& HeightsCm,
                                  const std::vector<std::uint8_t>& Weights)
{
    using namespace LandscapeEncoding;
    FLandscapeComponent Component;
    Component.Name = "LandscapeComponent_" + std::to_string(Tx) + "_" + std::to_string(Ty);
    // The base advances by 126 while a component has 127 vertices, so column 126 of the grid is
    // the last of component 0 and the first of component 1.
    Component.SectionBaseX = Tx * ComponentQuads;
    Component.SectionBaseY = Ty * ComponentQuads;
    // Component column 4 starts at vertex 504, which puts it at -37800 + 504 * 75 = 0.
    Component.X = Origin + Component.SectionBaseX * QuadSize;
    Component.Y = Origin + Component.SectionBaseY * QuadSize;
    Component.Heights.resize(ComponentCells);
    Component.Weights.resize(ComponentCells * 3);
    for (int R = 0; R < ComponentVertices; ++R)
    {
        for (int C = 0; C < ComponentVertices; ++C)
        {
            const std::size_t Grid = static_cast<std::size_t>(Component.SectionBaseX + C) +
                                     static_cast<std::size_t>(Component.SectionBaseY + R) * GridVertices;
            const std::size_t Local = static_cast<std::size_t>(R) * ComponentVertices + static_cast<std::size_t>(C);
            // Encoded for a landscape at height 0, the default LocationZ of FLandscape. Another
            // location would shift the decoded ground by that amount.
            Component.Heights[Local] = Encode(HeightsCm[Grid], 0.0);
            std::copy_n(Weights.begin() + static_cast<std::ptrdiff_t>(Grid * 3), 3,
                        Component.Weights.begin() + static_cast<std::ptrdiff_t>(Local * 3));
        }
    }
    return Component;
}
}

namespace LandscapeEncoding
{
std::uint16_t Encode(double HeightCm, double LocationZ)
{
    // The value 32768 stands for the landscape's own height, and 128 steps make 100 cm, so 100 cm
    // above it becomes 32896. Heights beyond the 16-bit range are clamped to its ends before the
    // cast.
    const double Value = std::floor((HeightCm - LocationZ) * (128.0 / ScaleZ) + 0.5) + 32768.0;
    return static_cast<std::uint16_t>(std::clamp(Value, 0.0, 65535.0));
}

double Decode(std::uint16_t Value, double LocationZ)
{
    return LocationZ + ScaleZ * (static_cast<double>(Value) - 32768.0) / 128.0;
}
}

std::size_t FLandscape::HeightsOffset(std::size_t Component)
{
    return Component * ComponentBytes;
}

// A component's weights follow directly after its heights, before the next component begins.
std::size_t FLandscape::WeightsOffset(std::size_t Component)
{
    return Component * ComponentBytes + ComponentCells * 2;
}

std::vector<std::uint8_t> FLandscape::FileBytes() const
{
    std::vector<std::uint8_t> Bytes(Components.size() * ComponentBytes);
    for (std::size_t K = 0; K < Components.size(); ++K)
    {
        const FLandscapeComponent& Component = Components[K];
        std::uint8_t* Out = Bytes.data() + HeightsOffset(K);
        for (std::size_t V = 0; V < ComponentCells; ++V)
        {
            // Low byte first, written out by hand so the file does not depend on the byte order of
            // the machine.
            Out[2 * V] = static_cast<std::uint8_t>(Component.Heights[V] & 0xFF);
            Out[2 * V + 1] = static_cast<std::uint8_t>(Component.Heights[V] >> 8);
        }
        std::copy(Component.Weights.begin(), Component.Weights.end(), Bytes.begin() + static_cast<std::ptrdiff_t>(WeightsOffset(K)));
    }
    return Bytes;
}

void FLandscape::SetVertex(int I, int J, std::uint16_t Value)
{
    using LandscapeEncoding::ComponentVertices;
    // The search runs through the whole list because a border vertex belongs to two components and
    // an inner corner such as (126, 126) to four. Changing one copy alone would open a step in the
    // surface. A vertex outside the grid changes nothing.
    for (FLandscapeComponent& Component : Components)
    {
        const int C = I - Component.SectionBaseX;
        const int R = J - Component.SectionBaseY;
        if (C >= 0 && C < ComponentVertices && R >= 0 && R < ComponentVertices)
        {
            Component.Heights[static_cast<std::size_t>(R) * ComponentVertices + static_cast<std::size_t>(C)] = Value;
        }
    }
}

FLandscape BuildLandscape(const std::vector<double>& HeightsCm, const std::vector<std::uint8_t>& Weights)
{
    FLandscape Landscape;
    // Rows are the outer loop, so component (Tx, Ty) ends up at index Ty * 8 + Tx, and the file
    // offsets follow that order.
    for (int Ty = 0; Ty < LandscapeEncoding::ComponentsPerSide; ++Ty)
    {
        for (int Tx = 0; Tx < LandscapeEncoding::ComponentsPerSide; ++Tx)
        {
            Landscape.Components.push_back(MakeComponent(Tx, Ty, HeightsCm, Weights));
        }
    }
    return Landscape;
}
