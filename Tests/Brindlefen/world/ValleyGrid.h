// The demo valley's height grid file read straight from disk, for expectations.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ValleyGrid
{
/** The stored values of vertex (i, j) at index i + j * 1009; empty when the file is missing. */
std::vector<std::int32_t> StoredHeights(const std::string& ProjectDir);
}
