// A click of the dig tool on the demo valley set up as the game starts it,
// once the tile has its own mesh and the first time the tile is touched.
#include "Engine/World.h"
#include "LandscapeComponent.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "LevelLoader.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "ProceduralMeshComponent.h"
#include "ReachTestAccess.h"

#include <benchmark/benchmark.h>

namespace
{
	struct FDigWorld
	{
		FDigWorld()
		{
			FCommandLine::Set(TEXT(" -NativeRiverReach -WorldWater -BasinBuild -BasinFlowLook -WorldWaterStitchedShore "
								   "-WorldWaterFineShore -BasinGradeBrush -BasinFreeBuild -BasinSpillSheets "
								   "-BasinRicePaddies -BasinClimate"));
			const FString ProjectDir(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR));
			FPaths::SetProjectDir(ProjectDir);
			World = UWorld::CreateWorld();
			FString Error;
			bReady = LoadAssetManifestFile(ProjectDir + TEXT("Content/AssetManifest.json"), Error)
				&& LoadLevelFile(World, ProjectDir + TEXT("Content/Maps/DemoValley.json"), Error);
			Reach = World->SpawnActor<ANativeRiverReach>();
			bReady = bReady && Reach->BuildWorld();
			World->NotifyBeginPlay();
		}
		~FDigWorld() { World->DestroyWorld(); }

		/** A point inside cell (X, Y) of tile (5, 1), which the set-up leaves to the landscape. */
		static FVector Cell(int32 X, int32 Y) { return FVector(X * 75.0 - 37780.0, Y * 75.0 - 37770.0, 800.0); }

		UWorld* World = nullptr;
		ANativeRiverReach* Reach = nullptr;
		bool bReady = false;
	};

	const FIntPoint DugTile(5, 1);
	const FVector DugPoint = FDigWorld::Cell(650, 200);

	void BM_HardDigOnAnEditedTile(benchmark::State& State)
	{
		FDigWorld Scene;
		if (!Scene.bReady || !Scene.Reach->DigAt(DugPoint))
		{
			State.SkipWithError("no valley to dig");
			return;
		}
		bool bDig = false;
		for (auto _ : State)
		{
			// Dig and fill in turn, so the ground stays inside its band.
			benchmark::DoNotOptimize(bDig ? Scene.Reach->DigAt(DugPoint) : Scene.Reach->FillAt(DugPoint));
			bDig = !bDig;
		}
	}
	BENCHMARK(BM_HardDigOnAnEditedTile)->Unit(benchmark::kMillisecond);

	void BM_FirstDigOfATile(benchmark::State& State)
	{
		FDigWorld Scene;
		if (!Scene.bReady)
		{
			State.SkipWithError("no valley to dig");
			return;
		}
		for (auto _ : State)
		{
			State.PauseTiming();
			// Give the tile back to the landscape, so the dig traces it again.
			if (FEditTile* Record = FReachTestAccess::EditTiles(*Scene.Reach).Find(DugTile))
			{
				Record->LandscapeComponent->SetVisibility(true);
				Record->CollisionComponent->SetCollisionEnabled(Record->SavedCollision);
				Record->Mesh->DestroyComponent();
				FReachTestAccess::EditTiles(*Scene.Reach).Remove(DugTile);
			}
			State.ResumeTiming();
			benchmark::DoNotOptimize(Scene.Reach->DigAt(DugPoint));
		}
	}
	BENCHMARK(BM_FirstDigOfATile)->Unit(benchmark::kMillisecond);
}
