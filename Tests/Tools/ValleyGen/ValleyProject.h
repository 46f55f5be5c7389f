#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A generated project read back from its files, the way the engine and the
// module will read it, written apart from the generator so the two cannot
// share a mistake.
struct FLandscapePiece
{
    std::string Name;
    double X = 0.0, Y = 0.0, Z = 0.0;
    bool bCollides = true;
    std::vector<std::uint16_t> Heights;  // 127 x 127
};

class FValleyProject
{
public:
    explicit FValleyProject(const std::filesystem::path& ProjectDir);

    std::filesystem::path Dir;
    nlohmann::json Level;
    nlohmann::json Manifest;
    std::vector<std::uint8_t> HeightFile;
    std::vector<std::uint8_t> WeightFile;
    bool bHasHeightFile = false;
    bool bHasWeightFile = false;

    // The landscape actor and its components.
    const nlohmann::json& LandscapeActor() const;
    std::vector<FLandscapePiece> Pieces;
    double ScaleX = 0.0, ScaleZ = 0.0;
    int ComponentSizeQuads = 0;

    // VertexHeight of the river reach without edits: value * factor + 0 - 600.
    double GridHeight(int I, int J) const;
    std::uint16_t GridValue(int I, int J) const;
    const std::uint8_t* WeightsAt(int I, int J) const;

    // A vertical trace onto the landscape's collision, as the stand-in makes
    // it: the surface of the first colliding component under the point, each
    // quad split along its diagonal from (i, j) to (i + 1, j + 1).
    std::optional<double> TraceLandscape(double X, double Y) const;
    // The piece the trace lands on, or -1.
    int PieceUnder(double X, double Y) const;

    std::vector<nlohmann::json> ActorsOfClass(const std::string& Class) const;
    bool HasAsset(const std::string& Path) const;
};

std::vector<std::uint8_t> ReadBinaryFile(const std::filesystem::path& Path);
