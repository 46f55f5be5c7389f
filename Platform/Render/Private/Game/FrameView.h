#pragma once

#include "RenderScene.h"
#include "SceneRenderer.h"
#include "WorldRenderView.h"

#include "CoreMinimal.h"

class FFrameDriver;
class UCanvas;
struct FProgramOptions;

/** The canvas's recorded lines and texts as the renderer's HUD. */
void FillHud(const UCanvas& Canvas, FRenderHud& Out);

/**
 * One frame of the game as the renderer sees it: the world, the player's view
 * (or the fixed view the options give) and the HUD.
 */
class FFrameView
{
public:
	explicit FFrameView(const FProgramOptions& Options);

	/** Gathers the frame from the driver; false when there is no world. */
	bool Build(const FFrameDriver& Driver);

	FRenderScene Scene;
	FSceneRenderer Renderer;

private:
	FWorldRenderView World;
	bool bFixedView = false;
	FRenderCamera FixedCamera;
};

/** When to write screenshots and under which names. */
class FScreenshotSchedule
{
public:
	explicit FScreenshotSchedule(const FProgramOptions& Options);

	bool IsEmpty() const { return File.IsEmpty(); }
	/** The file due after a frame that ended at GameTime, once per time; empty when none is due. */
	FString DueAfter(double GameTime);
	/** The file for the end of the run: set when no times were asked for. */
	FString AtEnd() const;

private:
	FString NameFor(double Time) const;

	FString File;
	TArray<double> Times;
	int32 Next = 0;
};

/** Renders the frame offscreen or from the window's buffer and writes it; reports on Out. */
bool WriteScreenshot(FFrameView& View, int32 Width, int32 Height, const FString& File, FString& OutError);
