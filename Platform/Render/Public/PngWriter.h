#pragma once

#include <cstdint>
#include <string>
#include <vector>

/** Writes RGBA8 pixels, top row first, as a PNG; false when the file cannot be written. */
bool WritePng(const std::string& Path, int Width, int Height, const std::vector<std::uint8_t>& Rgba);
