#pragma once

#include "FramePresenter.h"

class FFrameDriver;

/**
 * The program's presenter: a window that plays the game, or in a headless
 * run an offscreen renderer that only draws the frames it writes. Both draw
 * through the same renderer and write screenshots the same way.
 */
std::unique_ptr<IFramePresenter> MakeFramePresenter(const FProgramOptions& Options, FString& OutError);

/**
 * Whether the game holds the mouse now: the viewport captures it and the
 * player controller hides the cursor (Escape in the game lets it go).
 */
bool WantsMouseCaptured(const FFrameDriver& Driver);

/** Whether a window can be opened here; without one the program runs headless. */
bool CanOpenWindow();
