// What the world view hands the renderer: which components it draws, their mesh
// data and revisions, their materials, the lights and the exposure.

#include "WorldRenderView.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/SkyLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/PointLight.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkyLight.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "LandscapeComponent.h"
#include "LandscapeGridBuilder.h"
#include "LandscapeProxy.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Each test builds actors in a fresh world, lets View.Gather turn them into Scene, then checks the
// scene's items directly or asks View.FillMesh for the data behind an item's key.
class WorldRenderViewTest : public ::testing::Test
{
protected:
	void SetUp() override { World = UWorld::CreateWorld(); }
	// View and Scene are members, so they outlive the world; nothing may gather or fill meshes
	// after this point.
	void TearDown() override { World->DestroyWorld(); }

	/** The items whose mesh data has this many vertices. */
	int CountWithVertices(std::size_t Vertices)
	{
		int Count = 0;
		for (const FRenderMeshItem& Item : Scene.Meshes)
		{
			// A fresh buffer for each item, so that vertices left from the item before cannot be
			// counted again.
			FRenderMeshData Data;
			View.FillMesh(Item.Key, Data);
			Count += Data.Positions.size() == Vertices ? 1 : 0;
		}
		return Count;
	}

	UProceduralMeshComponent* AddProcedural()
	{
		// The component needs an owner spawned in the world and must be registered, because Gather
		// is handed only the world and has to find it from there.
		AActor* Owner = World->SpawnActor<AActor>();
		auto* Mesh = NewObject<UProceduralMeshComponent>(Owner);
		Owner->SetRootComponent(Mesh);
		Mesh->RegisterComponent();
		return Mesh;
	}

	void Triangle(UProceduralMeshComponent* Mesh, int32 Section, const TArray<FLinearColor>& Colors, bool bSRGB)
	{
		// One triangle with its last two corners swapped in the index list. Normals, UVs and
		// tangents stay empty, and Colors may be empty too. The first flag turns collision off,
		// the second picks sRGB encoding of the colours.
		const TArray<FVector> Vertices = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 100, 0)};
		Mesh->CreateMeshSection_LinearColor(Section, Vertices, {0, 2, 1}, {}, {}, Colors, {}, false, bSRGB);
	}

	UWorld* World = nullptr;
	FWorldRenderView View;
	FRenderScene Scene;
};
}

// Every kind of component appears both shown and hidden, and each kind has its own vertex count,
// so the counts tell which ones came through.
TEST_F(WorldRenderViewTest, DrawsOnlyShownComponentsAndSections)
{
	FLandscapeGridDesc Grid;
	Grid.Location = FVector(0, 0, 100);
	Grid.Scale = FVector(100, 100, 100);
	// Four quads a side make 5 x 5 = 25 vertices per component, and 2 x 2 components make four, of
	// which the last is hidden below.
	Grid.ComponentSizeQuads = 4;
	Grid.ComponentsX = 2;
	Grid.ComponentsY = 2;
	ALandscapeProxy* Landscape = SpawnLandscapeGrid(World, Grid);
	ASSERT_NE(Landscape, nullptr);
	Landscape->LandscapeComponents[3]->SetVisibility(false);

	UProceduralMeshComponent* Mesh = AddProcedural();
	Triangle(Mesh, 0, {}, false);
	Triangle(Mesh, 1, {}, false);
	Triangle(Mesh, 2, {}, false);
	// Section 1 still holds its triangle but is switched off, while section 2 is emptied; only
	// section 0 is left to draw.
	Mesh->SetMeshSectionVisible(1, false);
	Mesh->ClearMeshSection(2);
	// Hidden in the game but casting shadows, as the ridge casters are.
	UProceduralMeshComponent* Caster = AddProcedural();
	Triangle(Caster, 0, {}, false);
	Caster->SetHiddenInGame(true);

	auto* Stone = World->SpawnActor<AStaticMeshActor>();
	Stone->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
	auto* HiddenStone = World->SpawnActor<AStaticMeshActor>();
	HiddenStone->GetStaticMeshComponent()->SetStaticMesh(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
	HiddenStone->SetActorHiddenInGame(true);

	View.Gather(*World, Scene);
	// The renderer fetches mesh data by key through Source, so the view has to stay alive as long
	// as the scene is drawn.
	EXPECT_EQ(Scene.Source, &View);
	EXPECT_EQ(CountWithVertices(25), 3) << "three landscape components of 5 x 5 vertices";
	EXPECT_EQ(CountWithVertices(3), 1) << "one procedural section";
	// A cube has four vertices on each of its six faces, since corners are not shared between
	// faces with different normals.
	EXPECT_EQ(CountWithVertices(24), 1) << "one cube";
	// The sum 3 + 1 + 1 also rules out items the counts above would miss, such as an emptied
	// section with no vertices.
	EXPECT_EQ(Scene.Meshes.size(), 5u);
}

TEST_F(WorldRenderViewTest, LandscapeMeshSitsInTheWorldWithNormalsAcrossComponents)
{
	FLandscapeGridDesc Grid;
	Grid.Location = FVector(1000, 2000, 50);
	Grid.Scale = FVector(100, 100, 100);
	Grid.ComponentSizeQuads = 4;
	Grid.ComponentsX = 2;
	Grid.ComponentsY = 1;
	// A slope rising 10 cm per vertex along x.
	Grid.HeightAt = [](int32 I, int32) { return 10.0 * I; };
	SpawnLandscapeGrid(World, Grid);
	View.Gather(*World, Scene);
	// The checks below take the items in grid order: item 0 is the component at the lower x, item
	// 1 its neighbour.
	ASSERT_EQ(Scene.Meshes.size(), 2u);
	FRenderMeshData First;
	View.FillMesh(Scene.Meshes[0].Key, First);
	ASSERT_EQ(First.Positions.size(), 25u);
	// Vertex (4, 2) of the first component is grid vertex (4, 2).
	const FRenderVec3 P = First.Positions[2 * 5 + 4];
	// Vertices run row by row, so (4, 2) is index 2 * 5 + 4 = 14. Its place is 1000 + 4 * 100 =
	// 1400, 2000 + 2 * 100 = 2200 and 50 + 4 * 10 = 90.
	EXPECT_FLOAT_EQ(P.X, 1400.f);
	EXPECT_FLOAT_EQ(P.Y, 2200.f);
	EXPECT_FLOAT_EQ(P.Z, 90.f);
	// Its normal takes the neighbour's vertex 1 beyond the edge: (-20, 0, 200) normalised.
	const FRenderVec3 N = First.Normals[2 * 5 + 4];
	// The heights either side of grid column 4 are 30 and 50: a rise of 20 over two spacings, 200
	// cm. Using only this component's vertices would give a different normal and a visible seam in
	// the lighting.
	EXPECT_NEAR(N.X, -20.0 / std::sqrt(20.0 * 20.0 + 200.0 * 200.0), 1e-6);
	EXPECT_NEAR(N.Z, 200.0 / std::sqrt(20.0 * 20.0 + 200.0 * 200.0), 1e-6);
	// At the far edge of the second component there is no neighbour: its own vertex stands in.
	FRenderMeshData Second;
	View.FillMesh(Scene.Meshes[1].Key, Second);
	const FRenderVec3 Edge = Second.Normals[2 * 5 + 4];
	// The last column is grid column 8, at height 80 above the base, with 70 before it. With its
	// own height standing in for the missing one, the rise is 10, still set against 200.
	EXPECT_NEAR(Edge.X, -10.0 / std::sqrt(10.0 * 10.0 + 200.0 * 200.0), 1e-6);
	// 4 x 4 quads of two triangles each, 96 indices.
	EXPECT_EQ(First.Indices.size(), 4u * 4u * 6u);
}

TEST_F(WorldRenderViewTest, SectionRevisionFollowsItsUploadsAndColoursKeepTheEnginesEncoding)
{
	UProceduralMeshComponent* Mesh = AddProcedural();
	// Values chosen so that linear and sRGB bytes differ in red and green, while blue is 255
	// either way. Alpha equals red here, which shows below that alpha is left out of the encoding.
	const FLinearColor Half(0.5f, 0.25f, 1.f, 0.5f);
	Triangle(Mesh, 0, {Half, Half, Half}, false);
	View.Gather(*World, Scene);
	ASSERT_EQ(Scene.Meshes.size(), 1u);
	const std::uint64_t First = Scene.Meshes[0].Revision;
	FRenderMeshData Data;
	View.FillMesh(Scene.Meshes[0].Key, Data);
	// Colours are packed with red in the lowest byte and alpha in the highest. Linear 0.5 gives
	// 127.5, rounded to 128, and 0.25 gives 63.75, rounded to 64.
	ASSERT_EQ(Data.Colors.size(), 3u);
	// Without sRGB conversion the bytes are the linear values: 128, 64, 255, 128.
	EXPECT_EQ(Data.Colors[0], 128u | (64u << 8) | (255u << 16) | (128u << 24));

	View.Gather(*World, Scene);
	// The renderer uploads a mesh again when its revision changes, so a revision that moved
	// without cause would cost an upload every frame.
	EXPECT_EQ(Scene.Meshes[0].Revision, First) << "nothing changed";

	const TArray<FVector> Moved = {FVector(0, 0, 10), FVector(100, 0, 10), FVector(0, 100, 10)};
	// The last argument turns sRGB encoding on this time: 0.5 becomes 1.055 * 0.5^(1 / 2.4) -
	// 0.055 = 0.735, which is byte 188.
	Mesh->UpdateMeshSection_LinearColor(0, Moved, {}, {}, {Half, Half, Half}, {}, true);
	View.Gather(*World, Scene);
	EXPECT_NE(Scene.Meshes[0].Revision, First);
	// The buffer still holds the first fill, so it is emptied before being filled again.
	Data.Reset();
	View.FillMesh(Scene.Meshes[0].Key, Data);
	EXPECT_FLOAT_EQ(Data.Positions[0].Z, 10.f);
	// sRGB-encoded: 0.5 -> 188, 0.25 -> 137; alpha stays linear.
	EXPECT_EQ(Data.Colors[0], 188u | (137u << 8) | (255u << 16) | (128u << 24));

	// Cleared and made again: the counts may repeat, the revision may not.
	const std::uint64_t Before = Scene.Meshes[0].Revision;
	// A repeated revision would make the renderer keep drawing the old upload in place of the new
	// section.
	Mesh->ClearAllMeshSections();
	Triangle(Mesh, 0, {}, false);
	View.Gather(*World, Scene);
	EXPECT_NE(Scene.Meshes[0].Revision, Before);
}

// MaterialFor is static and works on the material alone, so this test gathers nothing.
TEST_F(WorldRenderViewTest, MaterialsFollowTheirAppearance)
{
	UMaterial* Water = NewObject<UMaterial>(nullptr, TEXT("M_BasinFlowLook"));
	Water->Appearance.BlendMode = BLEND_Translucent;
	Water->Appearance.Opacity = 0.75f;
	Water->Appearance.VertexColor = EMaterialVertexColorUse::FlowFoam;
	UMaterial* Ground = NewObject<UMaterial>(nullptr, TEXT("M_Ground"));
	Ground->Appearance.LayerWeights = EMaterialLayerWeights::VertexColor;
	// The layer names index 1, so its colour is expected in Layers[1], whatever its place in the
	// array.
	Ground->Appearance.Layers.Add({TEXT("Rock"), 1, FLinearColor(0.4f, 0.4f, 0.4f, 1.f)});
	UMaterial* Moon = NewObject<UMaterial>(nullptr, TEXT("M_Moon"));
	Moon->Appearance.ShadingModel = MSM_Unlit;
	Moon->Appearance.bTwoSided = true;
	Moon->Appearance.Emissive = FLinearColor(1.f, 1.f, 1.f, 1.f);

	const FRenderMaterial W = FWorldRenderView::MaterialFor(Water);
	EXPECT_TRUE(W.bTranslucent);
	EXPECT_FLOAT_EQ(W.Opacity, 0.75f);
	EXPECT_EQ(W.VertexColor, ERenderVertexColor::FlowFoam) << "the flow look reads its vertex colours as flow and foam";
	const FRenderMaterial G = FWorldRenderView::MaterialFor(Ground);
	EXPECT_EQ(G.VertexColor, ERenderVertexColor::LayerWeights);
	EXPECT_FLOAT_EQ(G.Layers[1].R, 0.4f);
	const FRenderMaterial M = FWorldRenderView::MaterialFor(Moon);
	EXPECT_TRUE(M.bUnlit);
	EXPECT_TRUE(M.bTwoSided);
	// The white emissive colour arrives as a single strength of 1.
	EXPECT_FLOAT_EQ(M.Emissive, 1.f);
	// No material at all still gives a usable, opaque one.
	const FRenderMaterial Default = FWorldRenderView::MaterialFor(nullptr);
	EXPECT_FALSE(Default.bTranslucent);
}

TEST_F(WorldRenderViewTest, LightsAndExposureComeFromTheLevel)
{
	auto* Sun = World->SpawnActor<ADirectionalLight>();
	// A pitch of -90 degrees points the light straight down, hence the direction's z of -1 below.
	Sun->SetActorRotation(FRotator(-90.0, 0.0, 0.0));
	Sun->GetLightComponent()->SetIntensity(12500.f);
	// With the flag false, 0.5 is stored as byte 128 without encoding. Reading that byte back as
	// sRGB gives about 0.216, not 0.5, and that is the green expected below.
	Sun->GetLightComponent()->SetLightColor(FLinearColor(1.f, 0.5f, 0.25f, 1.f), false);
	Cast<UDirectionalLightComponent>(Sun->GetLightComponent())->SetAtmosphereSunLight(true);
	auto* Lamp = World->SpawnActor<APointLight>();
	Lamp->PointLightComponent->SetIntensityUnits(ELightUnits::Lumens);
	Lamp->PointLightComponent->SetIntensity(24500.f);
	Lamp->PointLightComponent->SetAttenuationRadius(1050.f);
	auto* Sky = World->SpawnActor<ASkyLight>();
	Sky->GetLightComponent()->SetIntensity(0.75f);

	// Not marked unbound, so its bias of 3 must not reach the scene; it would show up there if it
	// did.
	auto* Bound = World->SpawnActor<APostProcessVolume>();
	Bound->Settings.bOverride_AutoExposureBias = 1;
	Bound->Settings.AutoExposureBias = 3.f;
	// Overrides the maximum brightness only, so the bias has to come from the volume of lower
	// priority. It is spawned before that volume, so taking simply the last one spawned would give
	// 9 rather than 11.
	auto* High = World->SpawnActor<APostProcessVolume>();
	High->bUnbound = true;
	High->Priority = 2.f;
	High->Settings.bOverride_AutoExposureMaxBrightness = 1;
	High->Settings.AutoExposureMaxBrightness = 11.f;
	auto* Low = World->SpawnActor<APostProcessVolume>();
	Low->bUnbound = true;
	Low->Settings.bOverride_AutoExposureBias = 1;
	Low->Settings.AutoExposureBias = -6.f;
	Low->Settings.bOverride_AutoExposureMaxBrightness = 1;
	Low->Settings.AutoExposureMaxBrightness = 9.f;

	View.Gather(*World, Scene);
	ASSERT_EQ(Scene.DirectionalLights.size(), 1u);
	const FRenderDirectionalLight& L = Scene.DirectionalLights[0];
	EXPECT_NEAR(L.Direction.Z, -1.f, 1e-6);
	EXPECT_FLOAT_EQ(L.Intensity, 12500.f);
	EXPECT_TRUE(L.bAtmosphereSunLight);
	// Stored as 8-bit linear (255, 128, 64) and read back as sRGB, as the engine's colour is.
	EXPECT_NEAR(L.Color.G, std::pow((128.f / 255.f + 0.055f) / 1.055f, 2.4f), 1e-3);
	ASSERT_EQ(Scene.PointLights.size(), 1u);
	EXPECT_NEAR(Scene.PointLights[0].Intensity, 24500.f, 0.1f);
	EXPECT_FLOAT_EQ(Scene.PointLights[0].AttenuationRadius, 1050.f);
	EXPECT_TRUE(Scene.SkyLight.bPresent);
	EXPECT_FLOAT_EQ(Scene.SkyLight.Intensity, 0.75f);
	// The bound volume plays no part; the higher priority wins where both override.
	EXPECT_FLOAT_EQ(Scene.Exposure.Bias, -6.f);
	EXPECT_FLOAT_EQ(Scene.Exposure.MaxBrightness, 11.f);
	EXPECT_EQ(Scene.Exposure.Method, ERenderExposureMethod::Histogram);
}
