// BuildWorld on small synthetic levels, for what the demo valley's faults do
// not show. The set-up asks its switches each time, so one test may change them.
#include "Components/StaticMeshComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "EngineUtils.h"
#include "LandscapeComponent.h"
#include "LandscapeGridBuilder.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "LandscapeProxy.h"
#include "NativeBedWorldChecks.h"
#include "Materials/Material.h"
#include "Misc/CommandLine.h"
#include "ProceduralMeshComponent.h"
#include "UObject/LoadableAssets.h"
#include "UObject/Package.h"
#include "ReachTestFixture.h"
#include "TraceObstacle.h"

#include <functional>

namespace
{
	constexpr double FlatGroundCm = 740.0;

	/** A level the set-up accepts: the 8 x 8 landscape, flat at 740 cm, and the stream. */
	class ReachSetupTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			ReachTest::SetUp();
			FCommandLine::Set(TEXT("Game"));
		}

		ALandscapeProxy* AddValley(const std::function<void(FLandscapeGridDesc&)>& Change = {})
		{
			FLandscapeGridDesc Desc;
			Desc.HeightAt = [](int32, int32) { return FlatGroundCm; };
			if (Change)
			{
				Change(Desc);
			}
			ALandscapeProxy* Proxy = SpawnLandscapeGrid(World, Desc);
			EXPECT_NE(Proxy, nullptr);
			return Proxy;
		}

		UStaticMeshComponent* AddStream(const TCHAR* MeshName = TEXT("SM_FocalStream"))
		{
			UStaticMeshComponent* Component = World->SpawnActor<AStaticMeshActor>()->GetStaticMeshComponent();
			Component->SetCollisionEnabled(ECollisionEnabled::NoCollision);
			Component->SetStaticMesh(NewObject<UStaticMesh>(GetTransientPackage(), FName(MeshName)));
			Streams.Add(Component);
			return Component;
		}

		void AddLevel()
		{
			AddValley();
			AddStream();
		}

		/** What the set-up may hide or switch off: each landscape component's and stream's state. */
		TArray<FString> LevelState()
		{
			TArray<FString> State;
			for (ALandscapeProxy* Proxy : TActorRange<ALandscapeProxy>(World))
			{
				for (ULandscapeComponent* Component : Proxy->LandscapeComponents)
				{
					if (Component)
					{
						State.Add(FString::Printf(TEXT("%s %d %d"), *Component->GetName(), Component->IsVisible() ? 1 : 0,
							static_cast<int32>(Component->GetCollisionComponent()->GetCollisionEnabled())));
					}
				}
			}
			for (UStaticMeshComponent* Stream : Streams)
			{
				State.Add(FString::Printf(TEXT("stream %d"), Stream->IsVisible() ? 1 : 0));
			}
			return State;
		}

		/** The level's component of tile (3, 2), the native bed's. */
		ULandscapeComponent* NativeTile()
		{
			const TWeakObjectPtr<ULandscapeComponent>* Tile = Access::LandscapeTiles(*Reach).Find(FIntPoint(3, 2));
			return Tile ? Tile->Get() : nullptr;
		}

		TArray<UStaticMeshComponent*> Streams;
	};
}

TEST_F(ReachSetupTest, WithoutWorldWaterTheNativeBedStandsInForItsTile)
{
	AddLevel();
	// The build tools, the climate and the dam need the world water.
	FCommandLine::Set(TEXT("Game -BasinBuild -BasinClimate -BasinDam"));
	ASSERT_TRUE(Reach->BuildWorld());

	ExpectNativeBedWorld(*Reach, Streams[0]);
	EXPECT_EQ(Access::LandscapeTiles(*Reach).Num(), 64);

	// The start: 105 cm above window vertex (123, 40).
	EXPECT_EQ(Reach->GetViewStart(), FVector(-225.0, -15900.0, FlatGroundCm + 105.0));

	// Only the engine's own vertex-colour material loads here: it is the ground's
	// and, for want of the water material, the water's.
	UMaterialInterface* VertexColour =
		LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial"));
	ASSERT_NE(VertexColour, nullptr);
	EXPECT_EQ(Access::Ground(*Reach)->GetMaterial(0), VertexColour);
	EXPECT_EQ(Access::Water(*Reach)->GetMaterial(0), VertexColour);
	EXPECT_EQ(Access::Water(*Reach)->GetMaterial(1), VertexColour);

	// Every set-up trace carries the tag: 1 + 1009 + 21 x 1009 + 127 x 127.
	EXPECT_EQ(World->GetTraceCount(FName(TEXT("ReachSample"))), 1 + 1009 + 21 * 1009 + 127 * 127);
}

TEST_F(ReachSetupTest, ComponentsSplitOverSeveralProxiesAreAllIndexed)
{
	for (int32 Half = 0; Half < 2; ++Half)
	{
		AddValley([Half](FLandscapeGridDesc& Desc) {
			Desc.ComponentsY = 4;
			Desc.Location.Y += Half * 4 * 9450.0;
			Desc.Name = FName(*FString::Printf(TEXT("Half%d"), Half));
		});
	}
	AddStream();
	EXPECT_TRUE(Reach->BuildWorld());
	EXPECT_EQ(Access::LandscapeTiles(*Reach).Num(), 64);
}

TEST_F(ReachSetupTest, LevelsTheSetUpRefusesAreLeftAsTheyWere)
{
	struct FCase
	{
		const char* Name;
		std::function<void()> MakeLevel;
	};
	const FCase Cases[] = {
		{"no landscape", [this] { AddStream(); }},
		// Small enough to stand in the way of the anchor's trace alone.
		{"the anchor on something else",
			[this] {
				AddLevel();
				World->SpawnActor<ATraceObstacle>(FVector(-800.0, -16000.0, 2000.0), FRotator(0.0, 0.0, 0.0))
					->Box->SetBoxExtent(FVector(20.0, 20.0, 20.0));
			}},
		{"the anchor tile 1.01 cm east",
			[this] {
				AddValley([](FLandscapeGridDesc& Desc) { Desc.Location.X += 1.01; });
				AddStream();
			}},
		{"the anchor tile 1.01 cm north",
			[this] {
				AddValley([](FLandscapeGridDesc& Desc) { Desc.Location.Y += 1.01; });
				AddStream();
			}},
		{"quads of 75.02 cm",
			[this] {
				// The anchor's tile still stands exactly at (-9450, -18900).
				AddValley([](FLandscapeGridDesc& Desc) {
					Desc.Scale.X = 75.02;
					Desc.Location.X = -9450.0 - 75.02 * 378;
				});
				AddStream();
			}},
		{"components of 125 quads",
			[this] {
				AddValley([](FLandscapeGridDesc& Desc) {
					Desc.ComponentSizeQuads = 125;
					Desc.Location = FVector(-9450.0 - 75.0 * 375, -18900.0 - 75.0 * 250, 0.0);
				});
				AddStream();
				// Ground where the smaller landscape leaves the grid bare, so that
				// only the quads can fail the set-up.
				ATraceObstacle* Backdrop =
					World->SpawnActor<ATraceObstacle>(FVector(0.0, 0.0, 700.0), FRotator(0.0, 0.0, 0.0));
				Backdrop->Box->SetBoxExtent(FVector(40000.0, 40000.0, 10.0));
			}},
		{"no stream", [this] { AddValley(); }},
		{"two streams",
			[this] {
				AddLevel();
				AddStream();
			}},
		// The engine's names keep the letters they were first made with, so this
		// second stream's mesh may well read "SM_FocalStream".
		{"a second stream in capitals",
			[this] {
				AddLevel();
				AddStream(TEXT("SM_FOCALSTREAM"));
			}},
		{"a 65th component",
			[this] {
				ALandscapeProxy* Proxy = AddValley();
				AddStream();
				FLandscapeComponentDesc Extra;
				Extra.Name = TEXT("LandscapeComponent_8_2");
				Extra.CollisionName = TEXT("CollisionComponent_8_2");
				Extra.Location = FVector(37800.0, -18900.0, 0.0);
				Extra.Heights.Init(FlatGroundCm, 127 * 127);
				ASSERT_NE(AddLandscapeComponent(Proxy, Extra), nullptr);
			}},
		{"63 components",
			[this] {
				ALandscapeProxy* Proxy = AddValley();
				AddStream();
				Proxy->LandscapeComponents[63] = nullptr;
			}},
		{"a profile trace that misses",
			[this] {
				ALandscapeProxy* Proxy = AddValley();
				AddStream();
				for (int32 Tile = 56; Tile < 64; ++Tile)
				{
					Proxy->CollisionComponents[Tile]->SetCollisionEnabled(ECollisionEnabled::NoCollision);
				}
			}},
		{"a window trace on a box",
			[this] {
				AddLevel();
				World->SpawnActor<ATraceObstacle>(FVector(-4000.0, -14000.0, 2000.0), FRotator(0.0, 0.0, 0.0));
			}},
		{"no water at the native bed's south end",
			[this] {
				AddValley([](FLandscapeGridDesc& Desc) {
					Desc.HeightAt = [](int32, int32 J) { return J == 284 ? 900.0 : FlatGroundCm; };
				});
				AddStream();
			}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TearDown();
		ReachTest::SetUp();
		Streams.Reset();
		Case.MakeLevel();
		const TArray<FString> Before = LevelState();
		EXPECT_FALSE(Reach->BuildWorld());
		EXPECT_FALSE(Access::bWorldBuilt(*Reach));
		EXPECT_EQ(LevelState(), Before);
	}
}

TEST_F(ReachSetupTest, AnAnchorTileWithinItsTolerancesIsAccepted)
{
	struct FCase
	{
		const char* Name;
		std::function<void(FLandscapeGridDesc&)> Change;
	};
	const FCase Cases[] = {
		{"1 cm east", [](FLandscapeGridDesc& Desc) { Desc.Location.X += 1.0; }},
		{"1 cm south", [](FLandscapeGridDesc& Desc) { Desc.Location.Y -= 1.0; }},
		{"quads of 75.008 cm",
			[](FLandscapeGridDesc& Desc) {
				Desc.Scale.X = 75.008;
				Desc.Location.X = -9450.0 - 75.008 * 378;
			}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TearDown();
		ReachTest::SetUp();
		Streams.Reset();
		AddValley(Case.Change);
		AddStream();
		// Ground under the strip at the grid's edge that a moved landscape leaves bare.
		ATraceObstacle* Backdrop = World->SpawnActor<ATraceObstacle>(FVector(0.0, 0.0, 700.0), FRotator(0.0, 0.0, 0.0));
		Backdrop->Box->SetBoxExtent(FVector(40000.0, 40000.0, 10.0));
		EXPECT_TRUE(Reach->BuildWorld());
	}
}

TEST_F(ReachSetupTest, TheSpillSheetsTakeTheirLookWithTheWorldWater)
{
	const TCHAR* const NativeWater = TEXT("/Game/Terrain/StreamR2/M_NativeReachWater.M_NativeReachWater");
	const TCHAR* const SpillLook = TEXT("/Game/Terrain/StreamR2/M_BasinSpillLook.M_BasinSpillLook");
	struct FCase
	{
		const TCHAR* CommandLine;
		bool bWorldWater;
		bool bSpillLookLoads;
		const TCHAR* Sheets;
	};
	const FCase Cases[] = {
		{TEXT("Game -BasinSpillSheets"), true, true, SpillLook},
		{TEXT("Game"), true, true, NativeWater},
		{TEXT("Game -BasinSpillSheets"), true, false, NativeWater},
		// Without the world water section 1 is the stream ribbon.
		{TEXT("Game -BasinSpillSheets"), false, true, NativeWater},
	};
	AddLevel();
	FillHeightGrid([](int32, int32) { return 3600; });
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << Case.CommandLine << (Case.bWorldWater ? " with" : " without")
										<< " the world water, the look " << (Case.bSpillLookLoads ? "loading" : "missing"));
		FLoadableAssets::Add<UMaterial>(NativeWater);
		if (Case.bSpillLookLoads)
		{
			FLoadableAssets::Add<UMaterial>(SpillLook);
		}
		ANativeRiverReach* Fresh = World->SpawnActor<ANativeRiverReach>();
		if (Case.bWorldWater)
		{
			// A world water model at hand, as the world water build leaves it.
			Access::HeightGrid(*Fresh) = Access::HeightGrid(*Reach);
			Access::WorldModel(*Fresh).Reset(new FPatchModel(1008, 1008, 0.75, true));
		}
		FCommandLine::Set(Case.CommandLine);
		ASSERT_TRUE(Fresh->BuildWorld());
		EXPECT_EQ(Access::Water(*Fresh)->GetMaterial(0), LoadObject<UMaterialInterface>(nullptr, NativeWater));
		EXPECT_EQ(Access::Water(*Fresh)->GetMaterial(1), LoadObject<UMaterialInterface>(nullptr, Case.Sheets));
		Fresh->Destroy();
		FLoadableAssets::Reset();
	}
}

TEST_F(ReachSetupTest, NoWaterAtAnEndDropsTheNativeModel)
{
	AddValley([](FLandscapeGridDesc& Desc) { Desc.HeightAt = [](int32, int32 J) { return J == 296 ? 900.0 : FlatGroundCm; }; });
	AddStream();
	EXPECT_FALSE(Reach->BuildWorld());
	EXPECT_FALSE(Access::NativeModel(*Reach));
	// What came before stays as it was found.
	EXPECT_EQ(Access::LandscapeTiles(*Reach).Num(), 64);
	EXPECT_EQ(Access::NativeHeights(*Reach).Num(), 127 * 127);
	EXPECT_TRUE(Streams[0]->IsVisible());
	EXPECT_TRUE(NativeTile()->IsVisible());
}

TEST_F(ReachSetupTest, TheClimateComesWithTheBuildToolsWhenAskedFor)
{
	struct FCase
	{
		const TCHAR* CommandLine;
		bool bClimate;
	};
	const FCase Cases[] = {
		{TEXT("Game -BasinBuild -BasinClimate"), true},
		{TEXT("Game -BasinBuild"), false},
		{TEXT("Game -BasinClimate"), false},
	};
	AddLevel();
	ADirectionalLight* Sun = World->SpawnActor<ADirectionalLight>();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.CommandLine);
		// A world water model at hand, as the world water build leaves it.
		ANativeRiverReach* Fresh = World->SpawnActor<ANativeRiverReach>();
		FillHeightGrid([](int32, int32) { return 3600; });
		Access::HeightGrid(*Fresh) = Access::HeightGrid(*Reach);
		Access::WorldModel(*Fresh).Reset(new FPatchModel(1008, 1008, 0.75, true));
		FCommandLine::Set(Case.CommandLine);
		ASSERT_TRUE(Fresh->BuildWorld());
		EXPECT_EQ(Access::bClimateOn(*Fresh), Case.bClimate);
		EXPECT_EQ(Access::DaySun(*Fresh), Case.bClimate ? Sun : nullptr);
		EXPECT_EQ(Access::MoonDisc(*Fresh) != nullptr, Case.bClimate);
		EXPECT_NE(Access::ViewStart(*Fresh), FVector::ZeroVector) << "the dam site comes after the climate";
		Fresh->Destroy();
	}
}
