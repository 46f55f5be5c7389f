// The native-bed world: its set-up on the demo valley without the world water
// (with the ribbon's 21 traces a row), and the water mesh it redraws after
// every frame that stepped.
#include "Engine/World.h"
#include "LevelLoader.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "ReachTestAccess.h"

#include <benchmark/benchmark.h>

namespace
{
	// Measures the reach with -NativeRiverReach as its only switch: the whole set-up on a fresh
	// world per iteration, and the water refresh on one world that is set up once and kept. Both
	// benchmarks first load the manifest, which also yields the project directory that the level
	// path is built from. A failed load is reported through State, and the caller must then
	// return.
	bool LoadManifest(benchmark::State& State, FString& OutProjectDir)
	{
		FCommandLine::Set(TEXT(" -NativeRiverReach"));
		OutProjectDir = TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR);
		FPaths::SetProjectDir(OutProjectDir);
		FString Error;
		if (!LoadAssetManifestFile(OutProjectDir + TEXT("Content/AssetManifest.json"), Error))
		{
			State.SkipWithError(*Error);
			return false;
		}
		return true;
	}

	// Gives null when the level does not load, so callers check the pointer before use. The reach
	// lives in World, and destroying the world is the callers' only clean-up.
	ANativeRiverReach* SpawnOnTheValley(UWorld* World, const FString& ProjectDir)
	{
		FString Error;
		return LoadLevelFile(World, ProjectDir + TEXT("Content/Maps/DemoValley.json"), Error)
			? World->SpawnActor<ANativeRiverReach>()
			: nullptr;
	}

	void BM_BuildWorldWithoutWorldWater(benchmark::State& State)
	{
		FString ProjectDir;
		if (!LoadManifest(State, ProjectDir))
		{
			return;
		}
		for (auto _ : State)
		{
			State.PauseTiming();
			UWorld* World = UWorld::CreateWorld();
			ANativeRiverReach* Reach = SpawnOnTheValley(World, ProjectDir);
			State.ResumeTiming();
			// A null reach short-circuits to a failed set-up, so the load error and a BuildWorld
			// failure share one report.
			const bool bBuilt = Reach && Reach->BuildWorld();
			State.PauseTiming();
			if (!bBuilt)
			{
				State.SkipWithError("the set-up failed");
			}
			World->DestroyWorld();
			State.ResumeTiming();
		}
	}
	BENCHMARK(BM_BuildWorldWithoutWorldWater)->Unit(benchmark::kMillisecond)->Iterations(5);

	void BM_RefreshNativeWater(benchmark::State& State)
	{
		FString ProjectDir;
		if (!LoadManifest(State, ProjectDir))
		{
			return;
		}
		UWorld* World = UWorld::CreateWorld();
		ANativeRiverReach* Reach = SpawnOnTheValley(World, ProjectDir);
		if (!Reach || !Reach->BuildWorld())
		{
			State.SkipWithError("the set-up failed");
			World->DestroyWorld();
			return;
		}
		for (auto _ : State)
		{
			// Nothing steps the water between refreshes, so each iteration redraws the same state.
			FReachTestAccess::RefreshNativeWater(*Reach);
		}
		World->DestroyWorld();
	}
	BENCHMARK(BM_RefreshNativeWater)->Unit(benchmark::kMicrosecond);
}
