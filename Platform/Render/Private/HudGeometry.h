#pragma once

#include "RenderScene.h"

#include <string>
#include <vector>

/** One HUD vertex in canvas pixels with its display (sRGB) colour. */
struct FHudVertex
{
	float X;
	float Y;
	float R;
	float G;
	float B;
	float A;
};

/**
 * The HUD's lines and texts as triangles: lines as quads covering the pixels
 * they pass, texts in a small bitmap font. Buffers are kept between frames.
 */
class FHudGeometry
{
public:
	/** Pixels per font unit at text scale 1. */
	static constexpr float FontScale = 1.5f;

	void Build(const FRenderHud& Hud);

	/** Width and height in pixels of a text line at a scale. */
	static float TextWidth(const std::string& Text, float Scale);
	static float TextHeight(float Scale);

	const std::vector<FHudVertex>& Vertices() const { return Triangles; }

private:
	void AddQuad(const float (&Corners)[4][2], const FRenderColor& Color);
	void AddLine(const FRenderHudLine& Line);
	void AddText(const FRenderHudText& Text, float OffsetX, float OffsetY, const FRenderColor& Color);

	std::vector<FHudVertex> Triangles;
	std::vector<char> FontQuads;
};
