/*
 * Opens an SDL window with an OpenGL 3.3 core context and turns SDL's event queue into engine key
 * names and mouse deltas. Open returns either a complete window or null with an error text, and
 * each successful start of the video subsystem is paired with a quit, at once on failure and
 * otherwise in the destructor. PollEvents translates keys and buttons through the two name
 * functions and reports motion only while the mouse is captured. SetMouseCaptured records that
 * wish in bCaptured, which the focus events read but do not change.
 */
#include "GameWindow.h"

#include <SDL.h>

namespace
{
struct FKeyName
{
	SDL_Scancode Scancode;
	const char* Name;
};

// The keys the walker binds or polls, and the rest of the letters and digits
// under the engine's names so that bindings added later need no table change.
constexpr FKeyName KeyNames[] = {
	{SDL_SCANCODE_A, "A"}, {SDL_SCANCODE_B, "B"}, {SDL_SCANCODE_C, "C"}, {SDL_SCANCODE_D, "D"}, {SDL_SCANCODE_E, "E"},
	{SDL_SCANCODE_F, "F"}, {SDL_SCANCODE_G, "G"}, {SDL_SCANCODE_H, "H"}, {SDL_SCANCODE_I, "I"}, {SDL_SCANCODE_J, "J"},
	{SDL_SCANCODE_K, "K"}, {SDL_SCANCODE_L, "L"}, {SDL_SCANCODE_M, "M"}, {SDL_SCANCODE_N, "N"}, {SDL_SCANCODE_O, "O"},
	{SDL_SCANCODE_P, "P"}, {SDL_SCANCODE_Q, "Q"}, {SDL_SCANCODE_R, "R"}, {SDL_SCANCODE_S, "S"}, {SDL_SCANCODE_T, "T"},
	{SDL_SCANCODE_U, "U"}, {SDL_SCANCODE_V, "V"}, {SDL_SCANCODE_W, "W"}, {SDL_SCANCODE_X, "X"}, {SDL_SCANCODE_Y, "Y"},
	{SDL_SCANCODE_Z, "Z"},
	{SDL_SCANCODE_0, "Zero"}, {SDL_SCANCODE_1, "One"}, {SDL_SCANCODE_2, "Two"}, {SDL_SCANCODE_3, "Three"},
	{SDL_SCANCODE_4, "Four"}, {SDL_SCANCODE_5, "Five"}, {SDL_SCANCODE_6, "Six"}, {SDL_SCANCODE_7, "Seven"},
	{SDL_SCANCODE_8, "Eight"}, {SDL_SCANCODE_9, "Nine"},
	{SDL_SCANCODE_SPACE, "SpaceBar"}, {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_RETURN, "Enter"},
	{SDL_SCANCODE_TAB, "Tab"}, {SDL_SCANCODE_BACKSPACE, "BackSpace"},
	{SDL_SCANCODE_LSHIFT, "LeftShift"}, {SDL_SCANCODE_RSHIFT, "RightShift"},
	{SDL_SCANCODE_LCTRL, "LeftControl"}, {SDL_SCANCODE_RCTRL, "RightControl"},
	{SDL_SCANCODE_LALT, "LeftAlt"}, {SDL_SCANCODE_RALT, "RightAlt"},
	{SDL_SCANCODE_UP, "Up"}, {SDL_SCANCODE_DOWN, "Down"}, {SDL_SCANCODE_LEFT, "Left"}, {SDL_SCANCODE_RIGHT, "Right"},
};

SDL_Window* AsWindow(void* P)
{
	return static_cast<SDL_Window*>(P);
}
}

// Scancodes name a key's physical position, so bindings stay in place whatever the keyboard
// layout. A key outside the table gives null, and PollEvents drops it.
const char* EngineKeyNameForScancode(int Scancode)
{
	for (const FKeyName& Entry : KeyNames)
	{
		if (Entry.Scancode == Scancode)
		{
			return Entry.Name;
		}
	}
	return nullptr;
}

const char* EngineKeyNameForMouseButton(int Button)
{
	switch (Button)
	{
	case SDL_BUTTON_LEFT: return "LeftMouseButton";
	case SDL_BUTTON_RIGHT: return "RightMouseButton";
	case SDL_BUTTON_MIDDLE: return "MiddleMouseButton";
	default: return nullptr;
	}
}

namespace
{
/** Whether SDL drives a real screen: it falls back to drivers that show nothing. */
bool IsScreenDriver(const char* Driver)
{
	// SDL gives a null name while no video driver is running, and that counts as no screen.
	return Driver != nullptr && SDL_strcmp(Driver, "offscreen") != 0 && SDL_strcmp(Driver, "dummy") != 0 && SDL_strcmp(Driver, "evdev") != 0;
}

bool NamesDisplay()
{
	// A variable set to an empty string counts as not set.
	const auto Set = [](const char* Name) { const char* Value = SDL_getenv(Name); return Value != nullptr && Value[0] != '\0'; };
	return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER");
}
}

// Starts the video subsystem only to learn which driver SDL picks, then quits it again. SDL counts
// these starts, so a probe made while a window is open leaves that window's video running.
bool FGameWindow::HasDisplay()
{
	// Without a display named, probing would only print the system's complaints.
	if (!NamesDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		return false;
	}
	const bool bScreen = IsScreenDriver(SDL_GetCurrentVideoDriver());
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	return bScreen;
}

std::unique_ptr<FGameWindow> FGameWindow::Open(int Width, int Height, const char* Title, std::string& OutError)
{
	if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
	{
		OutError = std::string("no display: ") + SDL_GetError();
		return nullptr;
	}
	// SDL can start successfully on a driver that shows nothing, so success above does not yet
	// prove there is a screen.
	if (!IsScreenDriver(SDL_GetCurrentVideoDriver()))
	{
		OutError = "no display";
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return nullptr;
	}
	// The context attributes must be set before the window is created, because SDL chooses the
	// window's pixel format from them.
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
	SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
	SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
	// Asks for no depth bits in the window's own framebuffer, so drawing that needs a depth test
	// cannot count on one there.
	SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
	SDL_Window* Window = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
		SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
	if (Window == nullptr)
	{
		OutError = std::string("cannot open a window: ") + SDL_GetError();
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return nullptr;
	}
	SDL_GLContext Context = SDL_GL_CreateContext(Window);
	if (Context == nullptr)
	{
		// The error text is taken before the clean-up calls, which could replace it.
		OutError = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
		SDL_DestroyWindow(Window);
		SDL_QuitSubSystem(SDL_INIT_VIDEO);
		return nullptr;
	}
	std::unique_ptr<FGameWindow> Result(new FGameWindow());
	Result->Window = Window;
	Result->Context = Context;
	// Vsync keeps the frames steady; adaptive vsync first, where the driver has it.
	Result->bVsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
	return Result;
}

// Undoes Open in reverse order: the context goes before its window, the subsystem last. Relative
// mouse mode belongs to SDL as a whole, not to this window, so it is switched off first.
FGameWindow::~FGameWindow()
{
	SDL_SetRelativeMouseMode(SDL_FALSE);
	SDL_GL_DeleteContext(static_cast<SDL_GLContext>(Context));
	SDL_DestroyWindow(AsWindow(Window));
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Appends to Out without clearing it, so events left from an earlier call stay in front.
void FGameWindow::PollEvents(std::vector<FWindowEvent>& Out)
{
	SDL_Event Event;
	while (SDL_PollEvent(&Event))
	{
		switch (Event.type)
		{
		case SDL_QUIT:
			Out.push_back({EWindowEventKind::Quit});
			break;
		case SDL_KEYDOWN:
		case SDL_KEYUP:
			// Held keys repeat in the system; the game sees one press.
			if (Event.key.repeat == 0)
			{
				if (const char* Name = EngineKeyNameForScancode(Event.key.keysym.scancode))
				{
					Out.push_back({Event.type == SDL_KEYDOWN ? EWindowEventKind::KeyDown : EWindowEventKind::KeyUp, Name});
				}
			}
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
			// Mouse buttons travel as key events, so the receiver treats them like any other key.
			if (const char* Name = EngineKeyNameForMouseButton(Event.button.button))
			{
				Out.push_back({Event.type == SDL_MOUSEBUTTONDOWN ? EWindowEventKind::KeyDown : EWindowEventKind::KeyUp, Name});
			}
			break;
		case SDL_MOUSEMOTION:
			if (bCaptured)
			{
				// SDL counts y downwards, so it is negated: moving the mouse 5 units up arrives as
				// yrel -5 and leaves as +5.
				Out.push_back({EWindowEventKind::MouseMove, nullptr, static_cast<float>(Event.motion.xrel), static_cast<float>(-Event.motion.yrel)});
			}
			break;
		case SDL_MOUSEWHEEL:
		{
			// A flipped wheel reports its steps with the opposite sign; undoing that turns a y of
			// -1 into +1.
			const float Sign = Event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
			if (Event.wheel.y != 0)
			{
				Out.push_back({EWindowEventKind::Wheel, nullptr, 0.f, Sign * static_cast<float>(Event.wheel.y)});
			}
			break;
		}
		case SDL_WINDOWEVENT:
			// A window that loses focus lets the mouse go; the game keeps its own state.
			if (Event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && bCaptured)
			{
				// bCaptured stays true here, which is how the focus-gained branch knows to take
				// the mouse back.
				SDL_SetRelativeMouseMode(SDL_FALSE);
			}
			else if (Event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && bCaptured)
			{
				SDL_SetRelativeMouseMode(SDL_TRUE);
			}
			break;
		default:
			break;
		}
	}
}

void FGameWindow::SetMouseCaptured(bool bInCaptured)
{
	// Only a change of the wish reaches SDL, so repeating true while the window lacks focus does
	// not grab the mouse back.
	if (bInCaptured != bCaptured)
	{
		bCaptured = bInCaptured;
		SDL_SetRelativeMouseMode(bCaptured ? SDL_TRUE : SDL_FALSE);
	}
}

void FGameWindow::SetCursorVisible(bool bVisible)
{
	SDL_ShowCursor(bVisible ? SDL_ENABLE : SDL_DISABLE);
}

// Where Open got a swap interval accepted, this call can wait for the display's refresh and so
// paces the caller's loop.
void FGameWindow::Present()
{
	SDL_GL_SwapWindow(AsWindow(Window));
}

// Gives pixels rather than window units: on a high-DPI screen an 800 by 600 window may report 1600
// by 1200, and a viewport needs the latter.
void FGameWindow::GetDrawableSize(int& OutWidth, int& OutHeight) const
{
	SDL_GL_GetDrawableSize(AsWindow(Window), &OutWidth, &OutHeight);
}
