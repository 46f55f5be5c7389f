/*
 * Gives the render tests meshes held in memory, a fixture that draws a scene offscreen into a byte
 * image, and a reader for single pixels of that image. A test fills the mesh source, points the
 * scene at it, calls Render and compares pixels.
 */
#pragma once

#include "OffscreenContext.h"
#include "RenderScene.h"
#include "SceneRenderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

/** Mesh data held by key, as a world view would serve it. */
class FTestMeshSource : public IRenderMeshSource
{
public:
	std::map<std::uint64_t, FRenderMeshData> Meshes;

	void FillMesh(std::uint64_t Key, FRenderMeshData& Out) const override
	{
		/* An unknown key leaves Out as the caller passed it. */
		const auto Found = Meshes.find(Key);
		if (Found != Meshes.end())
		{
			Out = Found->second;
		}
	}
};

/** An offscreen context and a renderer for one test. */
class FRenderTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		std::string Error;
		Context = FOffscreenContext::Create(Error);
		ASSERT_NE(Context, nullptr) << Error;
		Renderer = std::make_unique<FSceneRenderer>();
	}

	std::vector<std::uint8_t> Render(const FRenderScene& Scene, int Width, int Height)
	{
		std::vector<std::uint8_t> Image;
		Renderer->RenderToImage(Scene, Width, Height, -1.f, Image);
		return Image;
	}

	/* Declared before Renderer, so the renderer is destroyed first, while its context still
	   exists. */
	std::unique_ptr<FOffscreenContext> Context;
	std::unique_ptr<FSceneRenderer> Renderer;
};

struct FPixel
{
	int R, G, B;
};

inline FPixel PixelAt(const std::vector<std::uint8_t>& Image, int Width, int X, int Y)
{
	/* Four bytes per pixel, row by row: at width 320, pixel (192, 106) starts at byte (106 * 320 +
	   192) * 4 = 136448. */
	const std::size_t I = (static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(X)) * 4;
	return {Image[I], Image[I + 1], Image[I + 2]};
}
