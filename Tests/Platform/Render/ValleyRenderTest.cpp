// The demo valley with the game running, drawn as the program draws it: from
// the player's start view at the dam site, sky, ground and the river's water
// each take a fair share of the picture, the HUD's title shows, and the same
// frame renders to the same pixels; from high above the south end, the river
// shows whole as far as full detail shows it.

#include "RenderTestSupport.h"

#include "FrameView.h"
#include "GameProgram.h"
#include "HudFont.h"
#include "HudGeometry.h"

#include "ValleyGame.h"

#include <algorithm>

namespace
{
constexpr int Width = 640;
constexpr int Height = 360;

class ValleyRenderTest : public FRenderTest
{
protected:
	void SetUp() override
	{
		FRenderTest::SetUp();
		ASSERT_NO_FATAL_FAILURE(StartValleyGame(Driver));
		Driver.SetCanvasSize(Width, Height);
		Driver.Step(1.f / 60.f);
	}

	FFrameDriver Driver;
};

enum class EShare
{
	Sky,
	Ground,
	Water,
};

/** Each pixel's nearest surface, from a render of the frame in flat colours: water blue, all else green, no sky light. */
std::vector<EShare> Surfaces(FSceneRenderer& Renderer, FRenderScene Scene, int ImageWidth = Width, int ImageHeight = Height)
{
	for (FRenderMaterial& Material : Scene.Materials)
	{
		const bool bWater = Material.bTranslucent;
		Material = FRenderMaterial{};
		Material.bUnlit = true;
		Material.Emissive = 1000.f;
		Material.BaseColor = bWater ? FRenderColor{0.f, 0.f, 1.f, 1.f} : FRenderColor{0.f, 1.f, 0.f, 1.f};
	}
	Scene.DirectionalLights.clear();
	Scene.Hud = {};
	Scene.Exposure.Method = ERenderExposureMethod::Manual;
	std::vector<std::uint8_t> Image;
	Renderer.RenderToImage(Scene, ImageWidth, ImageHeight, -1.f, Image);
	std::vector<EShare> Out;
	for (std::size_t I = 0; I < Image.size(); I += 4)
	{
		Out.push_back(Image[I + 2] > 128 ? EShare::Water : Image[I + 1] > 128 ? EShare::Ground : EShare::Sky);
	}
	return Out;
}

/** The highest row that water reaches from the bottom row without a break, through pixels that touch at sides or corners. */
int WaterReach(const std::vector<EShare>& Pixels, int ImageWidth, int ImageHeight)
{
	std::vector<char> Seen(Pixels.size(), 0);
	std::vector<int> Open;
	for (int X = 0; X < ImageWidth; ++X)
	{
		Open.push_back((ImageHeight - 1) * ImageWidth + X);
	}
	int Highest = ImageHeight;
	while (!Open.empty())
	{
		const int I = Open.back();
		Open.pop_back();
		if (Seen[I] || Pixels[I] != EShare::Water)
		{
			continue;
		}
		Seen[I] = 1;
		const int X = I % ImageWidth, Y = I / ImageWidth;
		Highest = std::min(Highest, Y);
		for (int DY = -1; DY <= 1; ++DY)
		{
			for (int DX = -1; DX <= 1; ++DX)
			{
				if (X + DX >= 0 && X + DX < ImageWidth && Y + DY >= 0 && Y + DY < ImageHeight)
				{
					Open.push_back((Y + DY) * ImageWidth + X + DX);
				}
			}
		}
	}
	return Highest;
}
}

TEST_F(ValleyRenderTest, StartViewShowsSkyGroundAndWaterWithTheHud)
{
	FFrameView View{FProgramOptions()};
	ASSERT_TRUE(View.Build(Driver));
	ASSERT_FALSE(View.Scene.Hud.Texts.empty());
	const FRenderHudText& Title = View.Scene.Hud.Texts[0];
	EXPECT_EQ(Title.Text, "BRINDLEFEN | WASD  Mouse look  Space jump  Esc releases mouse");
	std::vector<std::uint8_t> First, Second;
	View.Renderer.RenderToImage(View.Scene, Width, Height, -1.f, First);
	View.Renderer.RenderToImage(View.Scene, Width, Height, -1.f, Second);
	EXPECT_EQ(First, Second) << "the same frame renders to the same pixels";

	int Counts[3] = {};
	for (const EShare S : Surfaces(View.Renderer, View.Scene))
	{
		Counts[static_cast<int>(S)] += 1;
	}
	const double Total = Width * Height;
	// Looking across the river from its bank: sky above the hills, the valley's
	// ground, the river in front.
	EXPECT_GT(Counts[0] / Total, 0.15) << "sky";
	EXPECT_LT(Counts[0] / Total, 0.6) << "sky";
	EXPECT_GT(Counts[1] / Total, 0.2) << "ground";
	EXPECT_GT(Counts[2] / Total, 0.05) << "water";
	EXPECT_LT(Counts[2] / Total, 0.5) << "water";

	// The title's white text stands inside its line.
	const int Left = static_cast<int>(Title.X), Top = static_cast<int>(Title.Y);
	const int Right = std::min(static_cast<int>(Title.X + FHudFont::Get().Width(Title.Text, HudLineHeight(Title))), Width);
	int White = 0;
	for (int Y = Top; Y < Top + static_cast<int>(HudLineHeight(Title)); ++Y)
	{
		for (int X = Left; X < Right; ++X)
		{
			const FPixel P = PixelAt(First, Width, X, Y);
			White += std::min({P.R, P.G, P.B}) > 200 ? 1 : 0;
		}
	}
	EXPECT_GT(White, 300);
}

TEST_F(ValleyRenderTest, FromHighAboveTheSouthEndTheRiverShowsWhole)
{
	// 250 m up over the river's south end, looking north down onto it.
	FProgramOptions Options;
	Options.ViewLocation = FVector(-637.5, -37000.0, 25000.0);
	Options.ViewRotation = FRotator(-30.0, 90.0, 0.0);
	FFrameView View{Options};
	ASSERT_TRUE(View.Build(Driver));
	constexpr int FarWidth = 1280, FarHeight = 720;

	// The ground's detail as the renderer chooses it, then every chunk that is not flat at full detail.
	const int Chosen = WaterReach(Surfaces(View.Renderer, View.Scene, FarWidth, FarHeight), FarWidth, FarHeight);
	View.Renderer.SetTerrainDetail(0.f, 40.f);
	const int Full = WaterReach(Surfaces(View.Renderer, View.Scene, FarWidth, FarHeight), FarWidth, FarHeight);
	EXPECT_LT(Full, FarHeight / 3) << "at full detail the river runs unbroken to the far end of the valley";
	EXPECT_LE(Chosen, Full + 4) << "with coarser ground far away the river still runs as far unbroken";
}
