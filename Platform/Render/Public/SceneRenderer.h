#pragma once

#include "RenderScene.h"

#include <cstdint>
#include <memory>
#include <vector>

/** What the last frame cost and used. */
struct FRenderStats
{
	int MeshItems = 0;
	int DrawnItems = 0;
	int DrawCalls = 0;
	std::int64_t Triangles = 0;
	int LatticeChunks = 0;
	std::uint64_t Uploads = 0;
	double UploadSeconds = 0.0;
	float ExposureEV = 0.f;
};

/**
 * Draws a scene with GL 3.3 core into the current context: the meshes lit by the
 * scene's lights over a sky, tonemapped with the scene's exposure, then the HUD.
 * The window and the offscreen screenshots share this one path.
 */
class FSceneRenderer
{
public:
	/** Needs a current GL 3.3 core context; throws std::runtime_error when a shader fails. */
	FSceneRenderer();
	~FSceneRenderer();
	FSceneRenderer(const FSceneRenderer&) = delete;
	FSceneRenderer& operator=(const FSceneRenderer&) = delete;

	/**
	 * Renders into framebuffer Target (0: the window). DeltaSeconds moves the
	 * exposure towards the scene's; a negative value sets it there at once.
	 */
	void Render(const FRenderScene& Scene, int Width, int Height, unsigned Target, float DeltaSeconds);

	/** Renders offscreen and reads the image back: RGBA8, top row first. */
	void RenderToImage(const FRenderScene& Scene, int Width, int Height, float DeltaSeconds, std::vector<std::uint8_t>& OutRgba);

	const FRenderStats& LastStats() const;

	/**
	 * How coarse height fields may be drawn: the largest height error and the
	 * largest quad a chunk may show on screen, in pixels.
	 */
	void SetTerrainDetail(float MaxErrorPixels, float MaxQuadPixels);

	/** Whether depth runs from 1 at the near plane to 0 at infinity (the GL has clip control). */
	bool UsesReversedDepth() const;

private:
	struct FImpl;
	std::unique_ptr<FImpl> Impl;
};
