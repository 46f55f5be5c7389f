// IFramePresenter: how the program shows its frames. Without a window the program
// runs headless (it prints HUD lines at the times asked); a window presenter
// takes the window's keyboard and mouse events and hands them to the frame
// driver before each frame, and draws the world and the HUD's canvas after it.
#pragma once

#include "CoreMinimal.h"

#include <functional>
#include <memory>

class FFrameDriver;
struct FProgramOptions;

struct FFrameTiming
{
	// Game time of the frame, and real time for the platform clock.
	float GameDt = 1.0f / 60.0f;
	double RealDt = 1.0 / 60.0;
};

class IFramePresenter
{
public:
	virtual ~IFramePresenter() = default;
	// Before each frame: deliver the window's input through Driver and set the
	// frame's timing (it comes set to the fixed frame time, when the program was
	// given one). False ends the run, as closing the window does.
	virtual bool BeginFrame(FFrameDriver& Driver, FFrameTiming& InOutTiming) = 0;
	// After each frame, the HUD drawn on the driver's canvas.
	virtual void EndFrame(FFrameDriver& Driver) = 0;
	// Once after the last frame, while the world still stands.
	virtual void EndRun(FFrameDriver& Driver) { (void)Driver; }
};

// Makes the window presenter, or null with the reason in OutError. In a
// headless run that asks for a screenshot it makes the offscreen presenter,
// which only draws the frames to be written.
using FWindowPresenterFactory =
	std::function<std::unique_ptr<IFramePresenter>(const FProgramOptions& Options, FString& OutError)>;
