// The program itself, run as a process: each bad input ends it with one clear
// line on stderr and a non-zero exit, never a crash; a good run prints the
// HUD's lines at the times asked.
#include "LaunchTestFiles.h"

#include <algorithm>

namespace
{
	using ProgramRun::FRun;
	using ProgramRun::RunProgram;

	// The small level, a manifest and an input script in a directory of their own.
	struct FSmallProject
	{
		FSmallProject()
			: Directory(LaunchTest::FreshDirectory())
		{
			LaunchTest::WriteSmallLevel(Directory, LaunchTest::SmallLevel());
			LaunchTest::WriteEmptyManifest(Directory);
		}

		std::vector<std::string> Arguments(std::vector<std::string> More) const
		{
			std::vector<std::string> All = {"--headless", "--project", Directory.string(), "--level", "Small.json",
				"--assets", "Assets.json", "--game-mode", "GameModeBase"};
			All.insert(All.end(), More.begin(), More.end());
			return All;
		}

		std::string File(const char* Name, const std::string& Text) const
		{
			LaunchTest::WriteText(Directory / Name, Text);
			return (Directory / Name).string();
		}

		std::filesystem::path Directory;
	};
}

TEST(ProgramTest, EachBadInputEndsTheProgramWithOneClearLine)
{
	const FSmallProject Project;
	LaunchTest::FJson MissingAsset = LaunchTest::SmallLevel();
	MissingAsset["actors"][1]["staticMeshComponent"]["StaticMesh"] = "/Game/Props/SM_Gone.SM_Gone";
	LaunchTest::WriteText(Project.Directory / "MissingAsset.json", MissingAsset.dump());

	const struct
	{
		std::vector<std::string> Arguments;
		int ExitCode;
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
	};
	for (const auto& Case : Cases)
	{
		const FRun Run = RunProgram(Case.Arguments);
		EXPECT_EQ(Run.ExitCode, Case.ExitCode) << Case.Line << "\n" << Run.Err;
		EXPECT_EQ(Run.Err.rfind("brindlefen: ", 0), 0u) << Run.Err;
		EXPECT_NE(Run.Err.find(Case.Line), std::string::npos) << "got: " << Run.Err << "wanted: " << Case.Line;
		EXPECT_EQ(std::count(Run.Err.begin(), Run.Err.end(), '\n'), 1) << Run.Err;
		EXPECT_EQ(Run.Out, "") << Case.Line;
	}
}

TEST(ProgramTest, AHeadlessRunPrintsTheHUDAtTheTimesAsked)
{
	const FSmallProject Project;
	const std::string Script = Project.File("Walk.txt", "0.1 down W\n0.3 up W\n0.4 look 0 0 0\n");
	const FRun Run = RunProgram(Project.Arguments(
		{"--seconds", "1", "--frame-time", "0.05", "--input", Script, "--hud-at", "0.5,0.25", "--hud-every", "0.4"}));
	EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_EQ(Run.Err, "");
	EXPECT_EQ(Run.Out, "--- HUD at 0.250 s\n--- HUD at 0.400 s\n--- HUD at 0.500 s\n--- HUD at 0.800 s\n");

	// Without times, once at the end.
	const FRun Plain = RunProgram(Project.Arguments({"--seconds", "0.5"}));
	EXPECT_EQ(Plain.ExitCode, 0) << Plain.Err;
	EXPECT_EQ(Plain.Out, "--- HUD at 0.500 s\n");
}

TEST(ProgramTest, RunsOnTheGeneratedValleyByDefault)
{
	const FRun Run = RunProgram({"--headless", "--seconds", "0.1", "--game-mode", "GameModeBase", "-BasinDam"});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Err;
	EXPECT_EQ(Run.Err, "");

	const FRun Help = RunProgram({"--help"});
	EXPECT_EQ(Help.ExitCode, 0);
	EXPECT_EQ(Help.Out.rfind("Usage: brindlefen", 0), 0u);
}
