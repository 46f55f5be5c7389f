/*
 * Builds the valley's meshes in code: a cube, rocks, a log and the stream ribbon. Every shape ends
 * up in the flat arrays of FMeshGeometry through AddVertex, which hands out the indices that the
 * triangles use. Solid shapes go through AddQuad, where the caller supplies the normal, or
 * AddFacet, which works out the facing from a point inside the solid. The stream writes its own
 * triangles because its rows share vertices. The rocks use seeded noise, so each run gives the
 * same shapes.
 */
#include "MeshGeometry.h"

#include "ValleyNoise.h"
#include "ValleyShape.h"

#include <cmath>
#include <utility>

namespace
{
using FVec = std::array<double, 3>;

FVec Sub(const FVec& A, const FVec& B)
{
    return {A[0] - B[0], A[1] - B[1], A[2] - B[2]};
}

FVec Cross(const FVec& A, const FVec& B)
{
    return {A[1] * B[2] - A[2] * B[1], A[2] * B[0] - A[0] * B[2], A[0] * B[1] - A[1] * B[0]};
}

double Dot(const FVec& A, const FVec& B)
{
    return A[0] * B[0] + A[1] * B[1] + A[2] * B[2];
}

// V must not have zero length, because it is divided by that length; facets therefore need three
// corners that are not on one line.
FVec Normalised(const FVec& V)
{
    const double Length = std::sqrt(Dot(V, V));
    return {V[0] / Length, V[1] / Length, V[2] / Length};
}

// An irregular rock: an icosahedron pushed in and out per corner, squashed,
// and sunk a little into the ground.
void AddRock(FMeshGeometry& Mesh, const FVec& Centre, double Radius, double Squash, std::uint32_t Seed)
{
    constexpr double Phi = 1.618033988749895;
    const FVec Corners[12] = {{-1, Phi, 0}, {1, Phi, 0}, {-1, -Phi, 0}, {1, -Phi, 0}, {0, -1, Phi}, {0, 1, Phi},
                              {0, -1, -Phi}, {0, 1, -Phi}, {Phi, 0, -1}, {Phi, 0, 1}, {-Phi, 0, -1}, {-Phi, 0, 1}};
    constexpr int Faces[20][3] = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                                  {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                                  {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    // The corners as listed lie sqrt(1 + Phi * Phi), about 1.902, from the origin. Dividing by
    // that makes Radius the true distance to an unpushed corner.
    const double Unit = Radius / std::sqrt(1.0 + Phi * Phi);
    FVec Points[12];
    for (int K = 0; K < 12; ++K)
    {
        // Hash01 stays below 1, so a corner lands between 0.78 and just under 1.22 times Radius
        // from the centre before squashing. For Radius 48 that is 37.4 to 58.6.
        const double Push = Unit * (0.78 + 0.44 * ValleyNoise::Hash01(K, 0, Seed));
        // Each corner is moved once and then shared by the five faces around it. Pushing it
        // separately per face would open cracks.
        Points[K] = {Centre[0] + Corners[K][0] * Push, Centre[1] + Corners[K][1] * Push,
                     Centre[2] + Corners[K][2] * Push * Squash};
    }
    for (const auto& Face : Faces)
    {
        Mesh.AddFacet(Points[Face[0]], Points[Face[1]], Points[Face[2]], Centre);
    }
}
}

std::int32_t FMeshGeometry::AddVertex(const std::array<double, 3>& Position, const std::array<double, 3>& Normal,
                                      const std::array<double, 2>& UV)
{
    // Read before the insertions, while the size still counts only the earlier vertices. The three
    // arrays must grow together, since one index addresses all of them.
    const auto Index = static_cast<std::int32_t>(Positions.size() / 3);
    Positions.insert(Positions.end(), Position.begin(), Position.end());
    Normals.insert(Normals.end(), Normal.begin(), Normal.end());
    UV0.insert(UV0.end(), UV.begin(), UV.end());
    return Index;
}

void FMeshGeometry::AddQuad(const std::array<std::array<double, 3>, 4>& Corners, const std::array<double, 3>& Normal)
{
    constexpr std::array<std::array<double, 2>, 4> UVs = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    std::int32_t V[4];
    for (int K = 0; K < 4; ++K)
    {
        V[K] = AddVertex(Corners[static_cast<std::size_t>(K)], Normal, UVs[static_cast<std::size_t>(K)]);
    }
    // Second and third corners are swapped because the corners run counter-clockwise while the
    // engine's winding is the reverse. For the cube's top, (V1 - V0) x (V2 - V0) is (100, 0, 0) x
    // (100, 100, 0), which points up as it should. Normal is stored as given and never compared
    // with the corners.
    Triangles.insert(Triangles.end(), {V[0], V[2], V[1], V[0], V[3], V[2]});
}

// The corners may come in either order. They are taken by value so that two can be swapped here
// without touching the caller's points.
void FMeshGeometry::AddFacet(std::array<double, 3> A, std::array<double, 3> B, std::array<double, 3> C,
                             const std::array<double, 3>& Inside)
{
    FVec Normal = Cross(Sub(B, A), Sub(C, A));
    const FVec Middle = {(A[0] + B[0] + C[0]) / 3.0, (A[1] + B[1] + C[1]) / 3.0, (A[2] + B[2] + C[2]) / 3.0};
    // A negative product means the normal points back towards Inside, so the order is reversed and
    // the normal recomputed. Inside must lie off the facet's plane, or the product is zero and
    // decides nothing.
    if (Dot(Normal, Sub(Middle, Inside)) < 0.0)
    {
        std::swap(B, C);
        Normal = Cross(Sub(B, A), Sub(C, A));
    }
    Normal = Normalised(Normal);
    // Each facet gets three vertices of its own. Sharing them with neighbours would need one
    // normal for several faces and lose the flat shading. The texture is projected from above,
    // repeating every 100 units.
    const std::int32_t Va = AddVertex(A, Normal, {A[0] * 0.01, A[1] * 0.01});
    const std::int32_t Vb = AddVertex(B, Normal, {B[0] * 0.01, B[1] * 0.01});
    const std::int32_t Vc = AddVertex(C, Normal, {C[0] * 0.01, C[1] * 0.01});
    Triangles.insert(Triangles.end(), {Va, Vc, Vb});
}

namespace ValleyMeshes
{
FMeshGeometry Cube()
{
    FMeshGeometry Mesh;
    constexpr double H = 50.0;
    Mesh.AddQuad({{{-H, -H, H}, {H, -H, H}, {H, H, H}, {-H, H, H}}}, {0, 0, 1});
    Mesh.AddQuad({{{-H, H, -H}, {H, H, -H}, {H, -H, -H}, {-H, -H, -H}}}, {0, 0, -1});
    Mesh.AddQuad({{{H, -H, -H}, {H, H, -H}, {H, H, H}, {H, -H, H}}}, {1, 0, 0});
    Mesh.AddQuad({{{-H, H, -H}, {-H, -H, -H}, {-H, -H, H}, {-H, H, H}}}, {-1, 0, 0});
    Mesh.AddQuad({{{H, H, -H}, {-H, H, -H}, {-H, H, H}, {H, H, H}}}, {0, 1, 0});
    Mesh.AddQuad({{{-H, -H, -H}, {H, -H, -H}, {H, -H, H}, {-H, -H, H}}}, {0, -1, 0});
    return Mesh;
}

FMeshGeometry Boulder()
{
    FMeshGeometry Mesh;
    // Even at the smallest push the lowest corners reach 48 * 0.8507 * 0.78 * 0.72, about 22.9,
    // below the centre at 22, so the boulder's underside is always slightly under the ground.
    AddRock(Mesh, {0, 0, 22}, 48.0, 0.72, 901U);
    return Mesh;
}

FMeshGeometry Stones()
{
    FMeshGeometry Mesh;
    AddRock(Mesh, {0, 0, 7}, 17.0, 0.6, 911U);
    AddRock(Mesh, {24, 9, 5}, 12.0, 0.62, 912U);
    AddRock(Mesh, {-6, -21, 4}, 9.0, 0.7, 913U);
    AddRock(Mesh, {-23, 10, 3}, 7.0, 0.66, 914U);
    return Mesh;
}

// A barkless log of six faces lying along X, its ends cut square.
FMeshGeometry Driftwood()
{
    FMeshGeometry Mesh;
    constexpr double HalfLength = 90.0;
    constexpr double Radius = 11.0;
    // Less than the radius, so the log is partly sunk: its flat underside is at 8 - 11 * 0.866,
    // about -1.5.
    constexpr double Lift = 8.0;
    // Hexagon corners (cos, sin) of 0, 60, ..., 300 degrees.
    constexpr double C60 = 0.5;
    constexpr double S60 = 0.8660254037844386;
    constexpr double Ring[6][2] = {{1, 0}, {C60, S60}, {-C60, S60}, {-1, 0}, {-C60, -S60}, {C60, -S60}};
    const FVec Axis = {0, 0, Lift};
    for (int K = 0; K < 6; ++K)
    {
        const auto* P = Ring[K];
        const auto* Q = Ring[(K + 1) % 6];
        const FVec A = {-HalfLength, P[0] * Radius, Lift + P[1] * Radius};
        const FVec B = {HalfLength, P[0] * Radius, Lift + P[1] * Radius};
        const FVec C = {HalfLength, Q[0] * Radius, Lift + Q[1] * Radius};
        const FVec D = {-HalfLength, Q[0] * Radius, Lift + Q[1] * Radius};
        Mesh.AddFacet(A, B, C, Axis);
        Mesh.AddFacet(A, C, D, Axis);
    }
    for (const double End : {-HalfLength, HalfLength})
    {
        // The middle of the log, not the hub, which lies in the plane of the cap and could not
        // tell the two sides apart. Both ends list the ring in the same order, so AddFacet has to
        // flip the facets of one end.
        const FVec Inside = {0, 0, Lift};
        const FVec Hub = {End, 0, Lift};
        for (int K = 0; K < 6; ++K)
        {
            const auto* P = Ring[K];
            const auto* Q = Ring[(K + 1) % 6];
            Mesh.AddFacet(Hub, {End, P[0] * Radius, Lift + P[1] * Radius}, {End, Q[0] * Radius, Lift + Q[1] * Radius}, Inside);
        }
    }
    return Mesh;
}

FMeshGeometry Stream(const FValleyShape& Shape)
{
    FMeshGeometry Mesh;
    for (int J = 0; J < FValleyShape::Vertices; ++J)
    {
        const FValleyRow& Row = Shape.Row(J);
        // Rows are 75 units apart and centred on the origin: row 0 is at -37800 and row 504 at 0.
        const double Y = J * 75.0 - 37800.0;
        const double Z = Row.Bed + 22.0;
        // Widths and centres are counted in grid columns, so 0.8 widens the ribbon by 60 units on
        // each side, past the bottom of the channel.
        const double HalfWidth = Row.BottomHalfWidth + 0.8;
        for (int K = -1; K <= 1; ++K)
        {
            const double X = (Row.Centre + K * HalfWidth) * 75.0 - 37800.0;
            Mesh.AddVertex({X, Y, Z}, {0, 0, 1}, {(K + 1) * 0.5, J * 0.1});
        }
    }
    // Every row added three vertices, so A + 3 is the same point one row on. The loop stops one
    // row early because the last row has no successor. Both triangles of a cell face up.
    for (std::int32_t J = 0; J + 1 < FValleyShape::Vertices; ++J)
    {
        for (std::int32_t K = 0; K < 2; ++K)
        {
            const std::int32_t A = J * 3 + K;
            const std::int32_t B = A + 1;
            const std::int32_t C = A + 3;
            const std::int32_t D = A + 4;
            Mesh.Triangles.insert(Mesh.Triangles.end(), {A, D, B, A, C, D});
        }
    }
    return Mesh;
}
}
