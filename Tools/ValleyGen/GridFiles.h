#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// The two exported grid files the river reach reads. Heights are stored as
// value = (cm + 600) * 65535 / 25600, so 0 is -600 cm and 65535 is 25000 cm.
namespace GridFiles
{
inline constexpr const char* HeightPath = "SourceArt/Transfer/HeightR2/Extracted/exports/Height_SouthFirst.r16";
inline constexpr const char* WeightPath = "SourceArt/Transfer/HeightR2/Extracted/exports/TerrainWeights_SouthFirst.rgb8";

std::uint16_t EncodeHeight(double HeightCm);

// Height the module reads back for a stored value (no edit offset).
double DecodeHeight(std::uint16_t Value);

std::vector<std::uint16_t> EncodeHeights(const std::vector<double>& HeightsCm);

// Little-endian, row-major, no header. SizeChange adds or drops bytes at the
// end, for files of the wrong size.
void WriteHeightFile(const std::filesystem::path& Path, const std::vector<std::uint16_t>& Values, int SizeChange);
void WriteWeightFile(const std::filesystem::path& Path, const std::vector<std::uint8_t>& Bytes, int SizeChange);

// Writes Bytes to Path, making its folders.
void WriteBytes(const std::filesystem::path& Path, const std::vector<std::uint8_t>& Bytes);
}
