#pragma once

#include <stb_truetype.h>

#include <string>
#include <vector>

/**
 * The HUD's proportional TrueType face. Sizes are line heights in pixels: a
 * line PixelHeight tall holds the face's ascent above the baseline and its
 * descent below.
 */
class FHudFont
{
public:
	/** Reads the face from a TrueType file; throws std::runtime_error naming the file when it cannot. */
	explicit FHudFont(const std::string& Path);

	/** The face the build found, read on first use; throws as the constructor does, and again on the next call. */
	static const FHudFont& Get();

	/** Pixels from the top of a line to its baseline. */
	float Ascent(float PixelHeight) const;
	/** Advance width of a line of text, with kerning, in pixels. */
	float Width(const std::string& Text, float PixelHeight) const;
	/** Extra advance between two codepoints, pixels. */
	float Kerning(int First, int Second, float PixelHeight) const;

	const unsigned char* Data() const { return Bytes.data(); }

private:
	float ScaleFor(float PixelHeight) const;

	std::vector<unsigned char> Bytes;
	stbtt_fontinfo Info{};
	int AscentUnits = 0;
};

/** Codepoints the HUD draws: printable ASCII and Latin-1's letters and signs. */
bool IsHudCodepoint(int Codepoint);

/** UTF-8 text as codepoints; a malformed byte, or a codepoint the HUD does not draw, becomes '?'. */
void DecodeHudText(const std::string& Text, std::vector<int>& Out);
