/*
 * Turns the program's arguments into an FProgramOptions and supplies the usage text.
 * ParseProgramOptions looks up each "--" argument in OptionSpecs, collects its value from after
 * the "=" or from the next argument, and hands both to ApplyOption, which checks and stores it.
 * Arguments with a single "-" are gathered unparsed into one string of switches. Parsing stops at
 * the first error with a message in OutError, and by then the options before it have already been
 * stored.
 */
#include "GameProgram.h"

#include "Misc/CommandLine.h"
#include "TextParsing.h"

namespace
{
	constexpr double MaxSeconds = 1.0e7;
	constexpr int32 MaxHUDTimes = 10000;
	constexpr int32 MaxImageSide = 8192;

	// Decides how an option gets its value: None refuses one, while Text and Number require one.
	// Number values are parsed before they reach ApplyNumber.
	enum class EOptionValue : uint8
	{
		None,
		Text,
		Number,
	};

	struct FOptionSpec
	{
		const TCHAR* Name;
		EOptionValue Value;
	};

	// A new entry also needs its own branch in ApplyNumber or ApplyOption. Their last branches
	// take whatever is left, so a forgotten Number option would set HUDEvery and a forgotten Text
	// option would be read as HUD times.
	constexpr FOptionSpec OptionSpecs[] = {
		{TEXT("help"), EOptionValue::None},
		{TEXT("headless"), EOptionValue::None},
		{TEXT("project"), EOptionValue::Text},
		{TEXT("level"), EOptionValue::Text},
		{TEXT("assets"), EOptionValue::Text},
		{TEXT("game-mode"), EOptionValue::Text},
		{TEXT("input"), EOptionValue::Text},
		{TEXT("hud-at"), EOptionValue::Text},
		{TEXT("frame-time"), EOptionValue::Number},
		{TEXT("seconds"), EOptionValue::Number},
		{TEXT("hud-every"), EOptionValue::Number},
		{TEXT("screenshot"), EOptionValue::Text},
		{TEXT("screenshot-at"), EOptionValue::Text},
		{TEXT("view"), EOptionValue::Text},
		{TEXT("size"), EOptionValue::Text},
	};

	// Sorts the times, so "2, 0.5,1" gives 0.5, 1, 2; duplicates stay. Times are added to those
	// already in OutTimes, so giving the option twice merges both lists, and the limit on their
	// number applies to each list by itself.
	bool ParseTimeList(const TCHAR* Option, const FString& Text, TArray<double>& OutTimes, FString& OutError)
	{
		TArray<FString> Parts;
		// Empty parts are kept, so that the gap in "1,,2" reaches the number check instead of
		// vanishing unnoticed.
		Text.ParseIntoArray(Parts, TEXT(","), false);
		if (Parts.Num() > MaxHUDTimes)
		{
			OutError = FString::Printf(TEXT("--%s takes at most %d times"), Option, MaxHUDTimes);
			return false;
		}
		for (const FString& Part : Parts)
		{
			double Time = 0.0;
			if (!UE::Launch::ParseFiniteNumber(Part.TrimStartAndEnd(), Time) || Time < 0.0)
			{
				OutError = FString::Printf(
					TEXT("--%s: '%s' is not a time in seconds"), Option, *UE::Launch::PrintableWord(Part));
				return false;
			}
			OutTimes.Add(Time);
		}
		OutTimes.Sort();
		return true;
	}

	// "X,Y,Z,PITCH,YAW": a view point in cm and its rotation in degrees.
	bool ParseView(const FString& Text, FProgramOptions& Options, FString& OutError)
	{
		TArray<FString> Parts;
		Text.ParseIntoArray(Parts, TEXT(","), false);
		double Values[5] = {};
		bool bOk = Parts.Num() == 5;
		// bOk is tested first, so a list of the wrong length is never indexed and the loop ends at
		// the first bad number.
		for (int32 Index = 0; bOk && Index < 5; ++Index)
		{
			bOk = UE::Launch::ParseFiniteNumber(Parts[Index].TrimStartAndEnd(), Values[Index]);
		}
		if (!bOk)
		{
			OutError = FString::Printf(TEXT("--view: '%s' is not X,Y,Z,PITCH,YAW"), *UE::Launch::PrintableWord(Text));
			return false;
		}
		Options.ViewLocation = FVector(Values[0], Values[1], Values[2]);
		// Roll is fixed at 0: "0,0,500,-30,90" looks from 500 cm up with pitch -30 and yaw 90.
		Options.ViewRotation = FRotator(Values[3], Values[4], 0.0);
		return true;
	}

	// "WIDTHxHEIGHT" in pixels.
	bool ParseSize(const FString& Text, FProgramOptions& Options, FString& OutError)
	{
		FString Width, Height;
		double W = 0.0, H = 0.0;
		// The order matters: W and H are compared only once both have parsed. The whole-number
		// test refuses "1280.5x720", and the range test makes the casts to int32 below exact.
		if (!Text.Split(TEXT("x"), &Width, &Height) || !UE::Launch::ParseFiniteNumber(Width, W)
			|| !UE::Launch::ParseFiniteNumber(Height, H) || W != FMath::FloorToDouble(W) || H != FMath::FloorToDouble(H)
			|| W < 16.0 || H < 16.0 || W > MaxImageSide || H > MaxImageSide)
		{
			OutError = FString::Printf(TEXT("--size: '%s' is not WIDTHxHEIGHT from 16 to %d pixels"),
				*UE::Launch::PrintableWord(Text), MaxImageSide);
			return false;
		}
		Options.ImageWidth = static_cast<int32>(W);
		Options.ImageHeight = static_cast<int32>(H);
		return true;
	}

	// Expects a finite Value, which ApplyOption has made sure of; the ranges are checked here. The
	// last branch is hud-every, which has no upper limit.
	bool ApplyNumber(const FString& Name, double Value, FProgramOptions& Options, FString& OutError)
	{
		if (Name == TEXT("frame-time"))
		{
			if (!(Value > 0.0 && Value <= 1.0))
			{
				OutError = TEXT("--frame-time must be above 0 and at most 1 second");
				return false;
			}
			Options.FrameTime = Value;
		}
		else if (Name == TEXT("seconds"))
		{
			// No frame runs in no time, so there would be nothing to show.
			if (!(Value > 0.0 && Value <= MaxSeconds))
			{
				OutError = FString::Printf(TEXT("--seconds must be above 0 and at most %.0f"), MaxSeconds);
				return false;
			}
			Options.Seconds = Value;
		}
		else if (!(Value > 0.0))
		{
			OutError = TEXT("--hud-every must be above 0");
			return false;
		}
		else
		{
			Options.HUDEvery = Value;
		}
		return true;
	}

	bool ApplyOption(const FOptionSpec& Spec, const FString& Value, FProgramOptions& Options, FString& OutError)
	{
		const FString Name = Spec.Name;
		if (Spec.Value == EOptionValue::Number)
		{
			double Number = 0.0;
			if (!UE::Launch::ParseFiniteNumber(Value, Number))
			{
				OutError = FString::Printf(TEXT("--%s: '%s' is not a number"), *Name, *UE::Launch::PrintableWord(Value));
				return false;
			}
			return ApplyNumber(Name, Number, Options, OutError);
		}
		// Refuses "--level=" and an empty next argument. The test is limited to Text because
		// options without a value also arrive here with an empty string.
		if (Spec.Value == EOptionValue::Text && Value.IsEmpty())
		{
			OutError = FString::Printf(TEXT("--%s needs a value"), *Name);
			return false;
		}
		if (Name == TEXT("help")) { Options.bHelp = true; }
		else if (Name == TEXT("headless")) { Options.bHeadless = true; }
		else if (Name == TEXT("project")) { Options.ProjectDir = Value; }
		else if (Name == TEXT("level")) { Options.LevelFile = Value; }
		else if (Name == TEXT("assets")) { Options.AssetManifestFile = Value; }
		else if (Name == TEXT("game-mode")) { Options.GameModeName = Value; }
		else if (Name == TEXT("input")) { Options.InputScriptFile = Value; }
		else if (Name == TEXT("screenshot")) { Options.ScreenshotFile = Value; }
		else if (Name == TEXT("screenshot-at")) { return ParseTimeList(Spec.Name, Value, Options.ScreenshotTimes, OutError); }
		else if (Name == TEXT("view")) { return ParseView(Value, Options, OutError); }
		else if (Name == TEXT("size")) { return ParseSize(Value, Options, OutError); }
		else { return ParseTimeList(Spec.Name, Value, Options.HUDTimes, OutError); }
		return true;
	}

	bool AddSwitch(const FString& Argument, FProgramOptions& Options, FString& OutError)
	{
		// Switches are joined with single blanks, so "-A" and "-B=2" become "-A -B=2". A blank
		// inside one would make it look like two in the joined string.
		for (int32 Index = 0; Index < Argument.Len(); ++Index)
		{
			if (FChar::IsWhitespace(Argument[Index]))
			{
				OutError = FString::Printf(TEXT("the switch '%s' holds a blank"), *UE::Launch::PrintableWord(Argument));
				return false;
			}
		}
		if (!Options.Switches.IsEmpty())
		{
			Options.Switches += TEXT(" ");
		}
		Options.Switches += Argument;
		// Measured after joining, so the separating blanks count towards the limit.
		if (Options.Switches.Len() > FCommandLine::MaxCommandLineSize)
		{
			OutError = FString::Printf(TEXT("the switches are longer than %d characters"), FCommandLine::MaxCommandLineSize);
			return false;
		}
		return true;
	}
}

// A repeated option overwrites its earlier value, except that time lists and switches add up.
bool ParseProgramOptions(const TArray<FString>& Arguments, FProgramOptions& Options, FString& OutError)
{
	for (int32 Index = 0; Index < Arguments.Num(); ++Index)
	{
		const FString& Argument = Arguments[Index];
		if (!Argument.StartsWith(TEXT("--")))
		{
			// A lone "-" is not a switch; it falls through to the unexpected argument error.
			if (Argument.Len() > 1 && Argument[0] == '-')
			{
				if (!AddSwitch(Argument, Options, OutError))
				{
					return false;
				}
				continue;
			}
			OutError = FString::Printf(TEXT("unexpected argument '%s'"), *UE::Launch::PrintableWord(Argument));
			return false;
		}
		FString Name = Argument.Mid(2);
		FString Value;
		// Splits at the first "=", so "--input=a=b" has the value "a=b". Without "=" the name
		// stays whole and the value is empty until the next argument is taken.
		const bool bInlineValue = Name.Split(TEXT("="), &Name, &Value);
		const FOptionSpec* Spec = nullptr;
		for (const FOptionSpec& Candidate : OptionSpecs)
		{
			// The comparison is case-sensitive, so "--Help" is unknown. A bare "--" leaves an
			// empty name, which matches no entry either.
			Spec = Name.Equals(Candidate.Name) ? &Candidate : Spec;
		}
		if (!Spec)
		{
			OutError = FString::Printf(TEXT("unknown option '%s'"), *UE::Launch::PrintableWord(Argument));
			return false;
		}
		if (Spec->Value == EOptionValue::None && bInlineValue)
		{
			OutError = FString::Printf(TEXT("--%s takes no value"), Spec->Name);
			return false;
		}
		if (Spec->Value != EOptionValue::None && !bInlineValue)
		{
			if (Index + 1 >= Arguments.Num())
			{
				OutError = FString::Printf(TEXT("--%s needs a value"), Spec->Name);
				return false;
			}
			// The next argument is taken whatever it looks like. That lets "--view
			// -100,0,200,0,90" start with a minus, but "--level --headless" also makes
			// "--headless" the level file. Moving Index on keeps the value from being parsed again
			// as an argument.
			Value = Arguments[++Index];
		}
		if (!ApplyOption(*Spec, Value, Options, OutError))
		{
			return false;
		}
	}
	return true;
}

FString GetProgramUsage()
{
	// The names, limits and defaults in this text are written by hand, so a change to OptionSpecs
	// or to a default has to be repeated here.
	return TEXT(
		"Usage: brindlefen [options] [-Switch ...]\n"
		"Starts the game on the demo valley. Arguments with one '-' are the game's switches.\n"
		"  --project DIR       project directory (default: the build's generated valley)\n"
		"  --level FILE        level file, relative to the project (Content/Maps/DemoValley.json)\n"
		"  --assets FILE       asset manifest, relative to the project (Content/AssetManifest.json)\n"
		"  --game-mode NAME    game mode class (QuillmoorTrialMode)\n"
		"  --headless          no window; prints the HUD's text lines instead\n"
		"  --frame-time S      fixed game seconds per frame (headless default 1/60)\n"
		"  --seconds S         game seconds to run, above 0 (headless default 10)\n"
		"  --input FILE        input script: one timed event a line\n"
		"                      (T down|up|click KEY, T mouse DX DY, T wheel STEPS, T look X Y Z)\n"
		"  --hud-at T,T,...    print the HUD's text lines after these game times\n"
		"  --hud-every S       and every S game seconds (headless default: once, at the end)\n"
		"  --screenshot FILE   write the frame as a PNG (headless: at the end of the run)\n"
		"  --screenshot-at T,T,...  after these game times instead (FILE-T.png when several)\n"
		"  --view X,Y,Z,P,Y    draw from this point (cm) with this pitch and yaw, not the player's view\n"
		"  --size WxH          window and screenshot size in pixels (1280x720)\n"
		"  --help              this text\n"
		"Without a display the program runs headless and writes a screenshot.\n");
}
