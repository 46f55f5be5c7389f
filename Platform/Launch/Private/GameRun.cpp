/*
 * Turns the command-line arguments into one run of the game and a process exit code. RunBrindlefen
 * parses the options, sets the process-wide project directory and switches, loads the game module
 * and hands over to RunGame. RunGame loads script, manifest and level, starts the game mode, makes
 * a presenter if one is needed and lets RunFrames step the driver until time runs out or the
 * presenter stops it. Errors go to Err as one line; bad or unusable options return 2, failed
 * loading or starting returns 1.
 */
#include "FrameDriver.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "GameProgram.h"
#include "HUDPrinter.h"
#include "InputScript.h"
#include "LevelLoader.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "TextParsing.h"
#include "UObject/Class.h"
#include "ValleySetUpCheck.h"

#include <cmath>
#include <ostream>

namespace
{
	// Game time of a run without a window when no seconds are given: at the default frame time,
	// 600 frames.
	constexpr double HeadlessSeconds = 10.0;
	constexpr double DefaultFrameTime = 1.0 / 60.0;
	constexpr double MaxFrames = 1.0e8;

	// Paths are later built by plain concatenation, here in InProject and in the set-up check, so
	// the directory has to end with a slash.
	FString WithTrailingSlash(FString Directory)
	{
		if (!Directory.EndsWith(TEXT("/")))
		{
			Directory += TEXT("/");
		}
		return Directory;
	}

	FString InProject(const FString& ProjectDir, const FString& Path)
	{
		return FPaths::IsRelative(Path) ? ProjectDir + Path : Path;
	}

	// Null with the reason in OutError when the name is unknown or its class cannot run a game.
	// The name comes from the options, so messages show it through PrintableWord.
	UClass* FindGameModeClass(const FString& Name, FString& OutError)
	{
		const FString Shown = UE::Launch::PrintableWord(Name);
		UClass* Class = UClass::FindClassByName(Name);
		if (!Class)
		{
			OutError = FString::Printf(
				TEXT("no game mode class named '%s' is registered (is the game module built into this program?)"), *Shown);
			return nullptr;
		}
		// IsChildOf also holds for the class itself, so the engine's base passes here and needs
		// its own test below.
		if (!Class->IsChildOf(AGameModeBase::StaticClass()))
		{
			OutError = FString::Printf(TEXT("the class '%s' is not a game mode"), *Shown);
			return nullptr;
		}
		// The engine's base sets no game up: a pawn that cannot move, in the level alone.
		if (Class == AGameModeBase::StaticClass())
		{
			OutError = FString::Printf(
				TEXT("the class '%s' is the engine's base of game modes, not a game's mode (the game's is %s)"), *Shown,
				*FProgramOptions().GameModeName);
			return nullptr;
		}
		return Class;
	}

	// Frames until the game time is reached or the presenter ends the run. A
	// window sets the frames' times; a headless run keeps its fixed ones.
	void RunFrames(FFrameDriver& Driver, IFramePresenter* Presenter, bool bWindowed, const FProgramOptions& Options,
		double FrameTime, FInputScript& Script, std::ostream& Out)
	{
		// A headless run that asked for no HUD output still prints the HUD once, after its last
		// frame.
		const bool bDefaultPrint = Options.HUDTimes.Num() == 0 && Options.HUDEvery <= 0.0 && !bWindowed;
		FHUDPrinter Printer(Options.HUDTimes, Options.HUDEvery);
		// Negative means no time limit: a window without a given time runs until its presenter
		// ends the run.
		const double Seconds = Options.Seconds.IsSet() ? Options.Seconds.GetValue() : (bWindowed ? -1.0 : HeadlessSeconds);
		double Clock = 0.0;
		// Advances only where the frame time is fixed; otherwise the clock adds up the presenter's
		// GameDt.
		int64 Frame = 0;
		// The tolerance keeps a clock that rounding left just under the limit from running one
		// frame too many. The limit need not be a multiple of the frame time: 0.25 s in frames of
		// 0.1 s runs three frames and ends at 0.3 s.
		while (Seconds < 0.0 || Clock < Seconds - 1e-9)
		{
			FFrameTiming Timing;
			Timing.GameDt = static_cast<float>(FrameTime);
			Timing.RealDt = FrameTime;
			// Stopping here skips Step and EndFrame for this frame, but EndRun below is still
			// called.
			if (Presenter && !Presenter->BeginFrame(Driver, Timing))
			{
				break;
			}
			// Clock is still the time at which this frame starts, and the driver handles input at
			// its next Step, so due events have to go in before it.
			Script.DeliverDue(Driver, Clock);
			Driver.Step(Timing.GameDt, Timing.RealDt);
			// Fixed frames count from their index, so the time does not drift.
			Clock = bWindowed && Options.FrameTime <= 0.0 ? Clock + Timing.GameDt : static_cast<double>(++Frame) * FrameTime;
			Printer.AfterFrame(Clock, *Driver.GetCanvas(), Out);
			if (Presenter)
			{
				Presenter->EndFrame(Driver);
			}
		}
		if (bDefaultPrint)
		{
			FHUDPrinter::Print(Clock, *Driver.GetCanvas(), Out);
		}
		if (Presenter)
		{
			Presenter->EndRun(Driver);
		}
	}

	// Checks that need no world come first, so a bad script or an impossible option is reported
	// before anything is loaded.
	int32 RunGame(const FProgramOptions& Options, const FWindowPresenterFactory& MakeWindowPresenter, std::ostream& Out,
		std::ostream& Err, const TCHAR* StartNote)
	{
		FInputScript Script;
		FString Error;
		if (!Options.InputScriptFile.IsEmpty() && !Script.LoadFile(Options.InputScriptFile, Error))
		{
			Err << "brindlefen: input script '" << *Options.InputScriptFile << "': " << *Error << '\n';
			return 1;
		}
		// Without a presenter factory the run is headless even when --headless was not given.
		const bool bWindowed = !Options.bHeadless && MakeWindowPresenter;
		const bool bOffscreen = Options.bHeadless && !Options.ScreenshotFile.IsEmpty();
		if (bOffscreen && !MakeWindowPresenter)
		{
			Err << "brindlefen: this program cannot draw, so --screenshot cannot be written\n";
			return 2;
		}
		const double FrameTime = Options.FrameTime > 0.0 ? Options.FrameTime : DefaultFrameTime;
		// A window with no time limit has no frame total to check. For the rest, 10 s at a frame
		// time of 1e-8 s would be 1e9 frames, above the limit of 1e8, and is refused.
		if (!bWindowed || Options.Seconds.IsSet())
		{
			const double Seconds = Options.Seconds.IsSet() ? Options.Seconds.GetValue() : HeadlessSeconds;
			if (Seconds / FrameTime > MaxFrames)
			{
				Err << "brindlefen: --seconds over --frame-time gives more than " << MaxFrames << " frames\n";
				return 2;
			}
		}

		FFrameDriver Driver;
		const FString ManifestPath = InProject(Options.ProjectDir, Options.AssetManifestFile);
		if (!LoadAssetManifestFile(ManifestPath, Error))
		{
			Err << "brindlefen: asset manifest '" << *ManifestPath << "': " << *Error << '\n';
			return 1;
		}
		const FString LevelPath = InProject(Options.ProjectDir, Options.LevelFile);
		if (!LoadLevelFile(Driver.GetWorld(), LevelPath, Error))
		{
			Err << "brindlefen: level file '" << *LevelPath << "': " << *Error << '\n';
			return 1;
		}
		UClass* GameModeClass = FindGameModeClass(Options.GameModeName, Error);
		// Both the lookup and StartGame leave their reason in Error, so one message serves either
		// failure.
		if (!GameModeClass || !Driver.StartGame(GameModeClass, &Error))
		{
			Err << "brindlefen: " << *Error << '\n';
			return 1;
		}
		// A game mode whose world could not be set up places nobody, and says nothing.
		const APlayerController* Player = Driver.GetPlayerController();
		if (!Player || !Player->GetPawn())
		{
			Err << "brindlefen: " << *DescribeValleySetUpFailure(*Driver.GetWorld(), Options.ProjectDir, LevelPath) << '\n';
			return 1;
		}
		// Only a game that has started opens a window or draws.
		std::unique_ptr<IFramePresenter> Presenter;
		// The factory is not empty in either case: bWindowed includes that test, and an offscreen
		// run without one has returned above. Presenter is declared after Driver, so it is
		// destroyed first, while the driver still exists.
		if (bWindowed || bOffscreen)
		{
			Presenter = MakeWindowPresenter(Options, Error);
			if (!Presenter)
			{
				Err << "brindlefen: " << (bWindowed ? "cannot open a window: " : "cannot draw offscreen: ") << *Error
					<< (bWindowed ? " (--headless runs without one)\n" : "\n");
				return 1;
			}
		}
		// Written only once everything has started, so a failed start shows its error without this
		// note.
		if (StartNote)
		{
			Err << StartNote << '\n';
		}
		RunFrames(Driver, Presenter.get(), bWindowed, Options, FrameTime, Script, Out);
		return 0;
	}
}

int32 RunBrindlefen(const TArray<FString>& Arguments, const FString& DefaultProjectDir,
	const FWindowPresenterFactory& MakeWindowPresenter, std::ostream& Out, std::ostream& Err, const TCHAR* StartNote)
{
	FProgramOptions Options;
	FString Error;
	if (!ParseProgramOptions(Arguments, Options, Error))
	{
		Err << "brindlefen: " << *Error << " (--help lists the options)\n";
		return 2;
	}
	// Help returns before any process-wide state is set or a module is loaded.
	if (Options.bHelp)
	{
		Out << *GetProgramUsage();
		return 0;
	}
	Options.ProjectDir = WithTrailingSlash(
		FPaths::ConvertRelativePathToFull(Options.ProjectDir.IsEmpty() ? DefaultProjectDir : Options.ProjectDir));
	FPaths::SetProjectDir(Options.ProjectDir);
	FCommandLine::Set(*Options.Switches);

	FModuleManager& Modules = FModuleManager::Get();
	const FString GameName = Modules.GetPrimaryGameName();
	if (!GameName.IsEmpty())
	{
		// Has to come before RunGame, which finds the game mode by name among the registered
		// classes.
		Modules.LoadModule(FName(GameName));
	}
	const int32 ExitCode = RunGame(Options, MakeWindowPresenter, Out, Err, StartNote);
	// RunGame has returned by now, so its driver and presenter are destroyed before the modules
	// they may use are unloaded.
	Modules.UnloadModulesAtShutdown();
	return ExitCode;
}
