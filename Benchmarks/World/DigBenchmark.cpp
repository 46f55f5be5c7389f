// A click of the dig tool on the demo valley's ground, once its tile has its
// own mesh and the first time the tile is touched.
#include "Engine/World.h"
#include "LandscapeComponent.h"
#include "LandscapeGridBuilder.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "LandscapeProxy.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "ProceduralMeshComponent.h"
#include "ReachGridFiles.h"
#include "ReachTestAccess.h"

#include <benchmark/benchmark.h>

namespace
{
	/** A reach with the world water over the valley's grid, on a landscape made from the same grid. */
	struct FDigWorld
	{
		FDigWorld()
		{
			FCommandLine::Set(TEXT("-WorldWater"));
			FPaths::SetProjectDir(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR));
			World = UWorld::CreateWorld();
			Reach = World->SpawnActor<ANativeRiverReach>();
			TArray<uint16>& Grid = FReachTestAccess::HeightGrid(*Reach);
			LoadHeightGridFile(Grid);
			FLandscapeGridDesc Desc;
			Desc.HeightAt = [&Grid](int32 I, int32 J) { return Grid[I + J * 1009] * 0.3906309605554284 - 600.0; };
			ALandscapeProxy* Landscape = SpawnLandscapeGrid(World, Desc);
			for (ULandscapeComponent* Component : Landscape->LandscapeComponents)
			{
				FReachTestAccess::LandscapeTiles(*Reach).Add(
					FIntPoint(Component->SectionBaseX / 126, Component->SectionBaseY / 126), Component);
			}
			FReachTestAccess::NativeEdits(*Reach).SetNumZeroed(127 * 127);
			FReachTestAccess::WorldModel(*Reach).Reset(new FPatchModel(1008, 1008, 0.75, true));
			FReachTestAccess::bWorldBuilt(*Reach) = true;
			World->NotifyBeginPlay();
		}
		~FDigWorld() { World->DestroyWorld(); }

		/** A point inside cell (X, Y). */
		static FVector Cell(int32 X, int32 Y) { return FVector(X * 75.0 - 37780.0, Y * 75.0 - 37770.0, 800.0); }

		UWorld* World = nullptr;
		ANativeRiverReach* Reach = nullptr;
	};

	void BM_HardDigOnAnEditedTile(benchmark::State& State)
	{
		FDigWorld Scene;
		const FVector Point = FDigWorld::Cell(560, 200);
		Scene.Reach->DigAt(Point);
		bool bDig = false;
		for (auto _ : State)
		{
			// Dig and fill in turn, so the ground stays inside its band.
			benchmark::DoNotOptimize(bDig ? Scene.Reach->DigAt(Point) : Scene.Reach->FillAt(Point));
			bDig = !bDig;
		}
	}
	BENCHMARK(BM_HardDigOnAnEditedTile)->Unit(benchmark::kMillisecond);

	void BM_FirstDigOfATile(benchmark::State& State)
	{
		FDigWorld Scene;
		const FIntPoint Tile(4, 1);
		const FVector Point = FDigWorld::Cell(560, 200);
		for (auto _ : State)
		{
			State.PauseTiming();
			// Forget the tile and its mesh, so the dig traces it again.
			if (FEditTile* Record = FReachTestAccess::EditTiles(*Scene.Reach).Find(Tile))
			{
				Record->LandscapeComponent->SetVisibility(true);
				Record->CollisionComponent->SetCollisionEnabled(Record->SavedCollision);
				Record->Mesh->DestroyComponent();
				FReachTestAccess::EditTiles(*Scene.Reach).Remove(Tile);
				FReachTestAccess::HeightEdits(*Scene.Reach).Empty();
			}
			State.ResumeTiming();
			benchmark::DoNotOptimize(Scene.Reach->DigAt(Point));
		}
	}
	BENCHMARK(BM_FirstDigOfATile)->Unit(benchmark::kMillisecond);
}
