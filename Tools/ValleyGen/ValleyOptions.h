#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Deliberate faults the generator can build into the valley, so tests can
// show that the river reach's set-up refuses each of them.
enum class EValleyFault
{
    ProbeOff4,        // the grid lies exactly 4.0 cm above the landscape at probe vertex (33, 35)
    ProbeOff401,      // the same by 4.01 cm
    AnchorMoved,      // the anchor component (3, 2) stands 1.01 cm east of its place
    ExtraComponent,   // a 65th landscape component east of the grid
    SecondStream,     // a second actor showing SM_FocalStream
    SecondStreamCase, // a second actor whose mesh is named SM_FOCALSTREAM
    GridMissing,      // no height grid file
    GridShort,        // the height grid file one byte short
    GridLong,         // the height grid file one byte long
    WeightsMissing,   // no weight grid file
    WeightsShort,     // the weight grid file one byte short
};

struct FValleyOptions
{
    std::filesystem::path ProjectDir;
    std::filesystem::path ContentDir;  // the hand-made pieces: materials and lights
    std::set<EValleyFault> Faults;
    std::vector<std::string> WithoutAssets;  // asset paths left out of the manifest
    std::optional<std::filesystem::path> Preview;

    bool Has(EValleyFault Fault) const { return Faults.count(Fault) != 0; }
};

// Reads the command line; on a mistake returns the message to show.
std::optional<std::string> ParseValleyOptions(int Argc, const char* const* Argv, FValleyOptions& Options);

const char* ValleyUsage();
