// The window names every key and button the walker binds or polls as the
// engine's input does.

#include "GameWindow.h"

#include "InputCoreTypes.h"

#include <SDL.h>

#include <gtest/gtest.h>

TEST(WindowKeys, EveryKeyTheWalkerUsesHasItsEngineName)
{
	// Scancodes are held as plain int, the form in which the sweep over the whole table below
	// passes them too.
	const struct
	{
		int Scancode;
		const char* Name;
	} Keys[] = {
		{SDL_SCANCODE_SPACE, "SpaceBar"}, {SDL_SCANCODE_ESCAPE, "Escape"}, {SDL_SCANCODE_H, "H"}, {SDL_SCANCODE_E, "E"},
		{SDL_SCANCODE_1, "One"}, {SDL_SCANCODE_2, "Two"}, {SDL_SCANCODE_3, "Three"}, {SDL_SCANCODE_4, "Four"},
		{SDL_SCANCODE_5, "Five"}, {SDL_SCANCODE_W, "W"}, {SDL_SCANCODE_A, "A"}, {SDL_SCANCODE_S, "S"}, {SDL_SCANCODE_D, "D"},
		{SDL_SCANCODE_LSHIFT, "LeftShift"}, {SDL_SCANCODE_RSHIFT, "RightShift"}, {SDL_SCANCODE_LCTRL, "LeftControl"},
		{SDL_SCANCODE_RCTRL, "RightControl"}, {SDL_SCANCODE_LALT, "LeftAlt"}, {SDL_SCANCODE_RALT, "RightAlt"},
	};
	for (const auto& Key : Keys)
	{
		const char* Name = EngineKeyNameForScancode(Key.Scancode);
		// Stops the test here on a missing name, since the lines below build a key from the
		// pointer.
		ASSERT_NE(Name, nullptr) << Key.Name;
		EXPECT_STREQ(Name, Key.Name);
		// A matching string is not enough: the name must also make a key the engine knows, or a
		// binding to it would never fire.
		EXPECT_TRUE(FKey(Name).IsValid()) << Name << " is not one of the engine's keys";
	}
	EXPECT_STREQ(EngineKeyNameForMouseButton(SDL_BUTTON_LEFT), "LeftMouseButton");
	EXPECT_STREQ(EngineKeyNameForMouseButton(SDL_BUTTON_RIGHT), "RightMouseButton");
	EXPECT_TRUE(FKey(EngineKeyNameForMouseButton(SDL_BUTTON_RIGHT)).IsValid());
	// Every other name the table holds is the engine's too.
	for (int Scancode = 0; Scancode < SDL_NUM_SCANCODES; ++Scancode)
	{
		// Null means the window has no name for this scancode, which is allowed; only names that
		// are given get checked.
		if (const char* Name = EngineKeyNameForScancode(Scancode))
		{
			EXPECT_TRUE(FKey(Name).IsValid()) << Name;
		}
	}
}
