#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

class FValleyShape;

// A top-down picture of the valley for people: the ground shaded from the
// north-west in its weight colours, the starting river in blue. North (row
// 1008) is at the top.
void WritePreviewImage(const std::filesystem::path& Path, const FValleyShape& Shape, const std::vector<double>& Heights,
                       const std::vector<std::uint8_t>& Weights);
