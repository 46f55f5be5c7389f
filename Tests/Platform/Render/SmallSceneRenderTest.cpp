// A lit triangle, a translucent quad over part of it and of the sky, a HUD text
// and a HUD line, rendered offscreen; the expected colours follow the lighting,
// exposure and tonemapping formulas worked through by hand below.

#include "RenderTestSupport.h"

#include "ExposureControl.h"
#include "HudFont.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int Width = 320;
constexpr int Height = 180;
constexpr float Pi = 3.14159265f;

/** The tonemapper's curve and the display encoding, as documented for the renderer. */
int Display(float Linear)
{
	const float X = Linear * 0.6f;
	const float Mapped = std::clamp(X * (2.51f * X + 0.03f) / (X * (2.43f * X + 0.59f) + 0.14f), 0.f, 1.f);
	const float Srgb = Mapped <= 0.0031308f ? Mapped * 12.92f : 1.055f * std::pow(Mapped, 1.f / 2.4f) - 0.055f;
	return static_cast<int>(std::lround(Srgb * 255.f));
}

FRenderMeshData FacingCamera(std::initializer_list<FRenderVec3> Corners, std::initializer_list<std::uint32_t> Indices)
{
	FRenderMeshData Mesh;
	Mesh.Positions = Corners;
	Mesh.Normals.assign(Mesh.Positions.size(), {-1.f, 0.f, 0.f});
	Mesh.Indices = Indices;
	return Mesh;
}

/**
 * Camera at (-500, 0, 100) looking along +X with a 90 degree view: a point at x
 * is seen at column (0.5 + 0.5 y / (x + 500)) * 320 and row
 * (0.5 - 0.5 (z - 100) / ((x + 500) * 9 / 16)) * 180.
 */
FRenderScene SmallScene(FTestMeshSource& Source)
{
	Source.Meshes[1] = FacingCamera({{0.f, -200.f, 0.f}, {0.f, 200.f, 0.f}, {0.f, 0.f, 250.f}}, {0, 1, 2});
	Source.Meshes[2] = FacingCamera({{-100.f, -300.f, 150.f}, {-100.f, 0.f, 150.f}, {-100.f, 0.f, 300.f}, {-100.f, -300.f, 300.f}}, {0, 1, 2, 0, 2, 3});
	FRenderScene Scene;
	Scene.Source = &Source;
	Scene.Camera.Location = {-500.f, 0.f, 100.f};
	FRenderMaterial Red;
	Red.BaseColor = {0.8f, 0.1f, 0.1f, 1.f};
	FRenderMaterial Glass;
	Glass.BaseColor = {0.1f, 0.2f, 0.9f, 1.f};
	Glass.bTranslucent = true;
	Glass.Opacity = 0.5f;
	Scene.Materials = {Red, Glass};
	Scene.Meshes = {{1, 1, {}, 0}, {2, 1, {}, 1}};
	// 1000 pi lux straight onto the faces: a diffuse face shows 1000 times its
	// albedo in cd/m2, daylight, where colours stay as they are.
	FRenderDirectionalLight Light;
	Light.Direction = {1.f, 0.f, 0.f};
	Light.Intensity = 1000.f * Pi;
	Scene.DirectionalLights = {Light};
	// A fixed EV of 0 with the bias that makes the exposure scale exactly 1 / 1000.
	Scene.Exposure.MinBrightness = 0.f;
	Scene.Exposure.MaxBrightness = 0.f;
	Scene.Exposure.Bias = std::log2(1.2f / 1000.f) - FExposureControl::CalibrationEV - FExposureControl::MeterOffsetEV;
	Scene.Hud.CanvasWidth = Width;
	Scene.Hud.CanvasHeight = Height;
	Scene.Hud.Texts.push_back({"BRINDLEFEN", {1.f, 1.f, 1.f, 1.f}, 8.f, 150.f, 1.f});
	Scene.Hud.Lines.push_back({254.f, 120.f, 266.f, 120.f, {1.f, 1.f, 1.f, 1.f}, 1.f});
	return Scene;
}

void ExpectNear(const FPixel& P, int R, int G, int B, const char* What)
{
	EXPECT_NEAR(P.R, R, 2) << What;
	EXPECT_NEAR(P.G, G, 2) << What;
	EXPECT_NEAR(P.B, B, 2) << What;
}
}

TEST_F(FRenderTest, SmallSceneShowsLitTriangleTranslucentQuadAndHud)
{
	FTestMeshSource Source;
	const FRenderScene Scene = SmallScene(Source);
	const auto Image = Render(Scene, Width, Height);

	// Triangle alone at y 100, z 50.
	ExpectNear(PixelAt(Image, Width, 192, 106), Display(0.8f), Display(0.1f), Display(0.1f), "lit triangle");
	// Quad over the triangle: half of each.
	ExpectNear(PixelAt(Image, Width, 150, 60), Display(0.45f), Display(0.15f), Display(0.5f), "quad over triangle");
	// Quad over the black sky: half of the quad.
	ExpectNear(PixelAt(Image, Width, 60, 40), Display(0.05f), Display(0.1f), Display(0.45f), "quad over sky");
	// With no light in the sky only starlight remains.
	const FPixel Sky = PixelAt(Image, Width, 300, 20);
	EXPECT_LT(std::max({Sky.R, Sky.G, Sky.B}), 20);

	// The antialiased white text lights pixels inside its box and nowhere else in the bottom rows.
	const float TextRight = 8.f + FHudFont::Get().Width("BRINDLEFEN", 12.f);
	const float TextBottom = 150.f + 12.f;
	int InsideWhite = 0, OutsideWhite = 0;
	for (int Y = 135; Y < Height; ++Y)
	{
		for (int X = 0; X < Width; ++X)
		{
			const FPixel P = PixelAt(Image, Width, X, Y);
			if (std::min({P.R, P.G, P.B}) < 160 || (X >= 254 && X <= 266 && Y == 120))
			{
				continue;
			}
			const bool bInside = X >= 8 && X <= TextRight && Y >= 150 && Y <= TextBottom;
			(bInside ? InsideWhite : OutsideWhite) += 1;
		}
	}
	EXPECT_GT(InsideWhite, 80);
	EXPECT_EQ(OutsideWhite, 0);

	// The one-pixel line covers row 120 from column 254 to 266 and nothing beside it.
	for (int X = 254; X <= 266; ++X)
	{
		EXPECT_EQ(PixelAt(Image, Width, X, 120).R, 255) << X;
	}
	EXPECT_LT(PixelAt(Image, Width, 253, 120).R, 100);
	EXPECT_LT(PixelAt(Image, Width, 267, 120).R, 100);
	EXPECT_LT(PixelAt(Image, Width, 260, 119).R, 100);
	EXPECT_LT(PixelAt(Image, Width, 260, 121).R, 100);
}

TEST_F(FRenderTest, BackFacesOfOneSidedMaterialsAreNotDrawn)
{
	FTestMeshSource Source;
	FRenderScene Scene = SmallScene(Source);
	// The triangle wound the other way faces away from the camera.
	Source.Meshes[1].Indices = {0, 2, 1};
	Scene.Meshes[0].Revision = 2;
	auto Image = Render(Scene, Width, Height);
	EXPECT_LT(PixelAt(Image, Width, 192, 106).R, 20);

	Scene.Materials[0].bTwoSided = true;
	Image = Render(Scene, Width, Height);
	// Seen from behind, a two-sided face is lit as its other side: the light falls on its front only.
	EXPECT_LT(PixelAt(Image, Width, 192, 106).R, 20);
	Scene.DirectionalLights[0].Direction = {-1.f, 0.f, 0.f};
	Image = Render(Scene, Width, Height);
	EXPECT_NEAR(PixelAt(Image, Width, 192, 106).R, Display(0.8f), 2);
}

TEST_F(FRenderTest, ChangedRevisionUploadsAgainAndSameFrameRendersIdentically)
{
	FTestMeshSource Source;
	FRenderScene Scene = SmallScene(Source);
	const auto First = Render(Scene, Width, Height);
	EXPECT_EQ(Renderer->LastStats().Uploads, 2u);
	const auto Second = Render(Scene, Width, Height);
	EXPECT_EQ(Renderer->LastStats().Uploads, 0u);
	EXPECT_EQ(First, Second);

	// New data under the same revision is not seen; a new revision is.
	Source.Meshes[1].Positions[2].Z = 400.f;
	EXPECT_EQ(Render(Scene, Width, Height), First);
	Scene.Meshes[0].Revision = 2;
	EXPECT_NE(Render(Scene, Width, Height), First);
	EXPECT_EQ(Renderer->LastStats().Uploads, 1u);
}

TEST_F(FRenderTest, RepeatedMeshesDrawAsInstancesWhereTheirTransformsPutThem)
{
	FTestMeshSource Source;
	FRenderScene Scene = SmallScene(Source);
	Source.Meshes.clear();
	Source.Meshes[3] = FacingCamera({{0.f, -40.f, 60.f}, {0.f, 40.f, 60.f}, {0.f, 40.f, 140.f}, {0.f, -40.f, 140.f}}, {0, 1, 2, 0, 2, 3});
	Scene.Meshes.clear();
	Scene.Hud = {};
	FRenderMeshItem Left{3, 1, {}, 0}, Right{3, 1, {}, 0}, Mirrored{3, 1, {}, 0};
	Left.Transform.M[1][3] = -150.f;
	Right.Transform.M[1][3] = 150.f;
	// Mirrored in y: its faces wind the other way but still face the camera.
	Mirrored.Transform.M[1][1] = -1.f;
	Scene.Meshes = {Left, Mirrored, Right};
	const auto Image = Render(Scene, Width, Height);
	for (const int X : {112, 160, 208})
	{
		EXPECT_NEAR(PixelAt(Image, Width, X, 90).R, Display(0.8f), 2) << X;
	}
	for (const int X : {136, 184})
	{
		EXPECT_LT(PixelAt(Image, Width, X, 90).R, 20) << X;
	}
	EXPECT_EQ(Renderer->LastStats().DrawCalls, 2) << "the two plain copies in one draw, the mirrored one alone";
}

TEST_F(FRenderTest, EveryKindOfSurfaceDraws)
{
	// One quad per kind of material, side by side across the view, lit by the
	// light, a sky and a point light, so that every program variant is built.
	FTestMeshSource Source;
	FRenderScene Scene = SmallScene(Source);
	Scene.Hud = {};
	Scene.Materials.clear();
	Scene.Meshes.clear();
	struct FKind
	{
		const char* What;
		void (*Set)(FRenderMaterial&);
	};
	const FKind Kinds[] = {
		{"plain", [](FRenderMaterial&) {}},
		{"vertex colours", [](FRenderMaterial& M) { M.VertexColor = ERenderVertexColor::Multiply; }},
		{"layers", [](FRenderMaterial& M) { M.VertexColor = ERenderVertexColor::LayerWeights; M.Layers[0] = {0.6f, 0.6f, 0.6f, 1.f}; }},
		{"shiny", [](FRenderMaterial& M) { M.Roughness = 0.2f; }},
		{"water", [](FRenderMaterial& M) { M.bTranslucent = true; M.Roughness = 0.05f; M.VertexColor = ERenderVertexColor::Multiply; }},
		{"flowing water", [](FRenderMaterial& M) { M.bTranslucent = true; M.Roughness = 0.05f; M.VertexColor = ERenderVertexColor::FlowFoam; }},
		{"unlit", [](FRenderMaterial& M) { M.bUnlit = true; M.bTranslucent = true; M.bTwoSided = true; }},
	};
	const int Count = static_cast<int>(std::size(Kinds));
	for (int K = 0; K < Count; ++K)
	{
		const float Y = -400.f + 800.f * (K + 0.5f) / Count;
		FRenderMeshData Quad = FacingCamera({{0.f, Y - 40.f, 60.f}, {0.f, Y + 40.f, 60.f}, {0.f, Y + 40.f, 140.f}, {0.f, Y - 40.f, 140.f}}, {0, 1, 2, 0, 2, 3});
		// Red, a flow along x with some foam, fully opaque.
		Quad.Colors.assign(4, 0xFF3380CCu);
		Quad.UV0 = {{0.f, 0.f}, {0.1f, 0.f}, {0.1f, 0.1f}, {0.f, 0.1f}};
		Source.Meshes[static_cast<std::uint64_t>(10 + K)] = Quad;
		FRenderMaterial M;
		M.BaseColor = {0.8f, 0.8f, 0.8f, 1.f};
		Kinds[K].Set(M);
		Scene.Materials.push_back(M);
		Scene.Meshes.push_back({static_cast<std::uint64_t>(10 + K), 1, {}, K});
	}
	Scene.SkyLight.bPresent = true;
	Scene.DirectionalLights[0].bAtmosphereSunLight = true;
	Scene.PointLights.push_back({{-200.f, 0.f, 100.f}, {1.f, 1.f, 1.f, 1.f}, 2000.f, 1000.f});
	const auto Image = Render(Scene, Width, Height);
	FRenderScene Empty = Scene;
	Empty.Meshes.clear();
	const auto Background = Render(Empty, Width, Height);
	for (int K = 0; K < Count; ++K)
	{
		const int X = static_cast<int>((0.5f + 0.5f * (-400.f + 800.f * (K + 0.5f) / Count) / 500.f) * Width);
		const FPixel P = PixelAt(Image, Width, X, 90), B = PixelAt(Background, Width, X, 90);
		EXPECT_GT(std::abs(P.R - B.R) + std::abs(P.G - B.G) + std::abs(P.B - B.B), 30) << Kinds[K].What;
	}
}
