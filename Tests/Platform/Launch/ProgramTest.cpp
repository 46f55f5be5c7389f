// The program itself, run as a process: each bad input ends it with one clear
// line on stderr and a non-zero exit, never a crash; a good run prints the
// HUD's lines at the times asked.
#include "LaunchTestFiles.h"
#include "ValleyGenRun.h"

#include <algorithm>

namespace
{
	using ProgramRun::FRun;
	using ProgramRun::RunProgram;

	// The small level, a manifest and an input script in a directory of their own.
	struct FSmallProject
	{
		// Directory is emptied by FreshDirectory, and a second call within the same test empties
		// the same path again. A test that makes an FSmallProject must therefore not call
		// FreshDirectory afterwards, or the level and manifest are gone before the program reads
		// them.
		FSmallProject()
			: Directory(LaunchTest::FreshDirectory())
		{
			LaunchTest::WriteSmallLevel(Directory, LaunchTest::SmallLevel());
			LaunchTest::WriteEmptyManifest(Directory);
		}

		// The shared options come first and More last, so a case can override one by repeating it.
		// {"--level", "Absent.json"} gives "--level Small.json ... --level Absent.json", and the
		// error expected names Absent.json: the later value must win.
		std::vector<std::string> Arguments(std::vector<std::string> More) const
		{
			std::vector<std::string> All = {
				"--headless", "--project", Directory.string(), "--level", "Small.json", "--assets", "Assets.json"};
			All.insert(All.end(), More.begin(), More.end());
			return All;
		}

		// Called while the case table is being built, so the file is on disk before the first run.
		// It returns the full path, which can go straight into the arguments.
		std::string File(const char* Name, const std::string& Text) const
		{
			LaunchTest::WriteText(Directory / Name, Text);
			return (Directory / Name).string();
		}

		std::filesystem::path Directory;
	};

	// The lines of Out that start a HUD block or tell of a screenshot.
	std::string HeadLines(const std::string& Out)
	{
		std::string Heads;
		for (size_t Start = 0; Start < Out.size();)
		{
			// When the last line has no newline, find gives npos and the minimum falls back to the
			// last character: for "ab" that is min(npos, 1) + 1 = 2, which ends the loop. The loop
			// condition keeps Out non-empty here, so size() - 1 cannot wrap.
			const size_t End = std::min(Out.find('\n', Start), Out.size() - 1) + 1;
			// compare shortens its range at the end of the text, so a tail of fewer than four
			// characters is unequal rather than out of range.
			if (Out.compare(Start, 4, "--- ") == 0)
			{
				// The newline is kept, so expected strings need one after each head, the last
				// included.
				Heads.append(Out, Start, End - Start);
			}
			Start = End;
		}
		return Heads;
	}
}

// Exit code 2 stands for arguments refused on their own account, 1 for input that reads well as
// arguments but cannot be loaded or played.
TEST(ProgramTest, EachBadInputEndsTheProgramWithOneClearLine)
{
	const FSmallProject Project;
	LaunchTest::FJson MissingAsset = LaunchTest::SmallLevel();
	// Index 1 is the crate: SmallLevel puts the landscape first and the static mesh actor second.
	// Another order there would put this path into the wrong actor.
	MissingAsset["actors"][1]["staticMeshComponent"]["StaticMesh"] = "/Game/Props/SM_Gone.SM_Gone";
	// Saved beside Small.json under its own name, so the other cases still load the unchanged
	// level.
	LaunchTest::WriteText(Project.Directory / "MissingAsset.json", MissingAsset.dump());

	const struct
	{
		std::vector<std::string> Arguments;
		int ExitCode;
		// A part of the expected line, looked up with find. The overlong option shows how quoting
		// is cut: two dashes and 3000 x make 3002 bytes, of which 40 are shown, the dashes and 38
		// x. The case with an escape byte expects it spelled out as \x1B, not passed on raw.
		std::string Line;
	} Cases[] = {
		{Project.Arguments({"--bogus"}), 2, "unknown option '--bogus'"},
		{Project.Arguments({"--seconds"}), 2, "--seconds needs a value"},
		{Project.Arguments({"--seconds", "soon"}), 2, "--seconds: 'soon' is not a number"},
		{Project.Arguments({"--seconds", "-1"}), 2, "--seconds must be above 0"},
		{Project.Arguments({"--seconds", "0"}), 2, "--seconds must be above 0"},
		{Project.Arguments({"--seconds", "0x10"}), 2, "--seconds: '0x10' is not a number"},
		{Project.Arguments({"--hud-every", "1e1000"}), 2, "--hud-every: '1e1000' is not a number"},
		{Project.Arguments({"--frame-time", "infinity"}), 2, "--frame-time: 'infinity' is not a number"},
		{Project.Arguments({"--seconds", " 5"}), 2, "--seconds: ' 5' is not a number"},
		{Project.Arguments({"--" + std::string(3000, 'x')}), 2,
			"unknown option '--" + std::string(38, 'x') + "... (3002 bytes)'"},
		{Project.Arguments({"\x1b[31mred"}), 2, "unexpected argument '\\x1B[31mred'"},
		{Project.Arguments({"--frame-time", "0"}), 2, "--frame-time must be above 0"},
		{Project.Arguments({"--hud-at", "1,later"}), 2, "--hud-at: 'later' is not a time in seconds"},
		{Project.Arguments({"--screenshot-at", "-2"}), 2, "--screenshot-at: '-2' is not a time in seconds"},
		{Project.Arguments({"--view", "1,2,3"}), 2, "--view: '1,2,3' is not X,Y,Z,PITCH,YAW"},
		{Project.Arguments({"--size", "1280x0"}), 2, "--size: '1280x0' is not WIDTHxHEIGHT"},
		{Project.Arguments({"--size", "64.5x64"}), 2, "--size: '64.5x64' is not WIDTHxHEIGHT"},
		{Project.Arguments({"--headless=yes"}), 2, "--headless takes no value"},
		{Project.Arguments({"stray"}), 2, "unexpected argument 'stray'"},
		{Project.Arguments({"--seconds", "1000000", "--frame-time", "0.001"}), 2, "more than"},
		{Project.Arguments({"--level", "Absent.json"}), 1, "Absent.json': does not exist"},
		{Project.Arguments({"--level", Project.File("Broken.json", "{\"format\": \"Brindle")}), 1,
			"Broken.json': is not valid JSON"},
		{Project.Arguments({"--level", "MissingAsset.json"}), 1,
			"names the asset \"/Game/Props/SM_Gone.SM_Gone\", which is not in the asset manifest"},
		{Project.Arguments({"--assets", "Absent.json"}), 1, "asset manifest"},
		{Project.Arguments({"--input", "/nonexistent/script.txt"}), 1, "input script '/nonexistent/script.txt': does not exist"},
		{Project.Arguments({"--input", Project.File("Script.txt", "0 down W\n1 press W\n")}), 1, "line 2: unknown event 'press'"},
		{Project.Arguments({"--game-mode", "NoSuchMode"}), 1, "no game mode class named 'NoSuchMode' is registered"},
		{Project.Arguments({"--game-mode", "StaticMeshActor"}), 1, "the class 'StaticMeshActor' is not a game mode"},
		{Project.Arguments({"--game-mode", "GameModeBase"}), 1,
			"the class 'GameModeBase' is the engine's base of game modes, not a game's mode (the game's is QuillmoorTrialMode)"},
		// The game's mode on a level that is not the valley: its world is not set up, and nobody is placed.
		{Project.Arguments({}), 1, "the world could not be set up: the level '" + (Project.Directory / "Small.json").string()
			+ "' has a landscape component of 2 quads, not 126"},
	};
	for (const auto& Case : Cases)
	{
		// RunProgram empties a scratch directory with the tag "run", while the project lies under
		// "files", so the project outlives the whole loop.
		const FRun Run = RunProgram(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Line << "\n" << Run.Err;
		// rfind with position 0 can match at the very start only, which makes this a prefix test.
		EXPECT_EQ(Run.Err.rfind("brindlefen: ", 0), 0u) << Run.Err;
		EXPECT_NE(Run.Err.find(Case.Line), std::string::npos) << "got: " << Run.Err << "wanted: " << Case.Line;
		// Exactly one newline: more would mean extra lines, none would mean the message was left
		// unended.
		EXPECT_EQ(std::count(Run.Err.begin(), Run.Err.end(), '\n'), 1) << Run.Err;
		// Nothing may reach stdout before the failure, not even a first HUD block.
		EXPECT_EQ(Run.Out, "") << Case.Line;
	}
}

TEST(ProgramTest, AHeadlessRunPrintsTheHUDAtTheTimesAsked)
{
	const std::filesystem::path Script = LaunchTest::FreshDirectory() / "Walk.txt";
	LaunchTest::WriteText(Script, "0.1 down W\n0.3 up W\n0.4 look 0 0 0\n");
	// Twenty frames of 0.05 s. The times asked are out of order on purpose, and "--hud-every 0.4"
	// adds 0.4 and 0.8, while 1.2 lies past the end. The output has to merge both lists by time:
	// 0.25, 0.4, 0.5, 0.8. No block is due at 1.0, since times were given.
	const FRun Run = RunProgram({"--headless", "--seconds", "1", "--frame-time", "0.05", "--input", Script.string(),
		"--hud-at", "0.5,0.25", "--hud-every", "0.4"});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_EQ(Run.Err, "");
	EXPECT_EQ(HeadLines(Run.Out), "--- HUD at 0.250 s\n--- HUD at 0.400 s\n--- HUD at 0.500 s\n--- HUD at 0.800 s\n");
	// The head and the HUD's first line are searched as one string, so they must follow each other
	// directly.
	EXPECT_NE(Run.Out.find("--- HUD at 0.250 s\nBRINDLEFEN | WASD"), std::string::npos) << "each with the HUD's lines";

	// Without times, once at the end.
	const FRun Plain = RunProgram({"--headless", "--seconds", "0.5"});
	EXPECT_EQ(Plain.ExitCode, 0) << Plain.Err;
	// Comparing the whole text also shows that no second block was printed.
	EXPECT_EQ(HeadLines(Plain.Out), "--- HUD at 0.500 s\n");
}

TEST(ProgramTest, RunsOnTheGeneratedValleyByDefault)
{
	// No project or level is named, so the defaults are used. The single-dash "-BasinDam" must be
	// accepted, unlike the bare word "stray", which ends the program with code 2.
	const FRun Run = RunProgram({"--headless", "--seconds", "0.1", "-BasinDam"});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_EQ(Run.Err, "");

	const FRun Help = RunProgram({"--help"});
	EXPECT_EQ(Help.ExitCode, 0);
	EXPECT_EQ(Help.Out.rfind("Usage: brindlefen", 0), 0u);
}

// The expected line is put together as Before, the generated directory, After and a newline,
// because the directory is known only once the generator has run.
TEST(ProgramTest, AWorldThatCannotBeSetUpEndsTheProgramWithItsCause)
{
	// Valleys made broken by the generator; the line names the file at fault
	// where the project's files show it, else the project directory.
	const std::string Grid = "/SourceArt/Transfer/HeightR2/Extracted/exports/Height_SouthFirst.r16";
	const std::string Level = "/Content/Maps/DemoValley.json";
	const std::string Failed = "brindlefen: the world could not be set up";
	const struct
	{
		const char* Fault;
		// The sizes follow from the grid: 8 components of 126 quads need 8 * 126 + 1 = 1009
		// samples a side, and 1009 * 1009 * 2 bytes is 2036162. The short and long faults are one
		// byte off, and the extra component makes 64 into 65.
		std::string Before;
		std::string After;
	} Cases[] = {
		{"grid-missing", Failed + ": the height grid '", Grid + "' is missing"},
		{"grid-short", Failed + ": the height grid '", Grid + "' is 2036161 bytes, not 2036162"},
		{"grid-long", Failed + ": the height grid '", Grid + "' is 2036163 bytes, not 2036162"},
		{"extra-component", Failed + ": the landscape of the level '", Level + "' is not 8 x 8 components (65 found)"},
		{"second-stream", Failed + ": the level '", Level + "' shows the stream mesh SM_FocalStream on 2 actors, not on one"},
		{"probe-off-4.01", Failed + " from the project directory '", "/'"},
		{"anchor-moved", Failed + " from the project directory '", "/'"},
	};
	for (const auto& Case : Cases)
	{
		const FValleyGenRun Valley(Case.Fault, {"--fault", Case.Fault});
		// Without a generated valley the program's message would say nothing about the fault, so
		// the test stops here.
		ASSERT_EQ(Valley.ExitCode, 0) << Case.Fault;
		const FRun Run = RunProgram({"--headless", "--seconds", "1", "--project", Valley.Dir.string()});
		EXPECT_EQ(Run.ExitCode, 1) << Case.Fault;
		// The whole of stderr is compared, not a part as in the bad input test, so the path and
		// the closing newline count too.
		EXPECT_EQ(Run.Err, Case.Before + Valley.Dir.string() + Case.After + "\n") << Case.Fault;
		EXPECT_EQ(Run.Out, "") << Case.Fault;
	}

	// A broken weight grid stays optional: the game runs.
	for (const char* Fault : {"weights-missing", "weights-short"})
	{
		const FValleyGenRun Valley(Fault, {"--fault", Fault});
		ASSERT_EQ(Valley.ExitCode, 0) << Fault;
		const FRun Run = RunProgram({"--headless", "--seconds", "0.1", "--project", Valley.Dir.string()});
		EXPECT_EQ(Run.ExitCode, 0) << Fault;
		// The missing or short weights must not even be mentioned on stderr.
		EXPECT_EQ(Run.Err, "") << Fault;
		// No HUD times are given, so this comes from the one block printed at the end of the run.
		EXPECT_NE(Run.Out.find("BRINDLEFEN | WASD"), std::string::npos) << Fault;
	}
}

// These runs leave out "--headless", so the program has to deal with the absent display itself.
TEST(ProgramTest, WithoutADisplayAFailureIsStillOneLine)
{
	// The note that the run falls back to headless comes only once the game has started.
	const std::filesystem::path Shot = LaunchTest::FreshDirectory() / "shot.png";
	const FValleyGenRun Valley("grid-missing", {"--fault", "grid-missing"});
	ASSERT_EQ(Valley.ExitCode, 0);
	const struct
	{
		std::vector<std::string> Arguments;
		int ExitCode;
		std::string Line;
	} Cases[] = {
		{{"--bogus"}, 2, "brindlefen: unknown option '--bogus' (--help lists the options)\n"},
		{{"--seconds", "0"}, 2, "brindlefen: --seconds must be above 0 and at most 10000000 (--help lists the options)\n"},
		{{"--level", "/nonexistent/Level.json"}, 1, "brindlefen: level file '/nonexistent/Level.json': does not exist\n"},
		{{"--project", Valley.Dir.string()}, 1, "brindlefen: the world could not be set up: the height grid '"
			+ Valley.Dir.string() + "/SourceArt/Transfer/HeightR2/Extracted/exports/Height_SouthFirst.r16' is missing\n"},
	};
	for (const auto& Case : Cases)
	{
		// The case's arguments go last, so its "--seconds 0" replaces the 0.1 given here.
		std::vector<std::string> Arguments = {"--seconds", "0.1", "--screenshot", Shot.string()};
		Arguments.insert(Arguments.end(), Case.Arguments.begin(), Case.Arguments.end());
		// The prefix stands before the program in the shell command, so the variables are unset
		// for this one process and the test's own environment stays as it was.
		const FRun Run = RunProgram(Arguments, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Line;
		// An exact match: a note about the display printed ahead of the failure would break it.
		EXPECT_EQ(Run.Err, Case.Line);
		EXPECT_EQ(Run.Out, "") << Case.Line;
	}
}
