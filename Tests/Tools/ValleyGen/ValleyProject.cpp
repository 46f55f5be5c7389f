/*
 * Loads a generated project into memory and answers height, trace and asset queries on it. The
 * constructor reads everything, and the queries then work on those members without touching the
 * disk. Heights exist twice: GridHeight decodes the exported grid file, while TraceLandscape
 * interpolates in the level's own landscape pieces, so the two can be compared. Missing JSON
 * throws, but a missing binary file only leaves an empty vector.
 */
#include "ValleyProject.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace
{
constexpr int GridVertices = 1009;
constexpr int PieceVertices = 127;

nlohmann::json ReadJson(const fs::path& Path)
{
    std::ifstream In(Path);
    if (!In)
    {
        throw std::runtime_error("missing " + Path.string());
    }
    return nlohmann::json::parse(In);
}
}

std::vector<std::uint8_t> ReadBinaryFile(const fs::path& Path)
{
    // A file that cannot be opened yields an empty vector, not an exception.
    std::ifstream In(Path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

FValleyProject::FValleyProject(const fs::path& ProjectDir)
    : Dir(ProjectDir)
{
    const fs::path Exports = Dir / "SourceArt/Transfer/HeightR2/Extracted/exports";
    // The flags are kept separately because a missing file and an empty one look the same after
    // ReadBinaryFile.
    bHasHeightFile = fs::exists(Exports / "Height_SouthFirst.r16");
    bHasWeightFile = fs::exists(Exports / "TerrainWeights_SouthFirst.rgb8");
    HeightFile = ReadBinaryFile(Exports / "Height_SouthFirst.r16");
    WeightFile = ReadBinaryFile(Exports / "TerrainWeights_SouthFirst.rgb8");
    Level = ReadJson(Dir / "Content/Maps/DemoValley.json");
    Manifest = ReadJson(Dir / "Content/AssetManifest.json");

    // This is a reference into Level, so Level must be loaded before this line and left unchanged
    // while the reference is in use.
    const nlohmann::json& Landscape = LandscapeActor();
    ScaleX = Landscape.at("scale")[0].get<double>();
    ScaleZ = Landscape.at("scale")[2].get<double>();
    ComponentSizeQuads = Landscape.at("ComponentSizeQuads").get<int>();
    const std::vector<std::uint8_t> Data = ReadBinaryFile(Dir / "Content/Maps" / Level.at("landscapeData").get<std::string>());
    for (const nlohmann::json& Component : Landscape.at("components"))
    {
        FLandscapePiece Piece;
        Piece.Name = Component.at("name").get<std::string>();
        Piece.X = Component.at("location")[0].get<double>();
        Piece.Y = Component.at("location")[1].get<double>();
        Piece.Z = Component.at("location")[2].get<double>();
        Piece.bCollides = Component.at("collisionComponent").at("CollisionEnabled").get<std::string>() != "NoCollision";
        const std::size_t Offset = Component.at("heightsOffset").get<std::size_t>();
        Piece.Heights.resize(PieceVertices * PieceVertices);
        for (std::size_t K = 0; K < Piece.Heights.size(); ++K)
        {
            // Low byte first: the bytes 16 and 128 give 16 + 256 * 128 = 32784. The checked at()
            // throws if the data file ends before the piece does.
            Piece.Heights[K] = static_cast<std::uint16_t>(Data.at(Offset + 2 * K) + 256 * Data.at(Offset + 2 * K + 1));
        }
        Pieces.push_back(std::move(Piece));
    }
}

const nlohmann::json& FValleyProject::LandscapeActor() const
{
    for (const nlohmann::json& Actor : Level.at("actors"))
    {
        if (Actor.at("class") == "ALandscape")
        {
            return Actor;
        }
    }
    throw std::runtime_error("no landscape in the level");
}

// Rows are stored one after another, two bytes per vertex, low byte first. Only the final position
// is checked, so I = 1009 would silently read the first vertex of the next row.
std::uint16_t FValleyProject::GridValue(int I, int J) const
{
    const std::size_t K = 2 * (static_cast<std::size_t>(J) * GridVertices + static_cast<std::size_t>(I));
    return static_cast<std::uint16_t>(HeightFile.at(K) + 256 * HeightFile.at(K + 1));
}

double FValleyProject::GridHeight(int I, int J) const
{
    // Maps the 16-bit range onto -600 to 25000 cm, about 0.39 cm per step.
    return GridValue(I, J) * 0.3906309605554284 + 0.0 - 600.0;
}

// Points at the vertex's three weight bytes inside WeightFile, so it is valid only as long as that
// vector is not changed.
const std::uint8_t* FValleyProject::WeightsAt(int I, int J) const
{
    return &WeightFile.at(3 * (static_cast<std::size_t>(J) * GridVertices + static_cast<std::size_t>(I)));
}

// Index of the first colliding piece that contains the point, or -1. Edges are inclusive, so a
// point on a shared edge goes to whichever piece comes first in the list.
int FValleyProject::PieceUnder(double X, double Y) const
{
    const double Span = ComponentSizeQuads * ScaleX;
    for (std::size_t K = 0; K < Pieces.size(); ++K)
    {
        const FLandscapePiece& Piece = Pieces[K];
        if (Piece.bCollides && X >= Piece.X && X <= Piece.X + Span && Y >= Piece.Y && Y <= Piece.Y + Span)
        {
            return static_cast<int>(K);
        }
    }
    return -1;
}

std::optional<double> FValleyProject::TraceLandscape(double X, double Y) const
{
    const int K = PieceUnder(X, Y);
    if (K < 0)
    {
        return std::nullopt;
    }
    const FLandscapePiece& Piece = Pieces[static_cast<std::size_t>(K)];
    const double U = (X - Piece.X) / ScaleX;
    const double V = (Y - Piece.Y) / ScaleX;
    // On the far edge U is 126, and the cell is held at 125. Fx then becomes 1 and the weights
    // fall on vertex 126 instead of reading past the row.
    const int I = std::min(static_cast<int>(std::floor(U)), ComponentSizeQuads - 1);
    const int J = std::min(static_cast<int>(std::floor(V)), ComponentSizeQuads - 1);
    const double Fx = U - I;
    const double Fy = V - J;
    auto H = [&](int C, int R) {
        // 32768 is the stored value for the piece's own Z, and 128 steps make one ScaleZ: 32896
        // lies exactly ScaleZ above it.
        return Piece.Z + ScaleZ * (static_cast<double>(Piece.Heights[static_cast<std::size_t>(R * PieceVertices + C)]) - 32768.0) / 128.0;
    };
    // Picks the triangle on either side of the quad's diagonal from (I, J) to (I + 1, J + 1). Both
    // formulas agree where Fx equals Fy, so the surface has no gap.
    if (Fx >= Fy)
    {
        return (1.0 - Fx) * H(I, J) + (Fx - Fy) * H(I + 1, J) + Fy * H(I + 1, J + 1);
    }
    return (1.0 - Fy) * H(I, J) + (Fy - Fx) * H(I, J + 1) + Fx * H(I + 1, J + 1);
}

// Returns copies in level order, which stay valid on their own; the result is empty when no actor
// has the class.
std::vector<nlohmann::json> FValleyProject::ActorsOfClass(const std::string& Class) const
{
    std::vector<nlohmann::json> Found;
    for (const nlohmann::json& Actor : Level.at("actors"))
    {
        if (Actor.at("class") == Class)
        {
            Found.push_back(Actor);
        }
    }
    return Found;
}

// The comparison is exact and case-sensitive. Both lists must be present in the manifest, as at()
// throws on a missing key.
bool FValleyProject::HasAsset(const std::string& Path) const
{
    for (const char* Kind : {"materials", "staticMeshes"})
    {
        for (const nlohmann::json& Asset : Manifest.at(Kind))
        {
            if (Asset.at("path") == Path)
            {
                return true;
            }
        }
    }
    return false;
}
