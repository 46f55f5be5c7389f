// What the level and the asset manifest hold besides the landscape.
#include "ValleyGenRun.h"
#include "ValleyProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{
// The project is read from disk on the first call and shared by the tests in this file, so they
// must treat it as read-only. If the constructor throws, the static stays unset and the next call
// tries again.
const FValleyProject& Valley()
{
    static const FValleyProject Project(BuiltProjectDir());
    return Project;
}

// The size test must come first: std::equal walks the whole length of Prefix and would read past
// the end of a shorter Text.
bool StartsWithIgnoringCase(const std::string& Text, const std::string& Prefix)
{
    return Text.size() >= Prefix.size() &&
           std::equal(Prefix.begin(), Prefix.end(), Text.begin(), [](char A, char B) { return std::tolower(A) == std::tolower(B); });
}

// Height of the grid file's surface at a world position in cm, without going through the landscape
// pieces. Dividing by the 75 cm spacing turns the position into grid units, so X = 0 becomes
// column 504. Both coordinates must lie below 37800, because the formula also reads the next
// column and row.
double GroundAt(double X, double Y)
{
    const double U = (X + 37800.0) / 75.0;
    const double V = (Y + 37800.0) / 75.0;
    const int I = static_cast<int>(std::floor(U));
    const int J = static_cast<int>(std::floor(V));
    const double Fx = U - I;
    const double Fy = V - J;
    auto H = [](int A, int B) { return Valley().GridHeight(A, B); };
    // Each quad is split along the diagonal from (I, J) to (I + 1, J + 1), as in TraceLandscape,
    // and the three weights add up to 1. For Fx = 0.75 and Fy = 0.25 they are 0.25, 0.5 and 0.25.
    return Fx >= Fy ? (1 - Fx) * H(I, J) + (Fx - Fy) * H(I + 1, J) + Fy * H(I + 1, J + 1)
                    : (1 - Fy) * H(I, J) + (Fy - Fx) * H(I, J + 1) + Fx * H(I + 1, J + 1);
}
}

TEST(LevelContent, NothingButTheLandscapeBlocksATrace)
{
    for (const nlohmann::json& Actor : Valley().Level.at("actors"))
    {
        if (Actor.at("class") == "AStaticMeshActor")
        {
            EXPECT_EQ(Actor.at("staticMeshComponent").at("CollisionEnabled"), "NoCollision") << Actor.at("name");
        }
        else
        {
            // The list is closed: an actor of another class fails here until somebody has decided
            // whether it can block a trace.
            EXPECT_TRUE(Actor.at("class") == "ALandscape" || Actor.at("class") == "ADirectionalLight" ||
                        Actor.at("class") == "ASkyLight" || Actor.at("class") == "APostProcessVolume")
                << Actor.at("class");
        }
    }
}

TEST(LevelContent, DepositPropsAreStaticPropsWithoutCollisionStandingOnTheGround)
{
    int Props = 0;
    for (const nlohmann::json& Actor : Valley().ActorsOfClass("AStaticMeshActor"))
    {
        const nlohmann::json& Component = Actor.at("staticMeshComponent");
        const std::string Mesh = Component.at("StaticMesh").get<std::string>();
        if (Actor.at("name") == "FocalStream")
        {
            // The stream is no deposit prop, so neither the folder rule nor the height rule below
            // applies to it. Its collision is still covered by the test above.
            continue;
        }
        ++Props;
        EXPECT_TRUE(StartsWithIgnoringCase(Mesh, "/Game/Terrain/DepositsR2/")) << Mesh;
        EXPECT_EQ(Component.at("Mobility"), "Static");
        const double X = Actor.at("location")[0].get<double>();
        const double Y = Actor.at("location")[1].get<double>();
        const double Z = Actor.at("location")[2].get<double>();
        // Strictly inside the edge, the cell index is at most 1007, so the I + 1 and J + 1 in
        // GroundAt stop at the last vertex, 1008.
        EXPECT_TRUE(std::fabs(X) < 37800.0 && std::fabs(Y) < 37800.0) << X << ", " << Y;
        // A prop may float by no more than a rounding error of 0.01 cm, but it may be sunk into
        // the ground by up to 15 cm.
        EXPECT_LE(Z - GroundAt(X, Y), 0.01);
        EXPECT_GE(Z - GroundAt(X, Y), -15.0);
    }
    // Without this count the test would also pass on a level with no props, since the loop would
    // check nothing.
    EXPECT_GT(Props, 100);
}

TEST(LevelContent, ManifestHoldsEveryAssetTheGameLoads)
{
    // HasAsset searches materials and static meshes alike, so the cube mesh can stand in one list
    // with the materials. Paths must match exactly, including the object name after the dot.
    for (const char* Path : {
             "/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial",
             "/Engine/BasicShapes/Cube.Cube",
             "/Game/Terrain/Materials/M_TerrainBasinEdited.M_TerrainBasinEdited",
             "/Game/Terrain/Materials/M_DepositStone.M_DepositStone",
             "/Game/Terrain/Materials/M_BasinMoon.M_BasinMoon",
             "/Game/Terrain/StreamR2/M_NativeReachWater.M_NativeReachWater",
             "/Game/Terrain/StreamR2/M_BasinWaterDepth.M_BasinWaterDepth",
             "/Game/Terrain/StreamR2/M_BasinFlowLook.M_BasinFlowLook",
             "/Game/Terrain/StreamR2/M_BasinSpillLook.M_BasinSpillLook",
         })
    {
        EXPECT_TRUE(Valley().HasAsset(Path)) << Path;
    }
}

// Follows the references from the level down: the landscape's material, the mesh of each static
// mesh actor, then the materials of each mesh in the manifest.
TEST(LevelContent, EveryAssetTheLevelNamesIsInTheManifest)
{
    EXPECT_TRUE(Valley().HasAsset(Valley().LandscapeActor().at("LandscapeMaterial").get<std::string>()));
    for (const nlohmann::json& Actor : Valley().ActorsOfClass("AStaticMeshActor"))
    {
        EXPECT_TRUE(Valley().HasAsset(Actor.at("staticMeshComponent").at("StaticMesh").get<std::string>()));
    }
    for (const nlohmann::json& Mesh : Valley().Manifest.at("staticMeshes"))
    {
        for (const nlohmann::json& Material : Mesh.at("materials"))
        {
            EXPECT_TRUE(Valley().HasAsset(Material.get<std::string>())) << Material;
        }
    }
}

TEST(LevelContent, MeshesAreWholeAndTheCubeIsOneMetre)
{
    for (const nlohmann::json& Mesh : Valley().Manifest.at("staticMeshes"))
    {
        for (const nlohmann::json& Section : Mesh.at("sections"))
        {
            // The division rounds down, so a broken array shows up two lines below: 10 numbers
            // give 3 vertices, and 3 * 3 is not 10.
            const std::size_t Vertices = Section.at("positions").size() / 3;
            EXPECT_GT(Vertices, 0u);
            EXPECT_EQ(Section.at("positions").size(), Vertices * 3);
            EXPECT_EQ(Section.at("normals").size(), Vertices * 3);
            EXPECT_EQ(Section.at("uv0").size(), Vertices * 2);
            EXPECT_EQ(Section.at("triangles").size() % 3, 0u);
            for (const nlohmann::json& Index : Section.at("triangles"))
            {
                // Indices count vertices within their own section, not across the whole mesh.
                EXPECT_LT(Index.get<std::size_t>(), Vertices);
            }
        }
        // This block is skipped when the cube is absent; ManifestHoldsEveryAssetTheGameLoads is
        // the test that notices that.
        if (Mesh.at("path") == "/Engine/BasicShapes/Cube.Cube")
        {
            EXPECT_EQ(Mesh.at("bounds").at("min"), nlohmann::json::array({-50.0, -50.0, -50.0}));
            EXPECT_EQ(Mesh.at("bounds").at("max"), nlohmann::json::array({50.0, 50.0, 50.0}));
            // Six faces of two triangles with three indices each make 36.
            EXPECT_EQ(Mesh.at("sections")[0].at("triangles").size(), 36u);
        }
    }
}

TEST(LevelContent, MaterialsCarryWhatARendererNeeds)
{
    for (const nlohmann::json& Material : Valley().Manifest.at("materials"))
    {
        const std::string Path = Material.at("path").get<std::string>();
        EXPECT_EQ(Material.at("baseColor").size(), 3u) << Path;
        // Water is recognised by its folder alone, so a material added under StreamR2 must be
        // translucent with an opacity below 1.
        const bool bWater = Path.find("/StreamR2/") != std::string::npos;
        if (bWater)
        {
            EXPECT_EQ(Material.at("blendMode"), "Translucent") << Path;
            EXPECT_LT(Material.at("opacity").get<double>(), 1.0) << Path;
        }
    }
}

TEST(LevelContent, ClimateFindsItsSunSkyLightAndExposure)
{
    const auto Suns = Valley().ActorsOfClass("ADirectionalLight");
    // The count is asserted rather than expected because the next line indexes the first element;
    // the same holds for the two lookups below.
    ASSERT_EQ(Suns.size(), 1u);
    EXPECT_EQ(Suns[0].at("lightComponent").at("Mobility"), "Movable");
    const auto Skies = Valley().ActorsOfClass("ASkyLight");
    ASSERT_EQ(Skies.size(), 1u);
    EXPECT_EQ(Skies[0].at("lightComponent").at("Mobility"), "Movable");
    const auto Volumes = Valley().ActorsOfClass("APostProcessVolume");
    ASSERT_EQ(Volumes.size(), 1u);
    // An unbound volume applies everywhere, not only inside its box, and the exposure bias counts
    // only while its override flag is set.
    EXPECT_TRUE(Volumes[0].at("bUnbound").get<bool>());
    EXPECT_TRUE(Volumes[0].at("Settings").at("bOverride_AutoExposureBias").get<bool>());
}
