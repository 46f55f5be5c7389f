// The demo valley with the game running, drawn as the program draws it from the
// player's start view at the dam site: sky, ground and the river's water each
// take a fair share of the picture, the HUD's title shows, and the same frame
// renders to the same pixels.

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
std::vector<EShare> Surfaces(FSceneRenderer& Renderer, FRenderScene Scene)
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
	Renderer.RenderToImage(Scene, Width, Height, -1.f, Image);
	std::vector<EShare> Out;
	for (std::size_t I = 0; I < Image.size(); I += 4)
	{
		Out.push_back(Image[I + 2] > 128 ? EShare::Water : Image[I + 1] > 128 ? EShare::Ground : EShare::Sky);
	}
	return Out;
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
