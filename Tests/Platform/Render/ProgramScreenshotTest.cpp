// The program writes screenshots headless: at the end of its run or at the
// times asked, from the view asked, at the size asked; without a display it
// runs headless by itself.

#include "../ProgramRun.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using ProgramRun::FRun;
using ProgramRun::ReadAll;
using ProgramRun::RunProgram;

bool PngOfSize(const std::filesystem::path& Path, int Width, int Height)
{
	int W = 0, H = 0, Channels = 0;
	return stbi_info(Path.string().c_str(), &W, &H, &Channels) == 1 && W == Width && H == Height;
}

/** The arguments, then a fixed view of the game from above the dam site. */
std::vector<std::string> FromTheDamSite(std::vector<std::string> Arguments)
{
	Arguments.insert(Arguments.end(), {"--view", "-637.5,-18825,900,-8,15"});
	return Arguments;
}

/** Out begins with the HUD block of Seconds and ends with its screenshot of Shot. */
void ExpectHUDThenScreenshot(const std::string& Out, const std::string& Seconds, const std::filesystem::path& Shot)
{
	EXPECT_EQ(Out.rfind("--- HUD at " + Seconds + " s\n", 0), 0u) << Out;
	const std::string Last = "--- screenshot at " + Seconds + " s: " + Shot.string() + "\n";
	EXPECT_TRUE(Out.size() >= Last.size() && Out.compare(Out.size() - Last.size(), Last.size(), Last) == 0) << Out;
}
}

TEST(ProgramScreenshot, HeadlessRunWritesItsLastFrame)
{
	const std::filesystem::path Directory = ProgramRun::ScratchDirectory("shot");
	const std::filesystem::path Shot = Directory / "valley.png";
	const FRun Result =
		RunProgram(FromTheDamSite({"--headless", "--seconds", "0.2", "--size", "320x180", "--screenshot", Shot.string()}));
	ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
	EXPECT_EQ(Result.Err, "");
	ExpectHUDThenScreenshot(Result.Out, "0.200", Shot);
	EXPECT_TRUE(PngOfSize(Shot, 320, 180));
}

TEST(ProgramScreenshot, SeveralTimesGiveOneFileEach)
{
	const std::filesystem::path Directory = ProgramRun::ScratchDirectory("shot");
	const std::filesystem::path Shot = Directory / "step.png";
	const FRun Result = RunProgram(FromTheDamSite({"--headless", "--seconds", "0.3", "--frame-time", "0.05", "--size", "64x36",
		"--screenshot-at", "0.1,0.25", "--screenshot", Shot.string()}));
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
	const std::filesystem::path Directory = ProgramRun::ScratchDirectory("shot");
	const std::filesystem::path Shot = Directory / "fallback.png";
	const FRun Result = RunProgram({"--seconds", "0.1", "--size", "64x36", "--screenshot", Shot.string()},
		"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
	ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
	EXPECT_EQ(Result.Err, "brindlefen: no display, so the game runs headless (--headless) and writes a screenshot\n");
	ExpectHUDThenScreenshot(Result.Out, "0.100", Shot);
	EXPECT_TRUE(PngOfSize(Shot, 64, 36));
}

TEST(ProgramScreenshot, WithoutADisplayAnOptionMissingItsValueIsStillReported)
{
	// The arguments the fallback adds must not be taken for the missing value.
	for (const char* Option : {"--seconds", "--level", "--input"})
	{
		const FRun Result = RunProgram({Option},
			"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
		EXPECT_EQ(Result.ExitCode, 2) << Option << "\n" << Result.Err;
		EXPECT_NE(Result.Err.find(std::string("brindlefen: ") + Option + " needs a value"), std::string::npos)
			<< Result.Err;
		EXPECT_EQ(Result.Out, "") << Option;
	}
}

TEST(ProgramScreenshot, TheGameDrawsTheSameFrameTheSameWayEveryRun)
{
	// The whole game: the river reach with its water, climate and HUD, a second in.
	const std::filesystem::path Directory = ProgramRun::ScratchDirectory("shot");
	const std::filesystem::path First = Directory / "first.png", Second = Directory / "second.png";
	const std::vector<std::string> Arguments = {"--headless", "--seconds", "1", "--frame-time", "0.05", "--size", "320x180", "--screenshot"};
	std::vector<std::string> ToFirst = Arguments, ToSecond = Arguments;
	ToFirst.push_back(First.string());
	ToSecond.push_back(Second.string());
	const FRun A = RunProgram(ToFirst);
	const FRun B = RunProgram(ToSecond);
	ASSERT_EQ(A.ExitCode, 0) << A.Err;
	ASSERT_EQ(B.ExitCode, 0) << B.Err;
	EXPECT_NE(A.Out.find("BRINDLEFEN | WASD"), std::string::npos) << A.Out;
	ASSERT_TRUE(PngOfSize(First, 320, 180));
	EXPECT_EQ(ReadAll(First), ReadAll(Second));
}
