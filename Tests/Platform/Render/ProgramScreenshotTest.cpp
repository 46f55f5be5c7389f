// The program writes screenshots headless: at the end of its run or at the
// times asked, from the view asked, at the size asked; without a display it
// runs headless by itself.

#include <stb_image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct FRun
{
	int ExitCode = -1;
	std::string Out;
	std::string Err;
};

std::filesystem::path TestDirectory()
{
	const ::testing::TestInfo* Info = ::testing::UnitTest::GetInstance()->current_test_info();
	const std::filesystem::path Path = std::filesystem::path(::testing::TempDir()) / ("brindlefen_shot_" + std::string(Info->name()) + "_" + std::to_string(getpid()));
	std::filesystem::remove_all(Path);
	std::filesystem::create_directories(Path);
	return Path;
}

std::string ReadAll(const std::filesystem::path& Path)
{
	std::ifstream Stream(Path, std::ios::binary);
	std::stringstream Text;
	Text << Stream.rdbuf();
	return Text.str();
}

/** Runs the program on the generated valley; Prefix goes before it (an environment). */
FRun RunProgram(const std::filesystem::path& Directory, const std::string& Prefix, const std::string& Arguments)
{
	const std::string Command = Prefix + " '" BRINDLEFEN_PROGRAM "' " + Arguments + " > '"
		+ (Directory / "out").string() + "' 2> '" + (Directory / "err").string() + "'";
	const int Status = std::system(Command.c_str());
	return {WIFEXITED(Status) ? WEXITSTATUS(Status) : -1, ReadAll(Directory / "out"), ReadAll(Directory / "err")};
}

bool PngOfSize(const std::filesystem::path& Path, int Width, int Height)
{
	int W = 0, H = 0, Channels = 0;
	return stbi_info(Path.string().c_str(), &W, &H, &Channels) == 1 && W == Width && H == Height;
}

// The engine's own game mode: the level alone, seen from the dam site.
const char* const View = " --game-mode GameModeBase --view -637.5,-18825,900,-8,15";
}

TEST(ProgramScreenshot, HeadlessRunWritesItsLastFrame)
{
	const std::filesystem::path Directory = TestDirectory();
	const std::filesystem::path Shot = Directory / "valley.png";
	const FRun Result = RunProgram(Directory, "", "--headless --seconds 0.2 --size 320x180 --screenshot '" + Shot.string() + "'" + View);
	ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
	EXPECT_EQ(Result.Err, "");
	EXPECT_EQ(Result.Out, "--- HUD at 0.200 s\n--- screenshot at 0.200 s: " + Shot.string() + "\n");
	EXPECT_TRUE(PngOfSize(Shot, 320, 180));
}

TEST(ProgramScreenshot, SeveralTimesGiveOneFileEach)
{
	const std::filesystem::path Directory = TestDirectory();
	const std::filesystem::path Shot = Directory / "step.png";
	const FRun Result = RunProgram(Directory, "", "--headless --seconds 0.3 --frame-time 0.05 --size 64x36 --screenshot-at 0.1,0.25 --screenshot '"
		+ Shot.string() + "'" + View);
	ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
	// Each after the first frame that ends at or past its time.
	EXPECT_NE(Result.Out.find("--- screenshot at 0.100 s: " + (Directory / "step-0.1.png").string()), std::string::npos) << Result.Out;
	EXPECT_NE(Result.Out.find("--- screenshot at 0.250 s: " + (Directory / "step-0.25.png").string()), std::string::npos) << Result.Out;
	EXPECT_TRUE(PngOfSize(Directory / "step-0.1.png", 64, 36));
	EXPECT_TRUE(PngOfSize(Directory / "step-0.25.png", 64, 36));
	EXPECT_FALSE(std::filesystem::exists(Shot));
}

TEST(ProgramScreenshot, WithoutADisplayTheProgramRunsHeadless)
{
	const std::filesystem::path Directory = TestDirectory();
	const std::filesystem::path Shot = Directory / "fallback.png";
	const FRun Result = RunProgram(Directory, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
		"--game-mode GameModeBase --seconds 0.1 --size 64x36 --screenshot '" + Shot.string() + "'");
	ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
	EXPECT_EQ(Result.Err, "brindlefen: no display, so the game runs headless (--headless) and writes a screenshot\n");
	EXPECT_EQ(Result.Out, "--- HUD at 0.100 s\n--- screenshot at 0.100 s: " + Shot.string() + "\n");
	EXPECT_TRUE(PngOfSize(Shot, 64, 36));
}

TEST(ProgramScreenshot, TheGameDrawsTheSameFrameTheSameWayEveryRun)
{
	// The whole game: the river reach with its water, climate and HUD, a second in.
	const std::filesystem::path Directory = TestDirectory();
	const std::filesystem::path First = Directory / "first.png", Second = Directory / "second.png";
	const std::string Arguments = "--headless --seconds 1 --frame-time 0.05 --size 320x180 --screenshot ";
	const FRun A = RunProgram(Directory, "", Arguments + "'" + First.string() + "'");
	const FRun B = RunProgram(Directory, "", Arguments + "'" + Second.string() + "'");
	ASSERT_EQ(A.ExitCode, 0) << A.Err;
	ASSERT_EQ(B.ExitCode, 0) << B.Err;
	EXPECT_NE(A.Out.find("BRINDLEFEN | WASD"), std::string::npos) << A.Out;
	ASSERT_TRUE(PngOfSize(First, 320, 180));
	EXPECT_EQ(ReadAll(First), ReadAll(Second));
}
