/*
 * Connects the frame driver to its output, either a window on screen or an offscreen context that
 * draws only for screenshots. MakeFramePresenter picks one from the options and returns null with
 * an error text when it cannot be set up. BeginFrame prepares timing, input and canvas size,
 * EndFrame draws the result and writes a screenshot that has come due, and EndRun writes the one
 * meant for the end. Both presenters own their context, a view and a screenshot schedule, and
 * share WriteDue for the files.
 */
#include "FramePresenters.h"

#include "FrameView.h"
#include "GameWindow.h"
#include "OffscreenContext.h"

#include "Engine/GameViewportClient.h"
#include "FrameDriver.h"
#include "GameFramework/PlayerController.h"
#include "GameProgram.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace
{
/** A long stall (a breakpoint, a dragged window) counts as this much game time at most. */
constexpr double MaxWindowFrameSeconds = 0.25;

void Report(const FFrameDriver& Driver, const FString& File, bool bWritten, const FString& Error)
{
	if (bWritten)
	{
		std::cout << "--- screenshot at " << *FString::Printf(TEXT("%.3f"), Driver.GetGameTime()) << " s: " << *File << '\n';
	}
	else
	{
		std::cerr << "brindlefen: " << *Error << '\n';
	}
}

// An empty File means nothing is due and is tested first, so the view is built only when a picture
// will be written. Without a world to show, no file is written.
void WriteDue(FFrameView& View, const FFrameDriver& Driver, const FString& File, int32 Width, int32 Height)
{
	if (File.IsEmpty() || !View.Build(Driver))
	{
		return;
	}
	FString Error;
	// Error is passed by reference, so Report reads it after WriteScreenshot has filled it, in
	// whatever order the arguments are evaluated.
	Report(Driver, File, WriteScreenshot(View, Width, Height, File, Error), Error);
}

/** The player's window: its input goes to the driver, every frame is drawn and shown. */
class FWindowPresenter : public IFramePresenter
{
public:
	FWindowPresenter(std::unique_ptr<FGameWindow> InWindow, const FProgramOptions& Options)
		: Window(std::move(InWindow))
		, View(Options)
		, Schedule(Options)
		, bFixedFrameTime(Options.FrameTime > 0.0)
		, ImageWidth(Options.ImageWidth)
		, ImageHeight(Options.ImageHeight)
	{
	}

	// Returns false on a quit event, at once: later events of that poll are dropped and the canvas
	// size is left alone. With a fixed frame time, Timing keeps the values the caller put in.
	bool BeginFrame(FFrameDriver& Driver, FFrameTiming& Timing) override
	{
		const auto Now = std::chrono::steady_clock::now();
		// The first frame has no predecessor to measure from, so it counts as a sixtieth of a
		// second.
		const double Elapsed = bStarted ? std::chrono::duration<double>(Now - LastFrame).count() : 1.0 / 60.0;
		if (!bStarted)
		{
			FirstFrame = Now;
		}
		bStarted = true;
		LastFrame = Now;
		++Frames;
		if (!bFixedFrameTime)
		{
			// Only game time is capped: a stall of 2 s gives GameDt 0.25 but RealDt 2.
			Timing.GameDt = static_cast<float>(std::min(Elapsed, MaxWindowFrameSeconds));
			Timing.RealDt = Elapsed;
		}
		FrameSeconds = static_cast<float>(Elapsed);
		Events.clear();
		Window->PollEvents(Events);
		for (const FWindowEvent& Event : Events)
		{
			switch (Event.Kind)
			{
			case EWindowEventKind::Quit: return false;
			case EWindowEventKind::KeyDown: Driver.Press(FKey(Event.Key)); break;
			case EWindowEventKind::KeyUp: Driver.Release(FKey(Event.Key)); break;
			case EWindowEventKind::MouseMove: Driver.MouseMove(Event.X, Event.Y); break;
			case EWindowEventKind::Wheel: Driver.Wheel(Event.Y); break;
			}
		}
		int32 Width = 0, Height = 0;
		Window->GetDrawableSize(Width, Height);
		// The drawable size may be zero, and the canvas is kept at least one pixel each way.
		Driver.SetCanvasSize(std::max(Width, 1), std::max(Height, 1));
		return true;
	}

	void EndFrame(FFrameDriver& Driver) override
	{
		// Done after the driver's frame, so a cursor or capture change made during it takes effect
		// now, even if there is no world to draw.
		FollowMouseMode(Driver);
		if (!View.Build(Driver))
		{
			return;
		}
		int32 Width = 0, Height = 0;
		Window->GetDrawableSize(Width, Height);
		View.Renderer.Render(View.Scene, Width, Height, 0, FrameSeconds);
		Window->Present();
		// Comes after Present and draws the scene again at the image size, which can differ from
		// the window's. DueAfter moves the schedule on, so it must be asked once a frame.
		WriteDue(View, Driver, Schedule.DueAfter(Driver.GetGameTime()), ImageWidth, ImageHeight);
	}

	void EndRun(FFrameDriver& Driver) override
	{
		WriteDue(View, Driver, Schedule.AtEnd(), ImageWidth, ImageHeight);
		// Measured from the first BeginFrame to the last, which spans one interval fewer than
		// there are frames: 61 frames over 1 s make 60 a second.
		const double Seconds = std::chrono::duration<double>(LastFrame - FirstFrame).count();
		if (Frames > 1 && Seconds > 0.0)
		{
			std::cout << "--- " << Frames << " frames in " << *FString::Printf(TEXT("%.1f s: %.1f"), Seconds, (Frames - 1) / Seconds)
					  << " frames a second\n";
		}
	}

private:
	void FollowMouseMode(const FFrameDriver& Driver)
	{
		const bool bCaptured = WantsMouseCaptured(Driver);
		Window->SetMouseCaptured(bCaptured);
		Window->SetCursorVisible(!bCaptured);
	}

	// Declared before View, so it is built first and destroyed last, and the view's renderer never
	// outlives the window.
	std::unique_ptr<FGameWindow> Window;
	FFrameView View;
	FScreenshotSchedule Schedule;
	std::vector<FWindowEvent> Events;
	std::chrono::steady_clock::time_point FirstFrame;
	std::chrono::steady_clock::time_point LastFrame;
	int64 Frames = 0;
	bool bStarted = false;
	bool bFixedFrameTime;
	float FrameSeconds = 0.f;
	int32 ImageWidth;
	int32 ImageHeight;
};

/** A headless run: nothing is drawn but the frames that are written. */
class FOffscreenPresenter : public IFramePresenter
{
public:
	FOffscreenPresenter(std::unique_ptr<FOffscreenContext> InContext, const FProgramOptions& Options)
		: Context(std::move(InContext))
		, View(Options)
		, Schedule(Options)
		, Width(Options.ImageWidth)
		, Height(Options.ImageHeight)
	{
	}

	bool BeginFrame(FFrameDriver& Driver, FFrameTiming& Timing) override
	{
		(void)Timing;
		Driver.SetCanvasSize(Width, Height);
		return true;
	}

	// DueAfter gives an empty name on frames without a screenshot, and WriteDue then returns
	// before building or drawing.
	void EndFrame(FFrameDriver& Driver) override { WriteDue(View, Driver, Schedule.DueAfter(Driver.GetGameTime()), Width, Height); }

	void EndRun(FFrameDriver& Driver) override { WriteDue(View, Driver, Schedule.AtEnd(), Width, Height); }

private:
	// Never called after construction; it is held to keep the context alive, and stands before
	// View so that it outlives the renderer.
	std::unique_ptr<FOffscreenContext> Context;
	FFrameView View;
	FScreenshotSchedule Schedule;
	int32 Width;
	int32 Height;
};

// Runs Make and turns a std::exception into a null result with its text in OutError. A window or
// context already moved into the presenter is released as the failed constructor unwinds.
template <typename TFunction>
std::unique_ptr<IFramePresenter> Guarded(FString& OutError, TFunction&& Make)
{
	// A renderer that cannot compile its shaders reports why instead of ending the program.
	try
	{
		return Make();
	}
	catch (const std::exception& Failure)
	{
		OutError = FString(Failure.what());
		return nullptr;
	}
}
}

// A shown cursor overrides the viewport's capture mode. Without a controller no cursor is assumed,
// and without a viewport capture is assumed, so with neither the mouse is captured.
bool WantsMouseCaptured(const FFrameDriver& Driver)
{
	const APlayerController* Controller = Driver.GetPlayerController();
	const UGameViewportClient* Viewport = Driver.GetGameViewport();
	const bool bCursor = Controller != nullptr && Controller->bShowMouseCursor;
	const bool bCapture = Viewport == nullptr || Viewport->GetMouseCaptureMode() != EMouseCaptureMode::NoCapture;
	return bCapture && !bCursor;
}

bool CanOpenWindow()
{
	return FGameWindow::HasDisplay();
}

// The caller owns the result. A window that fails to open is an error, with no fall-back to the
// headless presenter.
std::unique_ptr<IFramePresenter> MakeFramePresenter(const FProgramOptions& Options, FString& OutError)
{
	std::string Error;
	if (Options.bHeadless)
	{
		std::unique_ptr<FOffscreenContext> Context = FOffscreenContext::Create(Error);
		if (!Context)
		{
			OutError = FString(Error.c_str());
			return nullptr;
		}
		return Guarded(OutError, [&] { return std::make_unique<FOffscreenPresenter>(std::move(Context), Options); });
	}
	std::unique_ptr<FGameWindow> Window = FGameWindow::Open(Options.ImageWidth, Options.ImageHeight, "Brindlefen", Error);
	if (!Window)
	{
		OutError = FString(Error.c_str());
		return nullptr;
	}
	return Guarded(OutError, [&] { return std::make_unique<FWindowPresenter>(std::move(Window), Options); });
}
