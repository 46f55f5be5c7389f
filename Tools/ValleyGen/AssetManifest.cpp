/*
 * Builds the JSON manifest of materials and meshes. Materials pass through unchanged, while each
 * mesh becomes an entry with its bounds and one section of rounded geometry. Both lists go through
 * the same filter of paths to leave out, and the matches are counted across the two, so the check
 * at the end can tell whether the requested paths were found.
 */
#include "AssetManifest.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace
{
FJson Rounded(const std::vector<double>& Values, double Per)
{
    FJson Out = FJson::array();
    for (double Value : Values)
    {
        Out.push_back(RoundTo(Value, Per));
    }
    return Out;
}

// Positions are a flat x, y, z list, so K % 3 picks the axis. Values are rounded as in MeshEntry,
// which makes the box fit the positions written out. An empty mesh would leave the starting
// values, with min above max.
FJson Bounds(const FMeshGeometry& Geometry)
{
    double Min[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    double Max[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (std::size_t K = 0; K < Geometry.Positions.size(); ++K)
    {
        const double Value = RoundTo(Geometry.Positions[K], 100.0);
        Min[K % 3] = std::min(Min[K % 3], Value);
        Max[K % 3] = std::max(Max[K % 3], Value);
    }
    return {{"min", FJson::array({Min[0], Min[1], Min[2]})}, {"max", FJson::array({Max[0], Max[1], Max[2]})}};
}

FJson MeshEntry(const FMeshAsset& Mesh)
{
    // Index 0 refers to the single entry of the materials list above it.
    return {
        {"path", Mesh.Path},
        {"materials", FJson::array({Mesh.Material})},
        {"bounds", Bounds(Mesh.Geometry)},
        {"sections",
         FJson::array({{
             {"materialIndex", 0},
             {"positions", Rounded(Mesh.Geometry.Positions, 100.0)},
             {"normals", Rounded(Mesh.Geometry.Normals, 10000.0)},
             {"uv0", Rounded(Mesh.Geometry.UV0, 10000.0)},
             {"triangles", Mesh.Geometry.Triangles},
         }})},
    };
}
}

FJson BuildAssetManifest(const FJson& Materials, const std::vector<FMeshAsset>& Meshes,
                         const std::vector<std::string>& Without)
{
    auto IsLeftOut = [&](const std::string& Path) {
        return std::find(Without.begin(), Without.end(), Path) != Without.end();
    };
    FJson MaterialList = FJson::array();
    std::size_t LeftOut = 0;
    for (const FJson& Material : Materials)
    {
        const bool bOut = IsLeftOut(Material.at("path").get<std::string>());
        LeftOut += bOut ? 1 : 0;
        if (!bOut)
        {
            MaterialList.push_back(Material);
        }
    }
    FJson MeshList = FJson::array();
    for (const FMeshAsset& Mesh : Meshes)
    {
        const bool bOut = IsLeftOut(Mesh.Path);
        LeftOut += bOut ? 1 : 0;
        if (!bOut)
        {
            MeshList.push_back(MeshEntry(Mesh));
        }
    }
    // A path that matches nothing leaves the count short: two names with one match give 1 against
    // 2. Naming the same path twice also ends here, because an asset is counted once.
    if (LeftOut != Without.size())
    {
        throw std::runtime_error("an asset to leave out is not in the manifest");
    }
    return {
        {"format", "BrindlefenAssets"},
        {"version", 1},
        {"description", "Every material and static mesh of the demo valley, by path. See Content/README.md."},
        {"materials", MaterialList},
        {"staticMeshes", MeshList},
    };
}
