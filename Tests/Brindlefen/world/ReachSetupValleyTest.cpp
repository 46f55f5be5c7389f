// BuildWorld on the demo valley without the world water: the small playable
// world of the native bed, and the valleys the set-up refuses.
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "EngineUtils.h"
#include "FaultyValleyFixture.h"
#include "LandscapeComponent.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "LandscapeProxy.h"
#include "LevelLoader.h"
#include "Materials/MaterialInterface.h"
#include "NativeBedWorldChecks.h"
#include "ProceduralMeshComponent.h"
#include "RiverCentreline.h"
#include "UObject/LoadableAssets.h"

#include <memory>

namespace
{
	/** The level's own height at grid vertex (I, J), read from its collision, cm. */
	double LevelVertexZ(UWorld* World, int32 I, int32 J)
	{
		for (TActorIterator<ALandscapeProxy> It(World); It; ++It)
		{
			for (ULandscapeHeightfieldCollisionComponent* Collision : It->CollisionComponents)
			{
				const int32 C = I - Collision->SectionBaseX;
				const int32 R = J - Collision->SectionBaseY;
				if (C >= 0 && R >= 0 && C <= Collision->CollisionSizeQuads && R <= Collision->CollisionSizeQuads)
				{
					return Collision->GetComponentLocation().Z + Collision->GetVertexHeight(C, R);
				}
			}
		}
		ADD_FAILURE() << "no landscape at vertex " << I << ", " << J;
		return 0.0;
	}

	double RampHeight(int32 Row)
	{
		return Row * 2.018333333333326 + 187.9833333333354;
	}

	class ReachSetupValleyTest : public FaultyValleyTest
	{
	protected:
		void LoadFaultyValley(const std::string& Fault) { FaultyValleyTest::LoadFaultyValley(Fault, TEXT("Game")); }

		/** Each landscape component's visibility and collision, and each stream's visibility. */
		TArray<FString> LevelState()
		{
			TArray<FString> State;
			for (TActorIterator<ALandscapeProxy> It(World); It; ++It)
			{
				for (ULandscapeComponent* Component : It->LandscapeComponents)
				{
					State.Add(FString::Printf(TEXT("%s %d %d"), *Component->GetName(), Component->IsVisible() ? 1 : 0,
						static_cast<int32>(Component->GetCollisionComponent()->GetCollisionEnabled())));
				}
			}
			for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
			{
				State.Add(FString::Printf(TEXT("%s %d"), *It->GetName(), It->GetStaticMeshComponent()->IsVisible() ? 1 : 0));
			}
			return State;
		}

		UStaticMeshComponent* FocalStream()
		{
			for (TActorIterator<AStaticMeshActor> It(World); It; ++It)
			{
				if (It->GetName() == TEXT("FocalStream"))
				{
					return It->GetStaticMeshComponent();
				}
			}
			return nullptr;
		}
	};
}

TEST_F(ReachSetupValleyTest, WithoutWorldWaterTheValleyPlaysOnTheNativeBed)
{
	// The tools, the climate and the dam all need the world water.
	LoadBuiltValley(TEXT("Game -NativeRiverReach -BasinBuild -BasinClimate -BasinDam"));
	ASSERT_TRUE(Reach->BuildWorld());

	ExpectNativeBedWorld(*Reach, FocalStream());
	EXPECT_EQ(Access::NativeSurface(*Reach)->GetName(), TEXT("LandscapeComponent_3_2"));
	EXPECT_TRUE(Access::HeightGrid(*Reach).IsEmpty());
	ASSERT_TRUE(Access::NativeModel(*Reach));

	// The window holds the landscape's own heights.
	const TArray<double>& Heights = Access::NativeHeights(*Reach);
	for (const FIntPoint& Vertex : {FIntPoint(0, 0), FIntPoint(123, 40), FIntPoint(106, 32), FIntPoint(126, 126)})
	{
		EXPECT_EQ(Heights[Vertex.Y * 127 + Vertex.X], LevelVertexZ(World, 378 + Vertex.X, 252 + Vertex.Y));
	}

	// The model on the ramp: each cell the mean of its corners, filled to the
	// ramp's level at the middle of its row, every wet cell of the end rows a boundary.
	const FPatchModel& Model = *Access::NativeModel(*Reach);
	int32 WetEndCells = 0;
	double DeepestFirst = 0.0;
	double DeepestLast = 0.0;
	for (int32 K = 0; K < 12; ++K)
	{
		const double Level = 7.621991666666667 + K * 0.02018333333333326;
		for (int32 L = 0; L < 20; ++L)
		{
			const double Bed = 0.0025
				* (LevelVertexZ(World, 484 + L, 284 + K) + LevelVertexZ(World, 485 + L, 284 + K)
					+ LevelVertexZ(World, 484 + L, 285 + K) + LevelVertexZ(World, 485 + L, 285 + K));
			const FPatchCell& Cell = Model.CellRef(L, K);
			EXPECT_NEAR(Cell.Bed, Bed, 1e-12);
			EXPECT_NEAR(Cell.Volume, Level > Bed ? (Level - Bed) * 0.5625 : 0.0, 1e-12);
			if ((K == 0 || K == 11) && Level > Bed)
			{
				++WetEndCells;
				(K == 0 ? DeepestFirst : DeepestLast) = FMath::Max(K == 0 ? DeepestFirst : DeepestLast, Level - Bed);
			}
		}
	}
	EXPECT_EQ(static_cast<int32>(Model.Boundaries.size()), WetEndCells);
	// The valley's river starts 23 cm deep at both ends of the ramp.
	EXPECT_NEAR(DeepestFirst, 0.23, 0.01);
	EXPECT_NEAR(DeepestLast, 0.23, 0.01);

	// The ribbon lies on the profile: traced + 24 cm where the passes leave it,
	// the straight ramp's line beside the native bed.
	const FProcMeshSectionData* Ribbon = Access::Water(*Reach)->GetSectionData(1);
	ASSERT_NE(Ribbon, nullptr);
	ASSERT_GT(Ribbon->Vertices.Num(), 21 * 1009);
	for (const int32 Row : {100, 600, 1000})
	{
		const int32 Centre = 504 + RiverCentreline[Row];
		EXPECT_EQ(Ribbon->Vertices[Row * 21 + 10].Z, LevelVertexZ(World, Centre, Row) + 24.0) << Row;
	}
	EXPECT_EQ(Ribbon->Vertices[290 * 21].Z, RampHeight(290));

	// The valley's own materials.
	EXPECT_EQ(Access::Ground(*Reach)->GetMaterial(0)->GetName(), TEXT("VertexColorMaterial"));
	EXPECT_EQ(Access::Water(*Reach)->GetMaterial(0)->GetName(), TEXT("M_NativeReachWater"));
	EXPECT_EQ(Access::Water(*Reach)->GetMaterial(1)->GetName(), TEXT("M_NativeReachWater"));

	// The player starts 105 cm above window vertex (123, 40).
	EXPECT_EQ(Reach->GetViewStart(), FVector(-225.0, -15900.0, LevelVertexZ(World, 501, 292) + 105.0));
}

TEST_F(ReachSetupValleyTest, AnAnchorTileMovedEastFailsAndLeavesTheLevel)
{
	LoadFaultyValley("anchor-moved");
	const TArray<FString> Before = LevelState();
	EXPECT_FALSE(Reach->BuildWorld());
	EXPECT_FALSE(Access::NativeModel(*Reach));
	EXPECT_EQ(Access::NativeStream(*Reach), nullptr) << "the set-up stops at the anchor";
	EXPECT_EQ(LevelState(), Before);
}

TEST_F(ReachSetupValleyTest, ASixtyFifthComponentFailsAndLeavesTheLevel)
{
	LoadFaultyValley("extra-component");
	const TArray<FString> Before = LevelState();
	EXPECT_FALSE(Reach->BuildWorld());
	EXPECT_EQ(Access::LandscapeTiles(*Reach).Num(), 65);
	EXPECT_FALSE(Access::NativeModel(*Reach));
	EXPECT_EQ(LevelState(), Before);
}

TEST_F(ReachSetupValleyTest, ASecondStreamFailsAndLeavesTheLevel)
{
	LoadFaultyValley("second-stream");
	const TArray<FString> Before = LevelState();
	EXPECT_FALSE(Reach->BuildWorld());
	EXPECT_EQ(Access::NativeStream(*Reach), FocalStream()) << "the first stream found is kept";
	EXPECT_TRUE(Access::LandscapeTiles(*Reach).IsEmpty());
	EXPECT_EQ(LevelState(), Before);
}

TEST_F(ReachSetupValleyTest, ASecondStreamInCapitalsFailsAndLeavesTheLevel)
{
	// Asset paths match ignoring case, so the fault valley's manifest, which
	// lists the capitalised mesh beside the stream's own, is refused as naming
	// one asset twice. Its level is read against the built valley's assets,
	// where the capitalised path finds the stream's mesh.
	Run = std::make_unique<FValleyGenRun>("second-stream-case", std::vector<std::string>{"--fault", "second-stream-case"});
	ASSERT_EQ(Run->ExitCode, 0);
	FCommandLine::Set(TEXT("Game"));
	const FString BuiltDir(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR));
	const FString FaultDir((Run->Dir.string() + "/").c_str());
	FPaths::SetProjectDir(FaultDir);
	World = UWorld::CreateWorld();
	FString Error;
	ASSERT_TRUE(LoadAssetManifestFile(BuiltDir + TEXT("Content/AssetManifest.json"), Error)) << *Error;
	ASSERT_TRUE(LoadLevelFile(World, FaultDir + TEXT("Content/Maps/DemoValley.json"), Error)) << *Error;
	Reach = World->SpawnActor<ANativeRiverReach>();

	const TArray<FString> Before = LevelState();
	EXPECT_FALSE(Reach->BuildWorld());
	EXPECT_TRUE(Access::LandscapeTiles(*Reach).IsEmpty());
	EXPECT_EQ(LevelState(), Before);
}

TEST_F(ReachSetupValleyTest, TheBuildToolsWithoutTheirCubeFailAndGiveTheLevelBack)
{
	// The game as started, but the engine's cube does not load: the set-up fails
	// after it hid the stream and the paddies' tiles had replaced their landscape.
	LoadBuiltValley();
	const TArray<FString> Before = LevelState();
	ASSERT_TRUE(FLoadableAssets::Remove(TEXT("/Engine/BasicShapes/Cube.Cube")));
	EXPECT_FALSE(Reach->BuildWorld());
	EXPECT_TRUE(Access::WorldModel(*Reach));
	EXPECT_TRUE(Access::bToolsEnabled(*Reach));
	EXPECT_FALSE(Access::EditTiles(*Reach).IsEmpty()) << "the carving made edit tiles";
	EXPECT_EQ(LevelState(), Before);
}
