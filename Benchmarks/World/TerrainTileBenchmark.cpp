// The cost of a tile's first edit (tracing its 127 x 127 vertices) and of every
// later one (rebuilding its mesh in place), as each dig pays them.
#include "Engine/World.h"
#include "LandscapeComponent.h"
#include "LandscapeGridBuilder.h"
#include "LandscapeProxy.h"
#include "Misc/CommandLine.h"
#include "ProceduralMeshComponent.h"
#include "ReachTestAccess.h"

#include <benchmark/benchmark.h>

namespace
{
	// Measures both costs on a synthetic 3 x 3 landscape, whose components are registered with the
	// reach by hand instead of through BuildWorld. Both benchmarks edit this middle tile, which
	// has a neighbour on every side. One forgets the tile's record before each rebuild; the other
	// keeps it and changes a single height edit.
	const FIntPoint Tile(1, 1);

	struct FTerrainTileWorld
	{
		FTerrainTileWorld()
		{
			FCommandLine::Set(TEXT(""));
			World = UWorld::CreateWorld();
			Reach = World->SpawnActor<ANativeRiverReach>();
			FLandscapeGridDesc Desc;
			Desc.ComponentsX = 3;
			Desc.ComponentsY = 3;
			// A slope with a small ripple: I = 2, J = 4 gives 500 + 6 + 8 + 1 = 515.
			Desc.HeightAt = [](int32 I, int32 J) { return 500.0 + 3.0 * I + 2.0 * J + (I * J) % 7; };
			ALandscapeProxy* Landscape = SpawnLandscapeGrid(World, Desc);
			for (int32 Index = 0; Index < 9; ++Index)
			{
				// Relies on the components being listed row by row: index 5 becomes tile (2, 1),
				// and index 4 the edited tile (1, 1).
				FReachTestAccess::LandscapeTiles(*Reach).Add(
					FIntPoint(Index % 3, Index / 3), Landscape->LandscapeComponents[Index].Get());
			}
		}
		~FTerrainTileWorld() { World->DestroyWorld(); }

		UWorld* World = nullptr;
		ANativeRiverReach* Reach = nullptr;
	};

	void BM_EditTileFirstTrace(benchmark::State& State)
	{
		FTerrainTileWorld Scene;
		for (auto _ : State)
		{
			// Forget the tile, and its mesh, so it is traced again.
			if (FEditTile* Record = FReachTestAccess::EditTiles(*Scene.Reach).Find(Tile))
			{
				// The mesh goes first, since Record points into the map and must not be used after
				// Remove. The first iteration finds no record.
				Record->Mesh->DestroyComponent();
				FReachTestAccess::EditTiles(*Scene.Reach).Remove(Tile);
			}
			benchmark::DoNotOptimize(FReachTestAccess::RebuildEditTile(*Scene.Reach, Tile));
		}
		State.SetItemsProcessed(State.iterations() * 127 * 127);
	}
	BENCHMARK(BM_EditTileFirstTrace)->Unit(benchmark::kMillisecond);

	void BM_TerrainTileRebuildInPlace(benchmark::State& State)
	{
		FTerrainTileWorld Scene;
		// The first trace is paid here, outside the timed loop.
		FReachTestAccess::RebuildEditTile(*Scene.Reach, Tile);
		FReachTestAccess::BuildTerrainTile(*Scene.Reach, Tile);
		double Offset = 0.0;
		for (auto _ : State)
		{
			Offset += 1.0;
			// The same key is written each time with a new offset, so the height changes while the
			// set of edits stays at one entry.
			FReachTestAccess::HeightEdits(*Scene.Reach).Add(FIntPoint(190, 190), Offset);
			FReachTestAccess::BuildTerrainTile(*Scene.Reach, Tile);
		}
		State.SetItemsProcessed(State.iterations() * 127 * 127);
	}
	BENCHMARK(BM_TerrainTileRebuildInPlace)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
