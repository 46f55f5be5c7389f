#pragma once

#include <array>
#include <cstdint>
#include <vector>

class FValleyShape;

// One mesh section: flat arrays, three numbers per position and normal, two
// per texture coordinate, three vertex indices per triangle. A triangle
// (a, b, c) faces the side of (c - a) x (b - a), the engine's winding.
struct FMeshGeometry
{
    std::vector<double> Positions;
    std::vector<double> Normals;
    std::vector<double> UV0;
    std::vector<std::int32_t> Triangles;

    std::int32_t AddVertex(const std::array<double, 3>& Position, const std::array<double, 3>& Normal,
                           const std::array<double, 2>& UV);
    // p0 to p3 run counter-clockwise around Normal (right-hand rule).
    void AddQuad(const std::array<std::array<double, 3>, 4>& Corners, const std::array<double, 3>& Normal);
    // A flat-shaded triangle facing away from Inside.
    void AddFacet(std::array<double, 3> A, std::array<double, 3> B, std::array<double, 3> C,
                  const std::array<double, 3>& Inside);
};

namespace ValleyMeshes
{
// The engine's basic cube: 100 cm a side, centred on its origin.
FMeshGeometry Cube();
// Deposits stand with their origin on the ground.
FMeshGeometry Boulder();
FMeshGeometry Stones();
FMeshGeometry Driftwood();
// The focal stream: a ribbon along the river at its water level, in world
// coordinates (its actor stands at the origin).
FMeshGeometry Stream(const FValleyShape& Shape);
}
