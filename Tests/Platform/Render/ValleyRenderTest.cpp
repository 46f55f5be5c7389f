// The demo valley drawn as the program draws it, from the start view at the
// dam site: sky, ground and water each take a fair share of the picture, the
// HUD's text shows, and the same frame renders to the same pixels.

#include "RenderTestSupport.h"

#include "FrameView.h"
#include "GameProgram.h"
#include "HudGeometry.h"

#include "FrameDriver.h"
#include "GameFramework/GameModeBase.h"
#include "LevelLoader.h"

#include <algorithm>

namespace
{
constexpr int Width = 640;
constexpr int Height = 360;

/** The reach's start view: the dam site at vertex (495, 253), eye height over its ground, looking across the river. */
FProgramOptions StartView()
{
	FProgramOptions Options;
	Options.ViewLocation = FVector(-637.5, -18825.0, 900.0);
	Options.ViewRotation = FRotator(-8.0, 15.0, 0.0);
	return Options;
}

class ValleyRenderTest : public FRenderTest
{
protected:
	void SetUp() override
	{
		FRenderTest::SetUp();
		FString Error;
		const FString Project = TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR);
		ASSERT_TRUE(LoadAssetManifestFile(Project + TEXT("Content/AssetManifest.json"), Error)) << *Error;
		ASSERT_TRUE(LoadLevelFile(Driver.GetWorld(), Project + TEXT("Content/Maps/DemoValley.json"), Error)) << *Error;
		ASSERT_TRUE(Driver.StartGame(AGameModeBase::StaticClass(), &Error)) << *Error;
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
	FFrameView View(StartView());
	ASSERT_TRUE(View.Build(Driver));
	View.Scene.Hud.Texts.push_back({"BRINDLEFEN | WASD  Mouse look  Space jump  Esc releases mouse", {1.f, 1.f, 1.f, 1.f}, 24.f, 22.f, 1.2f});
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
	// Looking across the river from its bank, a little down: sky above the hills,
	// the valley's ground, the river in front.
	EXPECT_GT(Counts[0] / Total, 0.15) << "sky";
	EXPECT_LT(Counts[0] / Total, 0.6) << "sky";
	EXPECT_GT(Counts[1] / Total, 0.2) << "ground";
	EXPECT_GT(Counts[2] / Total, 0.05) << "water";

	// The title's white text stands inside its line.
	const float Right = 24.f + FHudGeometry::TextWidth(View.Scene.Hud.Texts[0].Text, 1.2f);
	int White = 0;
	for (int Y = 22; Y < 22 + static_cast<int>(FHudGeometry::TextHeight(1.2f)); ++Y)
	{
		for (int X = 24; X < std::min(static_cast<int>(Right), Width); ++X)
		{
			const FPixel P = PixelAt(First, Width, X, Y);
			White += std::min({P.R, P.G, P.B}) > 240 ? 1 : 0;
		}
	}
	EXPECT_GT(White, 300);
}
