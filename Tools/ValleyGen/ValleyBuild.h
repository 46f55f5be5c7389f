#pragma once

#include "ValleyOptions.h"

// Project-relative paths of what the generator writes besides the grid files.
namespace ValleyOutputs
{
inline constexpr const char* Level = "Content/Maps/DemoValley.json";
inline constexpr const char* LandscapeData = "Content/Maps/DemoValley_Landscape.bin";
inline constexpr const char* Manifest = "Content/AssetManifest.json";
}

// Makes the whole valley under Options.ProjectDir: the two grid files, the
// level, its landscape data and the asset manifest. Throws on failure.
void GenerateValley(const FValleyOptions& Options);
