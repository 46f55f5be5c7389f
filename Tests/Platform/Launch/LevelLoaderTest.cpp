// The level loader on a small level of every actor kind, on each way a level
// file can be wrong, and on the generated demo valley.
#include "LaunchTestFiles.h"
#include "LevelLoader.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/SkyLightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkyLight.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "Engine/World.h"
#include "Landscape.h"
#include "LandscapeComponent.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "Materials/MaterialInterface.h"
#include "Misc/FileHelper.h"

#include <functional>

using LaunchTest::FJson;

namespace
{
	// Loads level files into a fresh world and checks the spawned actors, the refusals and the
	// demo valley. Load writes a JSON level with its landscape data to disk and runs LoadLevelFile
	// on it, and TraceDown measures the resulting collision from above. The tests change the JSON
	// from LaunchTest::SmallLevel, while the valley test reads the project's own files. Each test
	// gets its own world, created in SetUp and destroyed in TearDown.
	class LevelLoaderTest : public ::testing::Test
	{
	protected:
		void SetUp() override { World = UWorld::CreateWorld(); }
		void TearDown() override { World->DestroyWorld(); }

		bool Load(const FJson& Level, FString& Error)
		{
			// The landscape data written beside the level is the same valid block each time, so a
			// refusal comes from the JSON that the test changed.
			const std::filesystem::path Path = LaunchTest::WriteSmallLevel(LaunchTest::FreshDirectory(), Level);
			return LoadLevelFile(World, FString(Path.c_str()), Error);
		}

		double TraceDown(double X, double Y) const
		{
			// A miss gives -1, which cannot be mistaken for ground in the small level, where the
			// lowest vertex lies at 50.
			FHitResult Hit;
			return World->LineTraceSingleByChannel(Hit, FVector(X, Y, 10000.0), FVector(X, Y, -10000.0), ECC_Visibility)
				? Hit.ImpactPoint.Z
				: -1.0;
		}

		UWorld* World = nullptr;
	};
}

TEST_F(LevelLoaderTest, SpawnsEveryActorOfASmallLevelInOrder)
{
	FString Error;
	ASSERT_TRUE(Load(LaunchTest::SmallLevel(), Error)) << *Error;
	const TArray<AActor*>& Actors = World->GetActorsInSpawnOrder();
	ASSERT_EQ(Actors.Num(), 5);
	const char* Names[] = {"Ground", "Crate", "Sun", "Sky", "Exposure"};
	// Spawn order has to follow the order of the file's actors array. Loading alone must not begin
	// play; that is left to whoever starts the game.
	for (int32 Index = 0; Index < 5; ++Index)
	{
		EXPECT_EQ(Actors[Index]->GetName(), FString(Names[Index]));
		EXPECT_FALSE(Actors[Index]->HasActorBegunPlay());
	}

	ALandscape* Landscape = Cast<ALandscape>(Actors[0]);
	ASSERT_NE(Landscape, nullptr);
	EXPECT_EQ(Landscape->ComponentSizeQuads, 2);
	ASSERT_EQ(Landscape->LandscapeComponents.Num(), 2);
	EXPECT_EQ(Landscape->LandscapeComponents[1]->GetName(), TEXT("LandscapeComponent_1_0"));
	EXPECT_EQ(Landscape->LandscapeComponents[1]->SectionBaseX, 2);
	// The second component starts one component width along x: -200 + 200 * 1 = 0.
	EXPECT_TRUE(Landscape->LandscapeComponents[1]->GetComponentLocation().Equals(FVector(0.0, -100.0, 50.0), 1e-9));
	// The test data stores weight 10 * K + V for vertex V of component K, so component 1, vertex 4
	// holds 14. A wrong weightsOffset would show up here.
	EXPECT_EQ(Landscape->LandscapeComponents[1]->LayerWeights[4], 14);
	EXPECT_EQ(Landscape->PaintLayerNames, (TArray<FString>{TEXT("Grass")}));
	EXPECT_NE(Landscape->GetLandscapeMaterial(), nullptr);
	ULandscapeHeightfieldCollisionComponent* Collision = Landscape->LandscapeComponents[0]->GetCollisionComponent();
	ASSERT_NE(Collision, nullptr);
	EXPECT_EQ(Collision->GetName(), TEXT("Collision_0"));
	EXPECT_EQ(Landscape->LandscapeComponents[1]->GetCollisionComponent()->GetCollisionEnabled(),
		ECollisionEnabled::NoCollision);
	// Vertex (1, 1) of the first component holds 4 steps of 100 cm above its Z of 50.
	EXPECT_EQ(TraceDown(-100.0, 0.0), 450.0);
	// The second component spans x from 0 to 200, so 100 is well away from the shared edge at 0,
	// where the first component could still stop the trace.
	EXPECT_EQ(TraceDown(100.0, 0.0), -1.0) << "the second component's collision is off";

	AStaticMeshActor* Crate = Cast<AStaticMeshActor>(Actors[1]);
	ASSERT_NE(Crate, nullptr);
	UStaticMeshComponent* Mesh = Crate->GetStaticMeshComponent();
	// No manifest is loaded in this test, so the engine's cube has to be available without one,
	// and both lookups must give the same object.
	EXPECT_EQ(Mesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
	EXPECT_EQ(Mesh->Mobility, EComponentMobility::Static);
	EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Mesh->CastShadow);
	EXPECT_TRUE(Crate->GetActorLocation().Equals(FVector(10.0, 20.0, 30.0), 1e-9));
	// Rotations are stored as pitch, yaw, roll: the 90 in second place is the crate's yaw, and the
	// sun's leading -40 is its pitch.
	EXPECT_NEAR(Crate->GetActorRotation().Yaw, 90.0, 1e-9);
	EXPECT_TRUE(Crate->GetActorScale3D().Equals(FVector(2.0, 2.0, 2.0), 1e-9));

	UDirectionalLightComponent* Sun = Cast<ADirectionalLight>(Actors[2])->GetComponent();
	EXPECT_EQ(Sun->Mobility, EComponentMobility::Movable);
	EXPECT_EQ(Sun->Intensity, 12500.0f);
	EXPECT_EQ(Sun->LightColor, FColor(255, 246, 232, 255));
	EXPECT_EQ(Sun->ForwardShadingPriority, 2);
	// The priority of 2 must arrive in the field without going through the counted setter, so that
	// later counts show only calls made by game code.
	EXPECT_EQ(Sun->GetForwardShadingPriorityCallCount(), 0) << "the level is not a caller of the setter";
	EXPECT_TRUE(Sun->bAtmosphereSunLight);
	EXPECT_NEAR(Actors[2]->GetActorRotation().Pitch, -40.0, 1e-9);
	EXPECT_EQ(Cast<ASkyLight>(Actors[3])->GetLightComponent()->Intensity, 0.75f);

	APostProcessVolume* Volume = Cast<APostProcessVolume>(Actors[4]);
	EXPECT_TRUE(Volume->bUnbound);
	EXPECT_EQ(Volume->Priority, 1.0f);
	// The flag and the value are checked together because a post process setting takes effect only
	// when its override flag is set.
	EXPECT_TRUE(Volume->Settings.bOverride_AutoExposureBias);
	EXPECT_EQ(Volume->Settings.AutoExposureBias, -6.0f);
}

TEST_F(LevelLoaderTest, AWrongLevelIsRefusedWithWhatIsWrongAndLeavesNothing)
{
	struct FCase
	{
		// Edits a valid level in place so that one thing in it is wrong.
		std::function<void(FJson&)> Break;
		const char* Reason;
	};
	// The offsets are checked against the real size of the data: two components of 9 heights at 2
	// bytes and 9 weights at 1 byte make 54 bytes. Heights take 18 bytes, so an offset of 50 would
	// end at 68, beyond the end.
	const FCase Cases[] = {
		{[](FJson& L) { L["format"] = "SomethingElse"; }, "format: expected \"BrindlefenLevel\""},
		{[](FJson& L) { L["version"] = 2; }, "version"},
		{[](FJson& L) { L.erase("actors"); }, "actors: missing"},
		{[](FJson& L) { L["actors"] = "none"; }, "actors: expected an array"},
		{[](FJson& L) { L["actors"][1]["class"] = "ACatapult"; }, "actors[1].class: unknown actor class \"ACatapult\""},
		{[](FJson& L) { L["actors"][3]["name"] = "Sun"; }, "actors[3].name: two actors are named \"Sun\""},
		{[](FJson& L) { L["actors"][1]["location"] = {1.0, 2.0}; }, "actors[1].location: expected 3 numbers"},
		{[](FJson& L) { L["actors"][1]["scale"][0] = "big"; }, "actors[1].scale[0]: expected a number"},
		{[](FJson& L) { L["actors"][1]["staticMeshComponent"]["StaticMesh"] = "/Game/Nope.Nope"; },
			"names the asset \"/Game/Nope.Nope\", which is not in the asset manifest"},
		{[](FJson& L) { L["actors"][1]["staticMeshComponent"]["Mobility"] = "Sometimes"; }, "unknown mobility"},
		{[](FJson& L) { L["actors"][2]["lightComponent"]["LightColor"][1] = 256; }, "LightColor[1]: expected a whole number"},
		{[](FJson& L) { L["actors"][0]["ComponentSizeQuads"] = 0; }, "ComponentSizeQuads"},
		{[](FJson& L) { L["actors"][0]["components"][1]["heightsOffset"] = 50; }, "beyond the end of the landscape data"},
		{[](FJson& L) { L["actors"][0]["components"][0]["weightsOffset"] = -1; }, "weightsOffset: expected a whole number"},
		{[](FJson& L) { L["actors"][0]["components"][1]["name"] = "LandscapeComponent_0_0"; }, "two components"},
		{[](FJson& L) { L["actors"][0]["components"][0]["collisionComponent"]["CollisionProfileName"] = "Sticky"; },
			"unknown collision profile \"Sticky\""},
		{[](FJson& L) { L["landscapeData"] = "../Small.bin"; }, "beside the level file"},
		{[](FJson& L) { L["landscapeData"] = "Missing.bin"; }, "\"Missing.bin\" does not exist"},
		{[](FJson& L) { L["actors"][0]["LandscapeMaterial"] = "/Game/NoMaterial.NoMaterial"; }, "not in the asset manifest"},
		// 17 components of 1024 x 1024 vertices: refused before anything is read.
		{[](FJson& L) {
			 // 1023 quads need 1024 vertices a side, or 1048576 per component. Sixteen components
			 // would meet the limit of 16777216 exactly, so the seventeenth is what breaks it.
			 L["actors"][0]["ComponentSizeQuads"] = 1023;
			 for (int K = 0; K < 15; ++K)
			 {
				 // The copies repeat the first component's name and offsets, which are errors of
				 // their own at this size; the expected reason therefore requires the vertex total
				 // to be checked before names and data ranges.
				 L["actors"][0]["components"].push_back(L["actors"][0]["components"][0]);
			 }
		 },
			"components: the level's landscapes would hold more than 16777216 vertices"},
	};
	for (const FCase& Case : Cases)
	{
		// Begins again from the valid level, so each case has a single fault.
		FJson Level = LaunchTest::SmallLevel();
		Case.Break(Level);
		FString Error;
		EXPECT_FALSE(Load(Level, Error)) << Case.Reason;
		EXPECT_TRUE(Error.Contains(Case.Reason)) << "got: " << *Error << "\nwanted: " << Case.Reason;
		// Several faults sit in later actors, such as the repeated name in actors[3], so nothing
		// spawned for the earlier ones may remain. It also lets all cases share one world.
		EXPECT_EQ(World->GetActorCount(), 0) << Case.Reason;
	}
}

TEST_F(LevelLoaderTest, FilesThatAreNotLevelsAreRefused)
{
	// Asked for once, since a further call would empty the directory; the cases simply overwrite
	// the same file.
	const std::filesystem::path Directory = LaunchTest::FreshDirectory();
	const struct
	{
		const char* Content;
		const char* Reason;
	} Cases[] = {
		{"{ \"format\": ", "is not valid JSON"},
		{"", "is not valid JSON"},
		{"[1, 2, 3]", "the document: expected an object"},
		{"{\"version\": 1}", "format: missing"},
		{"{\"format\": \"BrindlefenLevel\", \"version\": 1, \"actors\": [17]}", "actors[0]: expected an object"},
	};
	for (const auto& Case : Cases)
	{
		// The cases run from text that does not parse, through a wrong top-level type and a
		// missing field, to a wrong entry inside actors, so each stage of reading has to give its
		// own reason.
		LaunchTest::WriteText(Directory / "Broken.json", Case.Content);
		FString Error;
		EXPECT_FALSE(LoadLevelFile(World, FString((Directory / "Broken.json").c_str()), Error));
		EXPECT_TRUE(Error.Contains(Case.Reason)) << *Error;
	}
	FString Error;
	EXPECT_FALSE(LoadLevelFile(World, FString((Directory / "Absent.json").c_str()), Error));
	EXPECT_EQ(Error, TEXT("does not exist"));
	// A directory exists but cannot be read as a level, so it needs a different reason from an
	// absent path. Error still holds the previous text here and must be replaced, not added to.
	EXPECT_FALSE(LoadLevelFile(World, FString(Directory.c_str()), Error));
	EXPECT_EQ(Error, TEXT("is not a file"));
}

TEST_F(LevelLoaderTest, LoadsTheGeneratedValley)
{
	// The paths below are joined on without a separator, so this directory has to end in a slash.
	const FString Project = TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR);
	FString Error;
	// The manifest goes first: a level that names an asset which is not registered yet is refused.
	ASSERT_TRUE(LoadAssetManifestFile(Project + TEXT("Content/AssetManifest.json"), Error)) << *Error;
	ASSERT_TRUE(LoadLevelFile(World, Project + TEXT("Content/Maps/DemoValley.json"), Error)) << *Error;
	const UMaterialInterface* FlowLook =
		LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Terrain/StreamR2/M_BasinFlowLook.M_BasinFlowLook"));
	ASSERT_NE(FlowLook, nullptr);
	EXPECT_EQ(FlowLook->Appearance.VertexColor, EMaterialVertexColorUse::FlowFoam) << "the flow look's colours are flow and foam";

	int32 Landscapes = 0;
	int32 Streams = 0;
	int32 Props = 0;
	int32 Suns = 0;
	int32 SkyLights = 0;
	int32 Volumes = 0;
	for (AActor* Actor : World->GetActorsInSpawnOrder())
	{
		// Each actor is counted under the first kind that matches, so the order of the branches
		// matters only if one kind derives from another. An actor of some other kind would pass
		// uncounted.
		if (ALandscape* Landscape = Cast<ALandscape>(Actor))
		{
			++Landscapes;
			EXPECT_EQ(Landscape->LandscapeComponents.Num(), 64);
			EXPECT_EQ(Landscape->ComponentSizeQuads, 126);
			for (ULandscapeComponent* Component : Landscape->LandscapeComponents)
			{
				// The height check at the end of this test traces against one of these components,
				// so it relies on their collision being on.
				EXPECT_EQ(Component->GetCollisionComponent()->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
			}
		}
		else if (AStaticMeshActor* MeshActor = Cast<AStaticMeshActor>(Actor))
		{
			UStaticMeshComponent* Mesh = MeshActor->GetStaticMeshComponent();
			// The stream and the props are both plain static mesh actors; only the name of the
			// mesh tells them apart.
			const bool bStream = Mesh->GetStaticMesh()->GetName() == TEXT("SM_FocalStream");
			Streams += bStream ? 1 : 0;
			Props += bStream ? 0 : 1;
			EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
			EXPECT_EQ(Mesh->Mobility, EComponentMobility::Static);
		}
		else if (ADirectionalLight* Sun = Cast<ADirectionalLight>(Actor))
		{
			++Suns;
			EXPECT_EQ(Sun->GetComponent()->Mobility, EComponentMobility::Movable);
		}
		else if (Cast<ASkyLight>(Actor))
		{
			++SkyLights;
		}
		else if (APostProcessVolume* Volume = Cast<APostProcessVolume>(Actor))
		{
			++Volumes;
			EXPECT_TRUE(Volume->bUnbound && Volume->Settings.bOverride_AutoExposureBias);
		}
	}
	EXPECT_EQ(Landscapes, 1);
	EXPECT_EQ(Streams, 1);
	// The number of props is left open, so the valley can gain or lose some without a change here,
	// but it cannot lose them all.
	EXPECT_GT(Props, 0);
	EXPECT_EQ(Suns, 1);
	EXPECT_EQ(SkyLights, 1);
	EXPECT_EQ(Volumes, 1);

	// A vertical trace at a grid vertex lands exactly on the height stored for
	// it in the landscape data: vertex (10, 20) of component (3, 2).
	std::ifstream LevelStream(*(Project + TEXT("Content/Maps/DemoValley.json")));
	// The files are read again here without the level loader, so an error in how it reads offsets
	// or heights cannot also slip into the expected value.
	const FJson Level = FJson::parse(LevelStream);
	// Components are stored row by row, 8 to a row, so component (3, 2) is entry 2 * 8 + 3 = 19.
	// This expects the landscape to be the first actor in the file.
	const FJson& Component = Level["actors"][0]["components"][2 * 8 + 3];
	TArray<uint8> Data;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Data, *(Project + TEXT("Content/Maps/DemoValley_Landscape.bin"))));
	// 126 quads have 127 vertices a side, so vertex (10, 20) is number 20 * 127 + 10 = 2550 and
	// its two bytes start 5100 after the component's offset.
	const int64 At = Component["heightsOffset"].get<int64>() + 2 * (20 * 127 + 10);
	// The low byte comes first. Both bytes widen to int before the shift, so the high byte keeps
	// its bits.
	const double Stored = Data[At] | (Data[At + 1] << 8);
	// 32768 stands for the component's own Z and 128 steps make 100 cm, so a stored 32896 lies 100
	// cm above it. One step is 0.78125 cm, which binary holds exactly.
	const double Expected = Component["location"][2].get<double>() + 100.0 * (Stored - 32768.0) / 128.0;
	const double X = Component["location"][0].get<double>() + 10 * 75.0;
	const double Y = Component["location"][1].get<double>() + 20 * 75.0;
	EXPECT_EQ(TraceDown(X, Y), Expected);
}
