/*
 * Writes 8-bit RGBA pixels as a PNG, returning false for sizes below one or too short a buffer.
 */
#include "PngWriter.h"

#include <stb_image_write.h>

bool WritePng(const std::string& Path, int Width, int Height, const std::vector<std::uint8_t>& Rgba)
{
	if (Width <= 0 || Height <= 0 || Rgba.size() < static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4)
	{
		return false;
	}
	return stbi_write_png(Path.c_str(), Width, Height, 4, Rgba.data(), Width * 4) != 0;
}
