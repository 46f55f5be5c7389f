// The program in its window, under a virtual X display: it runs a few seconds
// of game time in real time, reports its frames a second and draws the valley.

#include "../ProgramRun.h"

#include <stb_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace
{
constexpr int Width = 640;
constexpr int Height = 360;

struct FImageShares
{
	double Ground = 0.0;
	double SkyAndWater = 0.0;
	std::size_t Colours = 0;
};

/** How much of the picture is green like grass, how much blue like sky or water, and how many colours it has. */
FImageShares Shares(const std::filesystem::path& Path)
{
	int W = 0, H = 0, Channels = 0;
	stbi_uc* Pixels = stbi_load(Path.string().c_str(), &W, &H, &Channels, 3);
	FImageShares Out;
	if (Pixels == nullptr || W != Width || H != Height)
	{
		stbi_image_free(Pixels);
		return Out;
	}
	int Green = 0, Blue = 0;
	std::set<int> Colours;
	for (int I = 0; I < W * H; ++I)
	{
		const int R = Pixels[3 * I], G = Pixels[3 * I + 1], B = Pixels[3 * I + 2];
		Green += G > R + 8 && G > B + 8 ? 1 : 0;
		Blue += B > R + 8 && B >= G ? 1 : 0;
		Colours.insert(R << 16 | G << 8 | B);
	}
	stbi_image_free(Pixels);
	Out.Ground = static_cast<double>(Green) / (W * H);
	Out.SkyAndWater = static_cast<double>(Blue) / (W * H);
	Out.Colours = Colours.size();
	return Out;
}
}

TEST(ProgramWindow, UnderAVirtualDisplayTheGameRunsInItsWindowAndDrawsTheValley)
{
	ASSERT_EQ(std::system("command -v xvfb-run > /dev/null"), 0) << "xvfb-run is missing (Scripts/install-deps installs it)";
	const std::filesystem::path Directory = ProgramRun::ScratchDirectory("window");
	const std::filesystem::path Shot = Directory / "window.png", ServerLog = Directory / "xvfb.log";
	const ProgramRun::FRun Result = ProgramRun::RunProgram(
		{"--seconds", "3", "--size", std::to_string(Width) + "x" + std::to_string(Height), "--screenshot", Shot.string()},
		"xvfb-run -a -s '-screen 0 1280x720x24' -e '" + ServerLog.string() + "'");
	ASSERT_EQ(Result.ExitCode, 0) << Result.Err << Result.Out << "The X server's log:\n" << ProgramRun::ReadAll(ServerLog);
	EXPECT_EQ(Result.Err, "");
	// Only the window reports its frames a second; a headless run prints the HUD's lines instead.
	const std::size_t Split = Result.Out.find('\n') + 1;
	const std::string ShotLine = Result.Out.substr(0, Split), FramesLine = Result.Out.substr(Split);
	double ShotTime = 0.0, Seconds = 0.0, PerSecond = 0.0;
	int Frames = 0, ShotEnd = 0, FramesEnd = 0;
	ASSERT_EQ(std::sscanf(ShotLine.c_str(), "--- screenshot at %lf s: %n", &ShotTime, &ShotEnd), 1) << Result.Out;
	EXPECT_EQ(ShotLine.substr(ShotEnd), Shot.string() + "\n");
	// The first frame to reach 3 s, with at most a quarter second a frame.
	EXPECT_GE(ShotTime, 3.0);
	EXPECT_LE(ShotTime, 3.25);
	ASSERT_EQ(std::sscanf(FramesLine.c_str(), "--- %d frames in %lf s: %lf frames a second%n", &Frames, &Seconds, &PerSecond, &FramesEnd), 3)
		<< Result.Out;
	EXPECT_EQ(FramesLine.substr(FramesEnd), "\n");
	EXPECT_GT(Frames, 2);
	EXPECT_GT(PerSecond, 0.0);

	// The player's start view: across the river from its bank, sky above green hills.
	const FImageShares Picture = Shares(Shot);
	EXPECT_GT(Picture.Ground, 0.15);
	EXPECT_GT(Picture.SkyAndWater, 0.15);
	EXPECT_GT(Picture.Colours, 1000u);
}
