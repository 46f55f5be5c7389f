// The water surface rebuild on the demo valley with the game's default switches
// and the sun up, as the reach's tick runs it every 0.2 s: the starting river and
// a flooded valley floor of about 100,000 wet cells, each also with weirs spilling
// across the river and free walls standing in it. Glint traces are included.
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
		FValleySurface(int32 FloodHalfWidth, double FloodRiseM, bool bPieces = false)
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
			if (bPieces)
			{
				PlaceWeirsAndFreeWalls();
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

		/**
		 * Four weirs of grid walls across the river, each 8 cm over the water
		 * and with a pool 3 cm over its crest behind it, and 20 free walls at 30
		 * degrees standing out of the water beside the river's middle; then the
		 * model steps so that the weirs spill.
		 */
		void PlaceWeirsAndFreeWalls()
		{
			FPatchModel& Model = *Access::WorldModel(*Reach);
			const auto Block = [this, &Model](FBarrierPiece& Piece, const FBarrierKey& Face)
			{
				const FIntPoint Across = Face.FaceNeighbourCell();
				Model.SetFace(Face.X, Face.Y, Across.X, Across.Y, {Piece.TopCm * 0.01, Piece.TopCm * 0.01, 0.0});
			};
			for (const int32 Y : {150, 350, 550, 750})
			{
				const int32 Centre = 504 + RiverCentreline[Y];
				// The pool lies on the higher side.
				const int32 Up = Model.SurfaceLevel(Centre, Y + 5) > Model.SurfaceLevel(Centre, Y - 5) ? 1 : -1;
				const double TopM = FMath::Max(Model.SurfaceLevel(Centre, Y), Model.SurfaceLevel(Centre, Y - 1)) + 0.08;
				for (int32 X = Centre - 14; X <= Centre + 14; ++X)
				{
					FBarrierPiece Wall;
					Wall.Key = {X, Y, 0};
					Wall.TopCm = TopM * 100.0;
					Block(Access::BarrierPieces(*Reach).Add(Wall.Key, Wall), Wall.Key);
					for (int32 Step = 0; Step < 6; ++Step)
					{
						const int32 Row = Up > 0 ? Y + Step : Y - 1 - Step;
						const double Bed = Model.CellRef(X, Row).Bed;
						if (Model.Depth(X, Row) >= 0.003 && TopM + 0.03 > Bed)
						{
							Model.SetCell(X, Row, Bed, (TopM + 0.03 - Bed) * Model.CellArea);
						}
					}
				}
			}
			for (int32 Index = 0; Index < 20; ++Index)
			{
				const int32 Y = 100 + 40 * Index;
				const int32 Centre = 504 + RiverCentreline[Y] + 3;
				const FVector2D Middle(Centre * 75.0 - 37800.0 + 20.0, Y * 75.0 - 37800.0 + 30.0);
				const FVector2D Half = FVector2D(FMath::Cos(UE_PI / 6.0), FMath::Sin(UE_PI / 6.0)) * 37.5;
				FBarrierPiece Wall;
				Wall.Key = {Access::NextPieceId(*Reach)++, 0, 2};
				Wall.bFree = true;
				Wall.EndA = Middle - Half;
				Wall.EndB = Middle + Half;
				Wall.TopCm = Model.SurfaceLevel(Centre, Y) * 100.0 + 60.0;
				Access::ComputePieceFaces(*Reach, Wall);
				FBarrierPiece& Placed = Access::BarrierPieces(*Reach).Add(Wall.Key, Wall);
				for (const FBarrierKey& Face : Placed.BlockedFaces)
				{
					Access::FaceOwners(*Reach).Add(Face, Placed.Key);
					Block(Placed, Face);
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
		const FWaterSurfaceTables& Tables = Access::WaterSurfaceTables(*Scene.Reach);
		State.counters["wet_cells"] = static_cast<double>(Scene.WetCells);
		State.counters["vertices"] = Tables.Emit.SurfaceBuffers.Vertices.Num();
		State.counters["sheets"] = Tables.SpillSheetList.Num();
		State.counters["cut_cells"] = Tables.Emit.PieceCuts.Num();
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

	void BM_WaterSurfaceStartingRiverWithPieces(benchmark::State& State)
	{
		FValleySurface Scene(0, 0.0, true);
		RunRebuild(State, Scene);
	}
	BENCHMARK(BM_WaterSurfaceStartingRiverWithPieces)->Unit(benchmark::kMillisecond);

	void BM_WaterSurfaceFloodedFloorWithPieces(benchmark::State& State)
	{
		FValleySurface Scene(static_cast<int32>(State.range(0)), State.range(1) * 0.01, true);
		RunRebuild(State, Scene);
	}
	BENCHMARK(BM_WaterSurfaceFloodedFloorWithPieces)->Args({100, 145})->Unit(benchmark::kMillisecond);
}
