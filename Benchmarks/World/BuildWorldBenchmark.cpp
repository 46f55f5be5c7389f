// The river reach's set-up on the demo valley with the game's default switches,
// as the game mode runs it at the start of play.
#include "Engine/World.h"
#include "LevelLoader.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "NativeRiverReach.h"

#include <benchmark/benchmark.h>

namespace
{
	// Times BuildWorld alone, on a fresh world for each iteration: loading the level, spawning the
	// reach and destroying the world all run with the clock paused. The switches, the project
	// directory and the asset manifest are set up once, before the first world exists, and serve
	// all the iterations.
	void BM_BuildWorldOnTheDemoValley(benchmark::State& State)
	{
		FCommandLine::Set(TEXT(" -NativeRiverReach -WorldWater -BasinBuild -BasinFlowLook -WorldWaterStitchedShore "
							   "-WorldWaterFineShore -BasinGradeBrush -BasinFreeBuild -BasinSpillSheets -BasinRicePaddies "
							   "-BasinClimate"));
		const FString ProjectDir(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR));
		FPaths::SetProjectDir(ProjectDir);
		FString Error;
		if (!LoadAssetManifestFile(ProjectDir + TEXT("Content/AssetManifest.json"), Error))
		{
			State.SkipWithError(*Error);
			return;
		}
		for (auto _ : State)
		{
			State.PauseTiming();
			UWorld* World = UWorld::CreateWorld();
			LoadLevelFile(World, ProjectDir + TEXT("Content/Maps/DemoValley.json"), Error);
			ANativeRiverReach* Reach = World->SpawnActor<ANativeRiverReach>();
			State.ResumeTiming();
			const bool bBuilt = Reach->BuildWorld();
			State.PauseTiming();
			if (!bBuilt)
			{
				State.SkipWithError("the set-up failed");
			}
			World->DestroyWorld();
			State.ResumeTiming();
		}
	}
	// The count is fixed because each iteration also pays for an untimed level load, which the
	// library would not weigh when choosing a count itself.
	BENCHMARK(BM_BuildWorldOnTheDemoValley)->Unit(benchmark::kMillisecond)->Iterations(5);
}
