#include "HudGlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Line heights rendered into the bitmap; larger and smaller text is scaled from these. */
constexpr float MinRendered = 4.f;
constexpr float MaxRendered = 64.f;
}

FHudGlyphAtlas::FHudGlyphAtlas(const FHudFont& InFont)
	: Font(InFont)
	, Bitmap(static_cast<std::size_t>(Size) * Size, 0)
{
	// One texel of padding keeps neighbours out of a glyph's filtered edge.
	stbtt_PackBegin(&Packer, Bitmap.data(), Size, Size, 0, 1, nullptr);
	stbtt_PackSetOversampling(&Packer, 2, 1);
}

FHudGlyphAtlas::~FHudGlyphAtlas()
{
	stbtt_PackEnd(&Packer);
}

const FHudGlyphAtlas::FLineSize* FHudGlyphAtlas::SizeFor(float PixelHeight)
{
	const float Wanted = std::clamp(PixelHeight, MinRendered, MaxRendered);
	const FLineSize* Nearest = nullptr;
	for (const std::unique_ptr<FLineSize>& Line : Sizes)
	{
		if (Line->PixelHeight == Wanted)
		{
			return Line.get();
		}
		if (Nearest == nullptr || std::fabs(Line->PixelHeight - Wanted) < std::fabs(Nearest->PixelHeight - Wanted))
		{
			Nearest = Line.get();
		}
	}
	// Once the bitmap is full, new sizes are drawn from the nearest one it holds.
	if (bFull)
	{
		return Nearest;
	}
	auto Line = std::make_unique<FLineSize>();
	Line->PixelHeight = Wanted;
	stbtt_pack_range Ranges[2] = {};
	Ranges[0] = {Wanted, 32, nullptr, AsciiCount, Line->Glyphs, 0, 0};
	Ranges[1] = {Wanted, 160, nullptr, GlyphCount - AsciiCount, Line->Glyphs + AsciiCount, 0, 0};
	if (!stbtt_PackFontRanges(&Packer, Font.Data(), 0, Ranges, 2))
	{
		bFull = true;
		return Nearest;
	}
	++Added;
	Sizes.push_back(std::move(Line));
	return Sizes.back().get();
}

void FHudGlyphAtlas::Layout(const std::string& Text, float X, float Y, float PixelHeight, std::vector<FHudGlyphQuad>& Out)
{
	const FLineSize* Line = PixelHeight > 0.f ? SizeFor(PixelHeight) : nullptr;
	if (Line == nullptr)
	{
		return;
	}
	const float Fit = PixelHeight / Line->PixelHeight;
	// A baseline on a whole pixel keeps the glyphs' rows as sharp as they were rendered.
	const float Baseline = std::round(Y + Font.Ascent(PixelHeight));
	DecodeHudText(Text, Codepoints);
	float PenX = 0.f, PenY = 0.f;
	for (std::size_t I = 0; I < Codepoints.size(); ++I)
	{
		if (I > 0)
		{
			PenX += Font.Kerning(Codepoints[I - 1], Codepoints[I], Line->PixelHeight);
		}
		stbtt_aligned_quad Q;
		stbtt_GetPackedQuad(Line->Glyphs, Size, Size, GlyphIndex(Codepoints[I]), &PenX, &PenY, &Q, 0);
		if (Q.x1 > Q.x0 && Q.y1 > Q.y0)
		{
			Out.push_back({X + Q.x0 * Fit, Baseline + Q.y0 * Fit, X + Q.x1 * Fit, Baseline + Q.y1 * Fit, Q.s0, Q.t0, Q.s1, Q.t1});
		}
	}
}
