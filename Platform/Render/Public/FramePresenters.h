#pragma once

#include "FramePresenter.h"

/**
 * The program's presenter: a window that plays the game, or in a headless
 * run an offscreen renderer that only draws the frames it writes. Both draw
 * through the same renderer and write screenshots the same way.
 */
std::unique_ptr<IFramePresenter> MakeFramePresenter(const FProgramOptions& Options, FString& OutError);

/** Whether a window can be opened here; without one the program runs headless. */
bool CanOpenWindow();
