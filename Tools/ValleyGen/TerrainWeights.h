#pragma once

#include <cstdint>
#include <vector>

class FValleyShape;

// The three weight bytes of every vertex, in the weight grid file's order:
// byte 0 grass (topsoil under turf: drains freely, modest fertility),
// byte 1 rock (bare rock, scree and river gravel: sheds water, barren),
// byte 2 silt (river silt and sand: holds water, fertile).
// The three always add up to 255.
std::vector<std::uint8_t> ComputeTerrainWeights(const FValleyShape& Shape, const std::vector<double>& Heights);
