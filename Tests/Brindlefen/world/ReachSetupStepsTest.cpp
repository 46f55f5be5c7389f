// The set-up's optional steps, the weight grid and the materials, which never
// fail it: what each combination of files, assets and switches leaves.
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "LandscapeGridBuilder.h"
#include "Materials/Material.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "ProceduralMeshComponent.h"
#include "ReachTestFixture.h"
#include "UObject/LoadableAssets.h"
#include "UObject/Package.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
	namespace fs = std::filesystem;

	// These paths have to be the ones the set-up loads by: a material registered under another
	// path would stay unfound, and the cases would see a fallback instead.
	const TCHAR* const EditedTerrain = TEXT("/Game/Terrain/Materials/M_TerrainBasinEdited.M_TerrainBasinEdited");
	// Unlike the other four, this material loads without being registered, so a case that wants it
	// gone has to remove it.
	const TCHAR* const VertexColour = TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial");
	const TCHAR* const NativeWater = TEXT("/Game/Terrain/StreamR2/M_NativeReachWater.M_NativeReachWater");
	const TCHAR* const DepthLook = TEXT("/Game/Terrain/StreamR2/M_BasinWaterDepth.M_BasinWaterDepth");
	const TCHAR* const FlowLook = TEXT("/Game/Terrain/StreamR2/M_BasinFlowLook.M_BasinFlowLook");

	class ReachSetupStepsTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			ReachTest::SetUp();
			// The process id keeps test processes that run side by side out of each other's
			// directory.
			ProjectDir = fs::temp_directory_path() / ("reach-setup-steps-" + std::to_string(getpid()));
			// An output stream creates no missing directories, so the whole path has to exist
			// before WriteWeightGrid opens its file.
			fs::create_directories(ProjectDir / "SourceArt/Transfer/HeightR2/Extracted/exports");
			FPaths::SetProjectDir(FString((ProjectDir.string() + "/").c_str()));
		}

		void TearDown() override
		{
			// A grid file left behind would still be there for the "no file" case.
			fs::remove_all(ProjectDir);
			// Without this, "no material" would find the material that the cases before it
			// registered.
			FLoadableAssets::Reset();
			ReachTest::TearDown();
		}

		// Bytes is the file's size, not a number of entries. A whole grid is 1009 x 1009 entries
		// of 3 bytes, 3054243 in all; with 3054242 the last entry ends after two bytes.
		void WriteWeightGrid(std::size_t Bytes)
		{
			std::ofstream File(ProjectDir / "SourceArt/Transfer/HeightR2/Extracted/exports/TerrainWeights_SouthFirst.rgb8",
				std::ios::binary);
			const char Grass[3] = {'\xff', '\0', '\0'};
			for (std::size_t Index = 0; Index < Bytes; ++Index)
			{
				File.put(Grass[Index % 3]);
			}
		}

		/** A flat landscape and the stream: all the set-up asks before the weights. */
		void AddLevel()
		{
			FLandscapeGridDesc Desc;
			Desc.HeightAt = [](int32, int32) { return 740.0; };
			ASSERT_NE(SpawnLandscapeGrid(World, Desc), nullptr);
			UStaticMeshComponent* Stream = World->SpawnActor<AStaticMeshActor>()->GetStaticMeshComponent();
			Stream->SetCollisionEnabled(ECollisionEnabled::NoCollision);
			// The set-up tells the stream from other meshes by this name, so the mesh can stay
			// empty.
			Stream->SetStaticMesh(NewObject<UStaticMesh>(GetTransientPackage(), FName(TEXT("SM_FocalStream"))));
		}

		static UMaterialInterface* Material(const TCHAR* Path) { return LoadObject<UMaterialInterface>(nullptr, Path); }

		fs::path ProjectDir;
	};
}

TEST_F(ReachSetupStepsTest, WeightGridComesOnlyWholeAndWithItsMaterial)
{
	struct FCase
	{
		const char* Name;
		int64 FileBytes; // -1: no file
		bool bMaterial;
		bool bLoaded;
	};
	const FCase Cases[] = {
		{"whole, with its material", 3054243, true, true},
		{"a byte short", 3054242, true, false},
		{"a byte long", 3054244, true, false},
		{"no file", -1, true, false},
		{"no material", 3054243, false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The fixture is remade for each case, so that no file, material or loaded grid carries
		// over. Tearing down first keeps the calls paired with the framework's own SetUp before
		// the test and TearDown after it.
		TearDown();
		SetUp();
		if (Case.FileBytes >= 0)
		{
			WriteWeightGrid(static_cast<std::size_t>(Case.FileBytes));
		}
		if (Case.bMaterial)
		{
			FLoadableAssets::Add<UMaterial>(EditedTerrain);
		}
		Access::LoadWeightGrid(*Reach);
		// It is all or nothing: a grid of the wrong size leaves no partial weights, and either
		// half missing leaves both the grid and the material unset.
		EXPECT_EQ(Access::WeightGrid(*Reach).Num(), Case.bLoaded ? 3054243 : 0);
		EXPECT_EQ(Access::EditTileMaterial(*Reach) != nullptr, Case.bLoaded);
		if (Case.bLoaded)
		{
			EXPECT_EQ(Access::EditTileMaterial(*Reach), Material(EditedTerrain));
			// Byte 3 opens the second entry, since 3 % 3 = 0, so it is ff in the file. Reading it
			// as a signed number would give -1, and swapping the outer channels would give 0.
			EXPECT_EQ(Access::WeightGrid(*Reach)[3], 255);
		}
	}
}

TEST_F(ReachSetupStepsTest, WeightGridIsReadWithWorldWaterUnlessTheGroundIsDebugged)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		bool bLoaded;
	};
	for (const FCase& Case : {FCase{TEXT("Game -WorldWater -WorldWaterDebugGround"), false},
			 FCase{TEXT("Game"), false}, FCase{TEXT("Game -WorldWater"), true}})
	{
		SCOPED_TRACE(Case.CommandLine);
		TearDown();
		SetUp();
		AddLevel();
		// The file and the material are there in every case, so the switches alone decide whether
		// the weights load.
		WriteWeightGrid(3054243);
		FLoadableAssets::Add<UMaterial>(EditedTerrain);
		FCommandLine::Set(Case.CommandLine);
		// Whatever the later steps make of this level, the weights are read first.
		(void)Reach->BuildWorld();
		EXPECT_EQ(Access::WeightGrid(*Reach).Num(), Case.bLoaded ? 3054243 : 0);
		EXPECT_EQ(Access::EditTileMaterial(*Reach) != nullptr, Case.bLoaded);
	}
}

TEST_F(ReachSetupStepsTest, MaterialsFallBackAndTheLooksOverrideInOrder)
{
	struct FCase
	{
		const char* Name;
		TArray<const TCHAR*> Assets; // registered besides the engine's own
		bool bRemoveVertexColour;
		bool bWorldWater;
		const TCHAR* CommandLine;
		const TCHAR* Ground; // null: the engine's default material
		const TCHAR* Water;
	};
	// Read together, the cases give the water's order: opaque debugging first, then the flow look,
	// the depth look, the water's own material, the vertex colours and the engine's default.
	// Opaque debugging skips the water's own material even when the vertex colours are missing, as
	// the last case shows.
	const FCase Cases[] = {
		{"nothing loads", {}, true, false, TEXT("Game"), nullptr, nullptr},
		{"only the engine's", {}, false, false, TEXT("Game"), VertexColour, VertexColour},
		{"the water's own", {NativeWater}, false, false, TEXT("Game"), VertexColour, NativeWater},
		{"looks need the world water", {NativeWater, DepthLook, FlowLook}, false, false,
			TEXT("Game -WorldWaterDepthLook -BasinFlowLook"), VertexColour, NativeWater},
		{"the depth look", {NativeWater, DepthLook, FlowLook}, false, true, TEXT("Game -WorldWaterDepthLook"),
			VertexColour, DepthLook},
		{"the flow look wins", {NativeWater, DepthLook, FlowLook}, false, true,
			TEXT("Game -WorldWaterDepthLook -BasinFlowLook"), VertexColour, FlowLook},
		{"a flow look that does not load", {NativeWater, DepthLook}, false, true,
			TEXT("Game -WorldWaterDepthLook -BasinFlowLook"), VertexColour, DepthLook},
		{"opaque debugging overrides both", {NativeWater, DepthLook, FlowLook}, false, true,
			TEXT("Game -WorldWaterDepthLook -BasinFlowLook -RiverOpaqueDebug"), VertexColour, VertexColour},
		{"opaque debugging without the vertex colours", {NativeWater}, true, false, TEXT("Game -RiverOpaqueDebug"),
			nullptr, nullptr},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The same reach serves every case, so only the assets start afresh. The reset also brings
		// back the vertex colours that the first case removed.
		FLoadableAssets::Reset();
		for (const TCHAR* Path : Case.Assets)
		{
			FLoadableAssets::Add<UMaterial>(Path);
		}
		if (Case.bRemoveVertexColour)
		{
			FLoadableAssets::Remove(VertexColour);
		}
		FCommandLine::Set(Case.CommandLine);
		UMaterialInterface* const Default = UMaterial::GetDefaultMaterial(MD_Surface);
		UMaterialInterface* const Ground = Case.Ground ? Material(Case.Ground) : Default;
		UMaterialInterface* const Water = Case.Water ? Material(Case.Water) : Default;
		// Without these two checks, a mistyped path would give null here and could match a null
		// from the set-up.
		ASSERT_NE(Ground, nullptr);
		ASSERT_NE(Water, nullptr);
		EXPECT_EQ(Access::SetUpMaterials(*Reach, Case.bWorldWater), Water);
		EXPECT_EQ(Access::Ground(*Reach)->GetMaterial(0), Ground);
		EXPECT_EQ(Access::Water(*Reach)->GetMaterial(0), Water);
	}
}
