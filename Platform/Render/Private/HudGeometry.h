#pragma once

#include "HudGlyphAtlas.h"
#include "RenderScene.h"

#include <vector>

/** One HUD vertex in canvas pixels, its place in the glyph atlas (negative: none) and its display (sRGB) colour. */
struct FHudVertex
{
	float X;
	float Y;
	float U;
	float V;
	float R;
	float G;
	float B;
	float A;
};

/** Height in pixels of a text's line: its font's size at its scale. */
float HudLineHeight(const FRenderHudText& Text);

/**
 * The HUD's lines and texts as triangles: lines as quads covering the pixels
 * they pass, texts as glyph quads of the HUD's TrueType face. Buffers are kept
 * between frames.
 */
class FHudGeometry
{
public:
	/** Reads the HUD's face; throws std::runtime_error when it cannot. */
	FHudGeometry();

	void Build(const FRenderHud& Hud);

	const std::vector<FHudVertex>& Vertices() const { return Triangles; }
	const FHudGlyphAtlas& Atlas() const { return Glyphs; }

private:
	void AddQuad(const float (&Corners)[4][2], const float (&UV)[4][2], const FRenderColor& Color);
	void AddLine(const FRenderHudLine& Line);
	void AddText(float OffsetX, float OffsetY, const FRenderColor& Color);

	FHudGlyphAtlas Glyphs;
	std::vector<FHudVertex> Triangles;
	std::vector<FHudGlyphQuad> TextQuads;
};
