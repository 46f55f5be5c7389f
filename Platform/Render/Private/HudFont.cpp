/*
 * Reads a TrueType face with stb_truetype, measures text in it and decodes UTF-8 for the HUD.
 * Measures are taken in font units and scaled to the line height asked for. Info points into
 * Bytes, so Bytes must stay unchanged for as long as the face is used.
 */
#include "HudFont.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

FHudFont::FHudFont(const std::string& Path)
{
	std::ifstream File(Path, std::ios::binary);
	Bytes.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	// stb_truetype reads the tables unchecked, so only a file that starts as a font goes further.
	const int Offset = Bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(Bytes.data(), 0) : -1;
	// A file that cannot be opened leaves Bytes empty, gets the offset -1 and ends here too.
	if (Offset < 0 || !stbtt_InitFont(&Info, Bytes.data(), Offset))
	{
		throw std::runtime_error("HUD font: cannot read a TrueType font from " + Path + " (Debian package fonts-dejavu-core)");
	}
	int Descent = 0, LineGap = 0;
	stbtt_GetFontVMetrics(&Info, &AscentUnits, &Descent, &LineGap);
}

const FHudFont& FHudFont::Get()
{
	static const FHudFont Font(BRINDLEFEN_HUD_FONT);
	return Font;
}

float FHudFont::ScaleFor(float PixelHeight) const
{
	return stbtt_ScaleForPixelHeight(&Info, PixelHeight);
}

float FHudFont::Ascent(float PixelHeight) const
{
	return static_cast<float>(AscentUnits) * ScaleFor(PixelHeight);
}

float FHudFont::Kerning(int First, int Second, float PixelHeight) const
{
	return static_cast<float>(stbtt_GetCodepointKernAdvance(&Info, First, Second)) * ScaleFor(PixelHeight);
}

float FHudFont::Width(const std::string& Text, float PixelHeight) const
{
	std::vector<int> Codepoints;
	DecodeHudText(Text, Codepoints);
	// Summed in whole font units and scaled once at the end, so no rounding builds up: advances of
	// 1000 and 1100 with a kerning of -50 make 2050 units.
	int Units = 0;
	for (std::size_t I = 0; I < Codepoints.size(); ++I)
	{
		int Advance = 0, Bearing = 0;
		stbtt_GetCodepointHMetrics(&Info, Codepoints[I], &Advance, &Bearing);
		Units += Advance + (I > 0 ? stbtt_GetCodepointKernAdvance(&Info, Codepoints[I - 1], Codepoints[I]) : 0);
	}
	return static_cast<float>(Units) * ScaleFor(PixelHeight);
}

bool IsHudCodepoint(int Codepoint)
{
	// Leaves out the control codes, 0 to 31 and 127 to 159.
	return (Codepoint >= 32 && Codepoint <= 126) || (Codepoint >= 160 && Codepoint <= 255);
}

void DecodeHudText(const std::string& Text, std::vector<int>& Out)
{
	Out.clear();
	const auto Byte = [&Text](std::size_t I) { return static_cast<unsigned char>(Text[I]); };
	for (std::size_t I = 0; I < Text.size();)
	{
		// A lead byte says how many continuation bytes follow and keeps the rest of its bits.
		const unsigned char Lead = Byte(I);
		struct FLead
		{
			unsigned char Mask, Match;
			int Extra;
		};
		// The bytes C3 A9 match the second entry: one byte follows, the lead keeps 3, and (3 << 6)
		// | 0x29 gives 233, an e with an acute accent.
		static constexpr FLead Leads[] = {{0x80, 0x00, 0}, {0xE0, 0xC0, 1}, {0xF0, 0xE0, 2}, {0xF8, 0xF0, 3}};
		int Extra = -1, Codepoint = 0;
		for (const FLead& L : Leads)
		{
			if ((Lead & L.Mask) == L.Match)
			{
				Extra = L.Extra;
				Codepoint = Lead & ~L.Mask;
				break;
			}
		}
		// A sequence cut off by the end of the text is not whole.
		bool bWhole = Extra >= 0 && I + static_cast<std::size_t>(Extra) < Text.size();
		for (int K = 1; bWhole && K <= Extra; ++K)
		{
			bWhole = (Byte(I + K) & 0xC0) == 0x80;
			Codepoint = (Codepoint << 6) | (Byte(I + K) & 0x3F);
		}
		Out.push_back(bWhole && IsHudCodepoint(Codepoint) ? Codepoint : '?');
		// A whole sequence is skipped at once, so an undrawn character leaves a single '?'. A
		// broken one advances by one byte, so C3 followed by 'A' gives "?A" and the letter
		// survives.
		I += bWhole ? static_cast<std::size_t>(Extra) + 1 : 1;
	}
}
