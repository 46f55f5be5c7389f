#pragma once

#include "DepositProps.h"
#include "LandscapeData.h"
#include "PrettyJson.h"

#include <string>
#include <vector>

// What goes into the level file besides the hand-made pieces.
struct FLevelContent
{
    const FLandscape* Landscape = nullptr;
    std::string LandscapeDataFile;         // name of the landscape data file beside the level file
    std::vector<std::string> StreamMeshes; // one stream actor per entry
    const std::vector<FDepositProp>* Props = nullptr;
    FJson Pieces = FJson::array();         // lights and volumes, as authored
};

namespace LevelAssets
{
inline constexpr const char* StreamMesh = "/Game/Terrain/StreamR2/SM_FocalStream.SM_FocalStream";
inline constexpr const char* LandscapeMaterial = "/Game/Terrain/Materials/M_ValleyLandscape.M_ValleyLandscape";
}

FJson BuildLevelJson(const FLevelContent& Content);
