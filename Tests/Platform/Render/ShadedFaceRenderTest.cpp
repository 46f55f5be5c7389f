// A stone wall of the engine's cube standing on a sunlit plain before a bank
// that faces away from the sun, wall and ground of one material: the sky light
// that reaches the bank reaches the wall's faces in shade as well, with what the
// sunlit plain throws back, so they read as the same stone in shade.

#include "RenderTestSupport.h"

#include "WorldRenderView.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/SkyLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/SkyLight.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "LandscapeGridBuilder.h"
#include "LandscapeProxy.h"
#include "Materials/Material.h"

#include <algorithm>

namespace
{
constexpr int Width = 640;
constexpr int Height = 360;

/**
 * The camera at (-1500, 300, 150) looks along +x with a 90 degree view: a
 * point at (x, y, z) shows at column (0.5 + 0.5 (y - 300) / (x + 1500)) * 640
 * and row (0.5 - 0.5 (z - 150) / ((x + 1500) * 9 / 16)) * 360.
 */
struct FProbe
{
	const char* What;
	int X;
	int Y;
};
// The wall's -x face at (-550, -300, 100) and its +y end at (-475, -100, 100).
constexpr FProbe WallFace{"the wall's face away from the sun", 118, 196};
constexpr FProbe WallEnd{"the wall's end across the sun", 194, 196};
// The bank's middle at (850, 300, 300), and the plain at (-1000, 300, 0).
constexpr FProbe Bank{"the bank", 320, 160};
constexpr FProbe Plain{"the sunlit plain", 320, 276};

/** Mean of the three display channels over the 5 x 5 pixels around the probe. */
float Brightness(const std::vector<std::uint8_t>& Image, const FProbe& Probe)
{
	float Sum = 0.f;
	for (int DY = -2; DY <= 2; ++DY)
	{
		for (int DX = -2; DX <= 2; ++DX)
		{
			const FPixel P = PixelAt(Image, Width, Probe.X + DX, Probe.Y + DY);
			Sum += static_cast<float>(P.R + P.G + P.B) / 3.f;
		}
	}
	return Sum / 25.f;
}

class ShadedFaceRenderTest : public FRenderTest
{
protected:
	void SetUp() override
	{
		FRenderTest::SetUp();
		World = UWorld::CreateWorld();
	}

	void TearDown() override
	{
		World->DestroyWorld();
		FRenderTest::TearDown();
	}

	UWorld* World = nullptr;
};
}

TEST_F(ShadedFaceRenderTest, AWallInShadeReadsAsBrightAsTheBankInShade)
{
	UMaterial* Stone = NewObject<UMaterial>(nullptr, TEXT("M_ShadeTestStone"));
	Stone->Appearance.BaseColor = FLinearColor(0.36f, 0.35f, 0.33f, 1.f);
	Stone->Appearance.Roughness = 0.85f;

	// A plain at height 0 up to x = 600, then a bank rising 1.19 (50 degrees) to 600 cm.
	FLandscapeGridDesc Grid;
	Grid.Location = FVector(-2400.0, -2400.0, 0.0);
	Grid.Scale = FVector(100.0, 100.0, 100.0);
	Grid.ComponentSizeQuads = 48;
	Grid.ComponentsX = Grid.ComponentsY = 1;
	Grid.HeightAt = [](int32 I, int32) { return std::clamp((-2400.0 + 100.0 * I - 600.0) * 1.19, 0.0, 600.0); };
	ALandscapeProxy* Ground = SpawnLandscapeGrid(World, Grid);
	ASSERT_NE(Ground, nullptr);
	Ground->LandscapeMaterial = Stone;

	// A wall 150 x 400 x 200 cm on the plain, x -550 to -400, y -500 to -100.
	auto* Wall = World->SpawnActor<AStaticMeshActor>();
	UStaticMeshComponent* Block = Wall->GetStaticMeshComponent();
	Block->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
	Block->SetMaterial(0, Stone);
	Block->SetWorldScale3D(FVector(1.5, 4.0, 2.0));
	Block->SetWorldLocation(FVector(-475.0, -300.0, 100.0));

	// The level's sun and sky light, the sun 40 degrees up in the +x sky.
	auto* Sun = World->SpawnActor<ADirectionalLight>();
	Sun->SetActorRotation(FRotator(-40.0, 180.0, 0.0));
	Sun->GetLightComponent()->SetIntensity(12500.f);
	Cast<UDirectionalLightComponent>(Sun->GetLightComponent())->SetAtmosphereSunLight(true);
	World->SpawnActor<ASkyLight>()->GetLightComponent()->SetIntensity(0.75f);

	FWorldRenderView View;
	FRenderScene Scene;
	View.Gather(*World, Scene);
	Scene.Camera.Location = {-1500.f, 300.f, 150.f};
	const auto Image = Render(Scene, Width, Height);

	const float BankShade = Brightness(Image, Bank);
	EXPECT_GT(Brightness(Image, Plain), 1.5f * BankShade) << "the bank lies in shade";
	for (const FProbe& Face : {WallFace, WallEnd})
	{
		EXPECT_GT(Brightness(Image, Face), 0.9f * BankShade) << Face.What;
		EXPECT_LT(Brightness(Image, Face), Brightness(Image, Plain)) << Face.What;
	}
}
