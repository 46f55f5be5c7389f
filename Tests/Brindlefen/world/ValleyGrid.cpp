/*
 * Reads a height file whole into memory and decodes two bytes per value.
 */
#include "ValleyGrid.h"

#include <fstream>
#include <iterator>

namespace ValleyGrid
{
std::vector<std::int32_t> StoredHeights(const std::string& ProjectDir)
{
	std::ifstream File(ProjectDir + "SourceArt/Transfer/HeightR2/Extracted/exports/Height_SouthFirst.r16", std::ios::binary);
	const std::vector<unsigned char> Bytes{std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>()};
	std::vector<std::int32_t> Stored(Bytes.size() / 2);
	for (std::size_t Index = 0; Index < Stored.size(); ++Index)
	{
		// The low byte comes first: bytes 16 and 39 give 16 + 256 * 39 = 10000.
		Stored[Index] = Bytes[2 * Index] + 256 * Bytes[2 * Index + 1];
	}
	return Stored;
}
}
