#include "HudGeometry.h"

#include "RenderMath.h"

#include <algorithm>
#include <cmath>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_easy_font.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace
{
FRenderColor Display(const FRenderColor& Linear)
{
	return {LinearToSrgb(Linear.R), LinearToSrgb(Linear.G), LinearToSrgb(Linear.B), std::clamp(Linear.A, 0.f, 1.f)};
}

/** A dark copy one pixel down and right keeps light text legible on a bright sky. */
constexpr float ShadowAlpha = 0.55f;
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
		AddText(Text, 1.f, 1.f, {0.f, 0.f, 0.f, ShadowAlpha * std::clamp(Text.Color.A, 0.f, 1.f)});
		AddText(Text, 0.f, 0.f, Display(Text.Color));
	}
}

float FHudGeometry::TextWidth(const std::string& Text, float Scale)
{
	return static_cast<float>(stb_easy_font_width(const_cast<char*>(Text.c_str()))) * FontScale * Scale;
}

float FHudGeometry::TextHeight(float Scale)
{
	// Capitals stand 7 units tall; descenders reach 2 units below.
	return 9.f * FontScale * Scale;
}

void FHudGeometry::AddQuad(const float (&C)[4][2], const FRenderColor& Color)
{
	const auto Vertex = [&](int I) { return FHudVertex{C[I][0], C[I][1], Color.R, Color.G, Color.B, Color.A}; };
	Triangles.insert(Triangles.end(), {Vertex(0), Vertex(1), Vertex(2), Vertex(0), Vertex(2), Vertex(3)});
}

void FHudGeometry::AddLine(const FRenderHudLine& Line)
{
	// Pixel (x, y) has its centre at (x + 0.5, y + 0.5): a one-pixel line from
	// (954, 540) to (966, 540) covers that row from column 954 to 966.
	const float X0 = Line.X0 + 0.5f, Y0 = Line.Y0 + 0.5f, X1 = Line.X1 + 0.5f, Y1 = Line.Y1 + 0.5f;
	const float Length = std::hypot(X1 - X0, Y1 - Y0);
	const float Half = std::max(Line.Thickness, 1.f) * 0.5f;
	const float DX = Length > 0.f ? (X1 - X0) / Length : 1.f, DY = Length > 0.f ? (Y1 - Y0) / Length : 0.f;
	const float NX = -DY * Half, NY = DX * Half, EX = DX * Half, EY = DY * Half;
	const float Corners[4][2] = {{X0 - EX + NX, Y0 - EY + NY}, {X1 + EX + NX, Y1 + EY + NY}, {X1 + EX - NX, Y1 + EY - NY}, {X0 - EX - NX, Y0 - EY - NY}};
	AddQuad(Corners, Display(Line.Color));
}

void FHudGeometry::AddText(const FRenderHudText& Text, float OffsetX, float OffsetY, const FRenderColor& Color)
{
	if (Text.Text.empty())
	{
		return;
	}
	// The font writes about 270 bytes per character at most.
	FontQuads.resize(std::max<std::size_t>(FontQuads.size(), Text.Text.size() * 300 + 64));
	unsigned char White[4] = {255, 255, 255, 255};
	const int QuadCount = stb_easy_font_print(0.f, 0.f, const_cast<char*>(Text.Text.c_str()), White, FontQuads.data(), static_cast<int>(FontQuads.size()));
	const float Scale = FontScale * std::max(Text.Scale, 0.f);
	// Each font vertex is x, y, z as floats and four colour bytes.
	const float* Quad = reinterpret_cast<const float*>(FontQuads.data());
	for (int Q = 0; Q < QuadCount; ++Q, Quad += 16)
	{
		float Corners[4][2];
		for (int V = 0; V < 4; ++V)
		{
			Corners[V][0] = Text.X + OffsetX + Quad[V * 4] * Scale;
			Corners[V][1] = Text.Y + OffsetY + Quad[V * 4 + 1] * Scale;
		}
		AddQuad(Corners, Color);
	}
}
