// The water surface rebuild on the demo valley with the game's default switches
// and the sun up, as the reach's tick runs it every 0.2 s: the starting river and
// a flooded valley floor of about 100,000 wet cells. Glint traces are included.
#include "Engine/World.h"
#include "LevelLoader.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "ProceduralMeshComponent.h"
#include "ReachTestAccess.h"
#include "RiverCentreline.h"
#include "WaterSurfaceSwitches.h"

#include <benchmark/benchmark.h>

namespace
{
	using Access = FReachTestAccess;

	const TCHAR* const DefaultSwitches = TEXT(" -NativeRiverReach -WorldWater -BasinBuild -BasinFlowLook "
		"-WorldWaterStitchedShore -WorldWaterFineShore -BasinGradeBrush -BasinFreeBuild -BasinSpillSheets "
		"-BasinRicePaddies -BasinClimate");

	struct FValleySurface
	{
		/**
		 * The game's set-up on the demo valley. A flood then raises the water by
		 * FloodRiseM within FloodHalfWidth columns of the river's centre, and the
		 * model steps a few times so that it flows.
		 */
		FValleySurface(int32 FloodHalfWidth, double FloodRiseM)
		{
			FCommandLine::Set(DefaultSwitches);
			FPaths::SetProjectDir(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR));
			World = UWorld::CreateWorld();
			FString Error;
			bLoaded = LoadAssetManifestFile(FPaths::ProjectDir() + TEXT("Content/AssetManifest.json"), Error)
				&& LoadLevelFile(World, FPaths::ProjectDir() + TEXT("Content/Maps/DemoValley.json"), Error);
			Reach = World->SpawnActor<ANativeRiverReach>();
			bLoaded = bLoaded && Reach && Reach->BuildWorld();
			if (!bLoaded)
			{
				return;
			}
			World->NotifyBeginPlay();
			// One frame: the sky update points the glint at the 09:00 sun.
			World->Tick(LEVELTICK_All, 0.25f);
			if (FloodHalfWidth > 0)
			{
				Flood(FloodHalfWidth, FloodRiseM);
			}
			const FPatchModel& Model = *Access::WorldModel(*Reach);
			for (const int32 Cell : Model.Active)
			{
				WetCells += Model.Cells[Cell].Volume / Model.CellArea >= 0.003 ? 1 : 0;
			}
		}
		~FValleySurface() { World->DestroyWorld(); }

		void Flood(int32 FloodHalfWidth, double FloodRiseM)
		{
			FPatchModel& Model = *Access::WorldModel(*Reach);
			for (int32 Y = 0; Y < 1008; ++Y)
			{
				const int32 Centre = 504 + RiverCentreline[Y];
				const double Level = Model.SurfaceLevel(Centre, Y) + FloodRiseM;
				for (int32 X = FMath::Max(Centre - FloodHalfWidth, 0); X <= FMath::Min(Centre + FloodHalfWidth, 1007); ++X)
				{
					const double Bed = Model.CellRef(X, Y).Bed;
					if (Level > Bed + Model.Depth(X, Y))
					{
						Model.SetCell(X, Y, Bed, (Level - Bed) * Model.CellArea);
					}
				}
			}
			for (int32 Step = 0; Step < 4; ++Step)
			{
				Model.Step(0.1);
			}
		}

		UWorld* World = nullptr;
		ANativeRiverReach* Reach = nullptr;
		bool bLoaded = false;
		int64 WetCells = 0;
	};

	void RunRebuild(benchmark::State& State, FValleySurface& Scene)
	{
		if (!Scene.bLoaded)
		{
			State.SkipWithError("the demo valley did not load");
			return;
		}
		const FWaterSurfaceSwitches& Switches = GetWaterSurfaceSwitches();
		if (!Switches.bFlowLook || !Switches.bFineShore)
		{
			State.SkipWithError("another benchmark latched other water surface switches in this process");
			return;
		}
		if (!Access::bClimateOn(*Scene.Reach) || Access::GlintDirection(*Scene.Reach).IsNearlyZero())
		{
			State.SkipWithError("the sun is not up");
			return;
		}
		// The game rebuilds five times a second, so the buffers have their room from the rebuild before.
		Access::RebuildWaterSurface(*Scene.Reach);
		const FName GlintTag(TEXT("WaterGlintOcclusion"));
		const int64 TracesBefore = Scene.World->GetTraceCount(GlintTag);
		for (auto _ : State)
		{
			Access::RebuildWaterSurface(*Scene.Reach);
		}
		const FMeshSectionBuffers& Surface = Access::WaterSurfaceTables(*Scene.Reach).Emit.SurfaceBuffers;
		State.counters["wet_cells"] = static_cast<double>(Scene.WetCells);
		State.counters["vertices"] = Surface.Vertices.Num();
		State.counters["traces"] = static_cast<double>(Scene.World->GetTraceCount(GlintTag) - TracesBefore)
			/ static_cast<double>(State.iterations());
	}

	void BM_WaterSurfaceStartingRiver(benchmark::State& State)
	{
		FValleySurface Scene(0, 0.0);
		RunRebuild(State, Scene);
	}
	BENCHMARK(BM_WaterSurfaceStartingRiver)->Unit(benchmark::kMillisecond);

	void BM_WaterSurfaceFloodedFloor(benchmark::State& State)
	{
		FValleySurface Scene(static_cast<int32>(State.range(0)), State.range(1) * 0.01);
		RunRebuild(State, Scene);
	}
	BENCHMARK(BM_WaterSurfaceFloodedFloor)->Args({100, 145})->Unit(benchmark::kMillisecond);
}
