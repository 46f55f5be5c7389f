// The water surface rebuild on the demo valley with the game's default switches
// and the sun up, as the reach's tick runs it every 0.2 s: the starting river and
// a flooded valley floor of about 100,000 wet cells. Glint traces are included.
#include "Engine/DirectionalLight.h"
#include "Engine/World.h"
#include "LevelLoader.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "ProceduralMeshComponent.h"
#include "ReachGridFiles.h"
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
		/** Flood: water stands this far each side of the river's centre where the ground lies low enough. */
		FValleySurface(int32 FloodHalfWidth, double InFloodRiseM)
			: FloodRiseM(InFloodRiseM)
		{
			FCommandLine::Set(DefaultSwitches);
			FPaths::SetProjectDir(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR));
			World = UWorld::CreateWorld();
			FString Error;
			bLoaded = LoadAssetManifestFile(FPaths::ProjectDir() + TEXT("Content/AssetManifest.json"), Error)
				&& LoadLevelFile(World, FPaths::ProjectDir() + TEXT("Content/Maps/DemoValley.json"), Error);
			Reach = World->SpawnActor<ANativeRiverReach>();
			bLoaded = bLoaded && Reach && LoadHeightGridFile(Access::HeightGrid(*Reach));
			if (!bLoaded)
			{
				return;
			}
			FillRiver(FloodHalfWidth);
			// The sun of the level's start, 09:00.
			for (AActor* Actor : World->GetActorsInSpawnOrder())
			{
				if (const ADirectionalLight* Sun = Cast<ADirectionalLight>(Actor))
				{
					Access::GlintDirection(*Reach) = -Sun->GetActorForwardVector();
					break;
				}
			}
			Access::bClimateOn(*Reach) = true;
		}
		~FValleySurface() { World->DestroyWorld(); }

		/** The river band of the set-up, about 24 cm deep; then a few steps so that it flows. */
		void FillRiver(int32 FloodHalfWidth)
		{
			FPatchModel* Model = new FPatchModel(1008, 1008, 0.75, true);
			Access::WorldModel(*Reach).Reset(Model);
			for (int32 Y = 0; Y < 1008; ++Y)
			{
				const int32 Centre = 504 + RiverCentreline[Y];
				const double Level = Access::VertexHeight(*Reach, Centre, Y) * 0.01 + 0.24;
				for (int32 X = 0; X < 1008; ++X)
				{
					const double Bed = 0.0025
						* (Access::VertexHeight(*Reach, X, Y) + Access::VertexHeight(*Reach, X + 1, Y)
							+ Access::VertexHeight(*Reach, X, Y + 1) + Access::VertexHeight(*Reach, X + 1, Y + 1));
					const int32 Off = FMath::Abs(X - Centre);
					double Depth = 0.0;
					if (Off <= 9)
					{
						Depth = FMath::Max(Level - Bed, 0.0);
					}
					else if (Off <= FloodHalfWidth)
					{
						Depth = FMath::Max(Level + FloodRiseM - Bed, 0.0);
					}
					Model->SetCell(X, Y, Bed, Depth * 0.5625);
				}
			}
			for (int32 Step = 0; Step < 4; ++Step)
			{
				Model->Step(0.1);
			}
			for (int32 Cell : Model->Active)
			{
				WetCells += Model->Cells[Cell].Volume / Model->CellArea >= 0.003 ? 1 : 0;
			}
		}

		double FloodRiseM = 0.0;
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
	BENCHMARK(BM_WaterSurfaceFloodedFloor)->Args({100, 150})->Unit(benchmark::kMillisecond);
}
