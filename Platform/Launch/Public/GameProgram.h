// The program `brindlefen`: its options and its run.
//
//   brindlefen [options] [-Switch ...]
//
// Arguments that start with a single '-' are the game's switches and become
// the process command line (FCommandLine); options start with "--".
#pragma once

#include "CoreMinimal.h"
#include "FramePresenter.h"
#include "Misc/Optional.h"

#include <iosfwd>

struct FProgramOptions
{
	// Ends with '/'.
	FString ProjectDir;
	// Relative to the project directory unless absolute.
	FString LevelFile = TEXT("Content/Maps/DemoValley.json");
	FString AssetManifestFile = TEXT("Content/AssetManifest.json");
	FString GameModeName = TEXT("QuillmoorTrialMode");
	bool bHeadless = false;
	// Seconds of game time per frame; 0: the window's real frame time.
	double FrameTime = 0.0;
	// Game seconds to run; unset: until the window closes (headless: 10).
	TOptional<double> Seconds;
	FString InputScriptFile;
	// Game times after which the HUD's text lines are printed.
	TArray<double> HUDTimes;
	// Also every this many game seconds, when above 0.
	double HUDEvery = 0.0;
	// The game's switches, joined by blanks.
	FString Switches;
	bool bHelp = false;
	// Pictures of the frames: the PNG to write (relative to the working
	// directory), after which game times (none: the run's end, headless), from
	// which view (unset: the player's), at which size (also the window's).
	FString ScreenshotFile;
	TArray<double> ScreenshotTimes;
	TOptional<FVector> ViewLocation;
	FRotator ViewRotation{0.0, 0.0, 0.0};
	int32 ImageWidth = 1280;
	int32 ImageHeight = 720;
};

// Fills Options from the arguments after the program name; false with one line
// in OutError for arguments that do not parse.
bool ParseProgramOptions(const TArray<FString>& Arguments, FProgramOptions& Options, FString& OutError);
FString GetProgramUsage();

// The whole program; returns its exit code: 0, 1 when the level, the assets,
// the input script or the game cannot be loaded or the game's world cannot be
// set up (no player got a pawn), 2 for bad arguments. Every failure is one
// line on Err. The factory makes the window presenter, and in a headless run
// with a screenshot asked for, the offscreen one. StartNote, when given, is a
// line for Err once the game has started (why the run is headless, say), so a
// run that fails before shows only its failure.
int32 RunBrindlefen(const TArray<FString>& Arguments, const FString& DefaultProjectDir,
	const FWindowPresenterFactory& MakeWindowPresenter, std::ostream& Out, std::ostream& Err,
	const TCHAR* StartNote = nullptr);
