#pragma once

#include "ValleyProject.h"

#include <optional>
#include <string>
#include <vector>

// What the river reach's set-up asks of the level and the grid files, worked
// out from the files the way the set-up's traces and formulas will see them.
namespace ReachSetupChecks
{
// Empty when the anchor trace at (-800, -16000) finds a component of 126
// quads and X scale 75 within 1 cm of (-9450, -18900); else what failed.
std::optional<std::string> AnchorFault(const FValleyProject& Project);

// Distinct ((X + 37800) / 9450, (Y + 37800) / 9450) keys, each rounded.
int TileKeyCount(const FValleyProject& Project);

// Static mesh actors whose mesh's object name is SM_FocalStream in any case.
int StreamCount(const FValleyProject& Project);

struct FProbeResult
{
    int Checked = 0;          // probes before the first failure (154 when all pass)
    bool bPassed = false;
    double Largest = 0.0;     // largest |trace - grid| seen
    int LargestColumn = -1;
    int LargestRow = -1;
};
FProbeResult CheckProbes(const FValleyProject& Project);

// The set-up's river profile: traced centreline + 24 cm, the ramp, the two
// monotone passes. Empty when a trace misses.
std::vector<double> RiverProfile(const FValleyProject& Project);

struct FWetEnds
{
    double FirstDeepest = -1e9;  // deepest start depth on the first end row, m
    double LastDeepest = -1e9;
};
// Native-bed model rows 0 and 11 (wet where the ramp level lies above the bed).
std::optional<FWetEnds> NativeBedEnds(const FValleyProject& Project);
// World water band rows 0 and 1007 (a boundary needs more than 0.015 m).
FWetEnds WorldBandEnds(const FValleyProject& Project, const std::vector<double>& Profile);

// Highest landscape point under the demo basin's 16 x 10 probes, or empty
// when one misses (no landscape, or ground above the traces' start at 20000).
std::optional<double> DemoBasinTop(const FValleyProject& Project);
}
