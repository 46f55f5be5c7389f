// The HUD's TrueType face: read from the file the build found or refused with
// the file's name, text decoded to the glyphs it has, and lines laid out in
// proportion, also once the glyph atlas is full.

#include "HudFont.h"
#include "HudGlyphAtlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

TEST(HudFont, AFileThatIsNoFontIsRefusedByName)
{
	const std::filesystem::path NotAFont = std::filesystem::temp_directory_path() / "brindlefen-hud-font-test.ttf";
	std::ofstream(NotAFont) << "plain text, long enough to be read as a font header";
	for (const std::string& Path : {NotAFont.string(), std::string("/nonexistent/DejaVuSans.ttf")})
	{
		try
		{
			FHudFont Font(Path);
			ADD_FAILURE() << "read " << Path;
		}
		catch (const std::runtime_error& Error)
		{
			EXPECT_NE(std::string(Error.what()).find(Path), std::string::npos) << Error.what();
			EXPECT_NE(std::string(Error.what()).find("fonts-dejavu-core"), std::string::npos) << Error.what();
		}
	}
	std::filesystem::remove(NotAFont);
}

TEST(HudFont, TextDecodesToTheCodepointsTheHudDraws)
{
	struct FCase
	{
		const char* What;
		std::string Text;
		std::vector<int> Codepoints;
	};
	const FCase Cases[] = {
		{"ASCII", "Ab 7|", {'A', 'b', ' ', '7', '|'}},
		{"Latin-1 in two bytes", "\xC2\xB0\xC3\xA9", {0xB0, 0xE9}},
		{"beyond Latin-1", "\xE2\x82\xAC!", {'?', '!'}},
		{"a control character", "a\tb", {'a', '?', 'b'}},
		{"a stray continuation byte", "\x80x", {'?', 'x'}},
		{"a sequence cut short", "x\xC3", {'x', '?'}},
		{"a sequence broken by ASCII", "\xE2\x82y", {'?', '?', 'y'}},
	};
	std::vector<int> Out;
	for (const FCase& Case : Cases)
	{
		DecodeHudText(Case.Text, Out);
		EXPECT_EQ(Out, Case.Codepoints) << Case.What;
	}
}

TEST(HudFont, WidthsAreProportionalAndGrowWithTheLine)
{
	const FHudFont& Font = FHudFont::Get();
	EXPECT_LT(Font.Width("iiii", 12.f) * 2.f, Font.Width("WWWW", 12.f));
	EXPECT_NEAR(Font.Width("Shift+W/S height", 24.f), 2.f * Font.Width("Shift+W/S height", 12.f), 1e-3f);
	EXPECT_EQ(Font.Width("", 12.f), 0.f);
	// Capitals stand within the line, below its top.
	EXPECT_GT(Font.Ascent(12.f), 7.f);
	EXPECT_LT(Font.Ascent(12.f), 12.f);
}

TEST(HudGlyphAtlas, LinesKeepTheirWidthOnceTheAtlasIsFull)
{
	const FHudFont& Font = FHudFont::Get();
	FHudGlyphAtlas Atlas(Font);
	const std::string Text = "WALL | Wheel rotate, Ctrl 5 deg";
	// Each of these fills a good part of the atlas; the later ones no longer fit.
	for (const float Height : {64.f, 60.f, 56.f, 52.f, 48.f, 44.f, 40.f, 13.8f})
	{
		std::vector<FHudGlyphQuad> Quads;
		Atlas.Layout(Text, 24.f, 69.f, Height, Quads);
		ASSERT_FALSE(Quads.empty()) << Height;
		float Left = Quads.front().X0, Right = Quads.front().X1, Top = Quads.front().Y0, Bottom = Quads.front().Y1;
		for (std::size_t I = 1; I < Quads.size(); ++I)
		{
			EXPECT_GT(Quads[I].X0, Quads[I - 1].X0) << Height;
			Left = std::min(Left, Quads[I].X0);
			Right = std::max(Right, Quads[I].X1);
			Top = std::min(Top, Quads[I].Y0);
			Bottom = std::max(Bottom, Quads[I].Y1);
		}
		const float Advance = Font.Width(Text, Height);
		EXPECT_NEAR(Left, 24.f, 0.15f * Height) << Height;
		EXPECT_NEAR(Right, 24.f + Advance, 0.15f * Height) << Height;
		EXPECT_GE(Top, 69.f - 2.f) << Height;
		EXPECT_LE(Bottom, 69.f + Height + 2.f) << Height;
	}
	EXPECT_LT(Atlas.Revision(), 8u) << "some sizes were scaled from others";
	EXPECT_GT(Atlas.Revision(), 1u);
}
