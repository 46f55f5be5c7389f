#pragma once

#include "HudFont.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/** One glyph's box in canvas pixels and in the atlas, texture coordinates 0 to 1. */
struct FHudGlyphQuad
{
	float X0, Y0, X1, Y1;
	float U0, V0, U1, V1;
};

/**
 * The HUD face's glyphs as antialiased coverage in one 8-bit bitmap, which the
 * renderer keeps as a texture. Each line height is rendered on first use, twice
 * as fine across as on the canvas so that glyphs may sit between pixels.
 */
class FHudGlyphAtlas
{
public:
	static constexpr int Size = 1024;

	explicit FHudGlyphAtlas(const FHudFont& Font);
	~FHudGlyphAtlas();
	FHudGlyphAtlas(const FHudGlyphAtlas&) = delete;
	FHudGlyphAtlas& operator=(const FHudGlyphAtlas&) = delete;

	/** Appends the glyph boxes of a line of text PixelHeight tall whose top left is (X, Y). */
	void Layout(const std::string& Text, float X, float Y, float PixelHeight, std::vector<FHudGlyphQuad>& Out);

	const unsigned char* Pixels() const { return Bitmap.data(); }
	/** Changes whenever glyphs are added to the bitmap. */
	std::uint64_t Revision() const { return Added; }

private:
	/** Printable ASCII, then Latin-1 from 160 on. */
	static constexpr int AsciiCount = 95;
	static constexpr int GlyphCount = AsciiCount + 96;

	struct FLineSize
	{
		float PixelHeight = 0.f;
		stbtt_packedchar Glyphs[GlyphCount];
	};

	static int GlyphIndex(int Codepoint) { return Codepoint < 160 ? Codepoint - 32 : AsciiCount + Codepoint - 160; }
	const FLineSize* SizeFor(float PixelHeight);

	const FHudFont& Font;
	std::vector<unsigned char> Bitmap;
	stbtt_pack_context Packer{};
	std::vector<std::unique_ptr<FLineSize>> Sizes;
	std::uint64_t Added = 0;
	bool bFull = false;
	std::vector<int> Codepoints;
};
