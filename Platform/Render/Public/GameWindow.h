#pragma once

#include <memory>
#include <string>
#include <vector>

enum class EWindowEventKind : unsigned char
{
	KeyDown,
	KeyUp,
	/** Relative motion while the mouse is captured: X right, Y up. */
	MouseMove,
	/** Wheel steps in Y, away from the user positive. */
	Wheel,
	Quit,
};

struct FWindowEvent
{
	EWindowEventKind Kind = EWindowEventKind::KeyDown;
	/** The engine's key name ("W", "SpaceBar", "LeftMouseButton", ...) for key events. */
	const char* Key = nullptr;
	float X = 0.f;
	float Y = 0.f;
};

/**
 * A desktop window with a GL 3.3 core context, vsync, and the mouse either
 * captured (hidden, relative motion) or free. Only one exists at a time.
 */
class FGameWindow
{
public:
	/** Whether a display can be opened at all (no display: run headless). */
	static bool HasDisplay();
	/** Null with a reason in OutError. */
	static std::unique_ptr<FGameWindow> Open(int Width, int Height, const char* Title, std::string& OutError);
	~FGameWindow();
	FGameWindow(const FGameWindow&) = delete;
	FGameWindow& operator=(const FGameWindow&) = delete;

	/** Appends the events that arrived since the last call, in arrival order. */
	void PollEvents(std::vector<FWindowEvent>& Out);
	void SetMouseCaptured(bool bCaptured);
	bool IsMouseCaptured() const { return bCaptured; }
	void SetCursorVisible(bool bVisible);
	/** Shows the frame; waits for the display's refresh when vsync is on. */
	void Present();
	void GetDrawableSize(int& OutWidth, int& OutHeight) const;
	bool HasVsync() const { return bVsync; }

private:
	FGameWindow() = default;
	void* Window = nullptr;
	void* Context = nullptr;
	bool bCaptured = false;
	bool bVsync = false;
};

/** The engine's name of an SDL key or mouse button; null for keys the game does not know. */
const char* EngineKeyNameForScancode(int Scancode);
const char* EngineKeyNameForMouseButton(int Button);
