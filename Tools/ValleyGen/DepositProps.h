#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FValleyShape;

// A deposit prop of the level: a static mesh actor without collision whose
// mesh comes from the deposits folder.
struct FDepositProp
{
    std::string Mesh;        // asset path
    double Location[3] = {}; // cm; stands on the ground, slightly sunk
    double Rotation[3] = {}; // pitch, yaw, roll in degrees
    double Scale = 1.0;
};

namespace DepositMeshes
{
inline constexpr const char* Boulder = "/Game/Terrain/DepositsR2/SM_DepositBoulder.SM_DepositBoulder";
inline constexpr const char* Stones = "/Game/Terrain/DepositsR2/SM_DepositStones.SM_DepositStones";
inline constexpr const char* Driftwood = "/Game/Terrain/DepositsR2/SM_DepositDriftwood.SM_DepositDriftwood";
}

// Stones and driftwood along the river, boulders on steep ground and scattered
// over the valley sides; none on the paddy ground, the dam site or the demo
// basin. Heights and weights are grid-ordered; the props stand on the ground
// the grid file describes.
std::vector<FDepositProp> PlaceDepositProps(const FValleyShape& Shape, const std::vector<std::uint16_t>& GridHeights,
                                            const std::vector<std::uint8_t>& Weights);
