/*
 * Turns the HUD's lines and texts into one list of coloured triangles. Build starts the list anew
 * and adds the lines before the texts, so in drawing order texts lie on top. Each text is laid out
 * once into TextQuads, which AddText then repeats for every shade and finally for the text itself.
 */
#include "HudGeometry.h"

#include "RenderMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// The colour channels go from linear to sRGB; alpha is a coverage, so it is only clamped.
FRenderColor Display(const FRenderColor& Linear)
{
	return {LinearToSrgb(Linear.R), LinearToSrgb(Linear.G), LinearToSrgb(Linear.B), std::clamp(Linear.A, 0.f, 1.f)};
}

/**
 * Dark copies under a text keep it legible on a bright sky: a shadow one pixel
 * down and right, and a faint rim one pixel to each side.
 */
struct FHudShade
{
	float X, Y, Alpha;
};
constexpr FHudShade Shades[] = {{1.f, 1.f, 0.75f}, {-1.f, 0.f, 0.3f}, {1.f, 0.f, 0.3f}, {0.f, -1.f, 0.3f}, {0.f, 1.f, 0.3f}};

// Negative texture coordinates mark a quad without a glyph, as lines use.
constexpr float NoGlyph[4][2] = {{-1.f, -1.f}, {-1.f, -1.f}, {-1.f, -1.f}, {-1.f, -1.f}};
}

float HudLineHeight(const FRenderHudText& Text)
{
	// Each factor is limited by itself, as two negative ones would multiply to a positive height.
	return std::max(Text.FontHeight, 0.f) * std::max(Text.Scale, 0.f);
}

FHudGeometry::FHudGeometry()
	: Glyphs(FHudFont::Get())
{
}

void FHudGeometry::Build(const FRenderHud& Hud)
{
	Triangles.clear();
	for (const FRenderHudLine& Line : Hud.Lines)
	{
		AddLine(Line);
	}
	for (const FRenderHudText& Text : Hud.Texts)
	{
		TextQuads.clear();
		Glyphs.Layout(Text.Text, Text.X, Text.Y, HudLineHeight(Text), TextQuads);
		for (const FHudShade& Shade : Shades)
		{
			// The shades fade with their text: at alpha 0.5 the shadow's 0.75 becomes 0.375.
			AddText(Shade.X, Shade.Y, {0.f, 0.f, 0.f, Shade.Alpha * std::clamp(Text.Color.A, 0.f, 1.f)});
		}
		AddText(0.f, 0.f, Display(Text.Color));
	}
}

void FHudGeometry::AddQuad(const float (&C)[4][2], const float (&UV)[4][2], const FRenderColor& Color)
{
	const auto Vertex = [&](int I) { return FHudVertex{C[I][0], C[I][1], UV[I][0], UV[I][1], Color.R, Color.G, Color.B, Color.A}; };
	// The corners must run around the quad, because it is split along the diagonal from 0 to 2.
	Triangles.insert(Triangles.end(), {Vertex(0), Vertex(1), Vertex(2), Vertex(0), Vertex(2), Vertex(3)});
}

void FHudGeometry::AddLine(const FRenderHudLine& Line)
{
	// Pixel (x, y) has its centre at (x + 0.5, y + 0.5): a one-pixel line from
	// (954, 540) to (966, 540) covers that row from column 954 to 966.
	const float X0 = Line.X0 + 0.5f, Y0 = Line.Y0 + 0.5f, X1 = Line.X1 + 0.5f, Y1 = Line.Y1 + 0.5f;
	const float Length = std::hypot(X1 - X0, Y1 - Y0);
	const float Half = std::max(Line.Thickness, 1.f) * 0.5f;
	// A line without length gets the direction (1, 0) and becomes a square as wide as its
	// thickness.
	const float DX = Length > 0.f ? (X1 - X0) / Length : 1.f, DY = Length > 0.f ? (Y1 - Y0) / Length : 0.f;
	// N reaches half the thickness to the side and E as far beyond each end. The line in the
	// example above, one pixel thick, spans 954 to 967 across and 540 to 541 down.
	const float NX = -DY * Half, NY = DX * Half, EX = DX * Half, EY = DY * Half;
	const float Corners[4][2] = {{X0 - EX + NX, Y0 - EY + NY}, {X1 + EX + NX, Y1 + EY + NY}, {X1 + EX - NX, Y1 + EY - NY}, {X0 - EX - NX, Y0 - EY - NY}};
	AddQuad(Corners, NoGlyph, Display(Line.Color));
}

void FHudGeometry::AddText(float OffsetX, float OffsetY, const FRenderColor& Color)
{
	for (const FHudGlyphQuad& Q : TextQuads)
	{
		const float Corners[4][2] = {{Q.X0 + OffsetX, Q.Y0 + OffsetY}, {Q.X1 + OffsetX, Q.Y0 + OffsetY}, {Q.X1 + OffsetX, Q.Y1 + OffsetY}, {Q.X0 + OffsetX, Q.Y1 + OffsetY}};
		const float UV[4][2] = {{Q.U0, Q.V0}, {Q.U1, Q.V0}, {Q.U1, Q.V1}, {Q.U0, Q.V1}};
		AddQuad(Corners, UV, Color);
	}
}
