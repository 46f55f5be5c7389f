// Frames of the demo valley at 1280 x 720 with the software renderer, from the
// game's start view: drawing alone, and the whole game frame; drawing from high
// above the valley's south end, where most of the ground is far away; and the
// uploads of a rebuilt water section of river size and of a rebuilt terrain
// tile.
//
//   build/release/Benchmarks/Render/render-benchmarks
//
// With the game module built in, the valley runs the game's own mode, so the
// river reach is up with its water; without it the level's own stream shows.
#include "FrameView.h"
#include "GameProgram.h"
#include "OffscreenContext.h"
#include "RenderGL.h"
#include "SceneRenderer.h"

#include "Engine/World.h"
#include "FrameDriver.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Actor.h"
#include "LevelLoader.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "ProceduralMeshComponent.h"
#include "UObject/Class.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace
{
constexpr int Width = 1280;
constexpr int Height = 720;

/** The valley with the game started, an offscreen context, and a target to draw into. */
struct FValley
{
	FValley()
	{
		std::string Error;
		Context = FOffscreenContext::Create(Error);
		if (!Context)
		{
			throw std::runtime_error(Error);
		}
		const FString Project = TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR);
		FPaths::SetProjectDir(Project);
		FString Problem;
		if (!LoadAssetManifestFile(Project + TEXT("Content/AssetManifest.json"), Problem)
			|| !LoadLevelFile(Driver.GetWorld(), Project + TEXT("Content/Maps/DemoValley.json"), Problem))
		{
			throw std::runtime_error(*Problem);
		}
		FModuleManager& Modules = FModuleManager::Get();
		const FString GameName = Modules.GetPrimaryGameName();
		if (!GameName.IsEmpty())
		{
			Modules.LoadModule(FName(GameName));
		}
		UClass* GameMode = UClass::FindClassByName(TEXT("QuillmoorTrialMode"));
		bGame = GameMode != nullptr;
		if (!bGame)
		{
			GameMode = AGameModeBase::StaticClass();
			Options.ViewLocation = FVector(-637.5, -18825.0, 900.0);
			Options.ViewRotation = FRotator(-8.0, 15.0, 0.0);
		}
		if (!Driver.StartGame(GameMode, &Problem))
		{
			throw std::runtime_error(*Problem);
		}
		Driver.SetCanvasSize(Width, Height);
		Driver.Step(1.f / 30.f);
		View = std::make_unique<FFrameView>(Options);
		glGenFramebuffers(1, &Framebuffer);
		glGenRenderbuffers(1, &Color);
		glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
		glBindRenderbuffer(GL_RENDERBUFFER, Color);
		glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Width, Height);
		glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Color);
	}

	/** One frame drawn and finished, as a window would show it. */
	void Draw(float Seconds) { Draw(*View, Seconds); }

	void Draw(FFrameView& Frame, float Seconds)
	{
		Frame.Build(Driver);
		Frame.Renderer.Render(Frame.Scene, Width, Height, Framebuffer, Seconds);
		glFinish();
	}

	/** The view 250 m above the river's south end, looking north along it. */
	FFrameView& FarView()
	{
		if (!Far)
		{
			FProgramOptions FarOptions;
			FarOptions.ViewLocation = FVector(-637.5, -37000.0, 25000.0);
			FarOptions.ViewRotation = FRotator(-30.0, 90.0, 0.0);
			Far = std::make_unique<FFrameView>(FarOptions);
		}
		return *Far;
	}

	std::unique_ptr<FOffscreenContext> Context;
	FFrameDriver Driver;
	FProgramOptions Options;
	std::unique_ptr<FFrameView> View;
	std::unique_ptr<FFrameView> Far;
	GLuint Framebuffer = 0;
	GLuint Color = 0;
	bool bGame = false;
};

FValley& Valley()
{
	static FValley Instance;
	return Instance;
}

/** Vertices of the reach's water surface, 0 without the game. */
double WaterVertices(const FValley& V)
{
	for (const AActor* Actor : V.Driver.GetWorld()->GetActorsInSpawnOrder())
	{
		for (const UActorComponent* Component : Actor->GetComponents())
		{
			const auto* Mesh = Cast<const UProceduralMeshComponent>(Component);
			const FProcMeshSectionData* Data = Mesh != nullptr && Mesh->GetName() == TEXT("WaterSurface") ? Mesh->GetSectionData(0) : nullptr;
			if (Data != nullptr)
			{
				return Data->Vertices.Num();
			}
		}
	}
	return 0.0;
}

void Report(benchmark::State& State, const FFrameView& Frame)
{
	const FRenderStats& Stats = Frame.Renderer.LastStats();
	State.counters["fps"] = benchmark::Counter(static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
	State.counters["triangles"] = static_cast<double>(Stats.Triangles);
	State.counters["draws"] = Stats.DrawCalls;
	State.counters["game"] = Valley().bGame ? 1 : 0;
}
}

static void BM_ValleyDraw(benchmark::State& State)
{
	FValley& V = Valley();
	V.Draw(-1.f);
	for (auto _ : State)
	{
		V.Draw(1.f / 30.f);
	}
	Report(State, *V.View);
}
BENCHMARK(BM_ValleyDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

static void BM_ValleyFarDraw(benchmark::State& State)
{
	FValley& V = Valley();
	FFrameView& Far = V.FarView();
	V.Draw(Far, -1.f);
	for (auto _ : State)
	{
		V.Draw(Far, 1.f / 30.f);
	}
	Report(State, Far);
}
BENCHMARK(BM_ValleyFarDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

static void BM_ValleyGameFrame(benchmark::State& State)
{
	FValley& V = Valley();
	double UploadSeconds = 0.0, LongestUpload = 0.0;
	int64_t Uploads = 0;
	for (auto _ : State)
	{
		V.Driver.Step(1.f / 30.f);
		V.Draw(1.f / 30.f);
		// The reach rebuilds its water every 0.2 s of game time; those frames upload it.
		const FRenderStats& Stats = V.View->Renderer.LastStats();
		UploadSeconds += Stats.UploadSeconds;
		LongestUpload = std::max(LongestUpload, Stats.UploadSeconds);
		Uploads += static_cast<int64_t>(Stats.Uploads);
	}
	Report(State, *V.View);
	State.counters["uploads"] = static_cast<double>(Uploads);
	State.counters["upload_ms_longest"] = LongestUpload * 1000.0;
	State.counters["upload_ms_per_frame"] = UploadSeconds * 1000.0 / static_cast<double>(State.iterations());
	State.counters["water_vertices"] = WaterVertices(V);
}
BENCHMARK(BM_ValleyGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/** A rebuilt water section of the river's size: 19 cells across 1008 rows, six vertices a cell. */
static void BM_WaterSectionUpload(benchmark::State& State)
{
	FValley& V = Valley();
	AActor* Owner = V.Driver.GetWorld()->SpawnActor<AActor>();
	auto* Water = NewObject<UProceduralMeshComponent>(Owner);
	Owner->SetRootComponent(Water);
	Water->RegisterComponent();
	TArray<FVector> Vertices, Normals;
	TArray<FVector2D> UV0, UV2;
	TArray<FLinearColor> Colors;
	TArray<int32> Triangles;
	for (int32 Row = 0; Row < 1008; ++Row)
	{
		for (int32 Column = 495; Column < 514; ++Column)
		{
			const double X = Column * 75.0 - 37800.0, Y = Row * 75.0 - 37800.0, Z = 500.0 + Row * 0.9;
			const FVector Corners[6] = {{X, Y, Z}, {X + 75, Y + 75, Z}, {X + 75, Y, Z}, {X, Y, Z}, {X, Y + 75, Z}, {X + 75, Y + 75, Z}};
			for (const FVector& P : Corners)
			{
				Triangles.Add(Vertices.Num());
				Vertices.Add(P);
				Normals.Add(FVector(0.0, 0.0, 1.0));
				UV0.Add(FVector2D(P.X * 0.001, P.Y * 0.001));
				UV2.Add(FVector2D(1.0, 0.0));
				Colors.Add(FLinearColor(0.6f, 0.5f, 0.1f, 0.8f));
			}
		}
	}
	const TArray<FVector2D> None;
	double Seconds = 0.0;
	for (auto _ : State)
	{
		Water->CreateMeshSection_LinearColor(0, Vertices, Triangles, Normals, UV0, None, UV2, None, Colors, {}, false);
		V.Draw(1.f / 30.f);
		Seconds += V.View->Renderer.LastStats().UploadSeconds;
		State.SetIterationTime(V.View->Renderer.LastStats().UploadSeconds);
	}
	State.counters["vertices"] = Vertices.Num();
	State.counters["upload_ms"] = Seconds / static_cast<double>(State.iterations()) * 1000.0;
	Owner->Destroy();
}
BENCHMARK(BM_WaterSectionUpload)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

/** A rebuilt terrain tile, as digging rebuilds one: 127 x 127 vertices of hills cut by a river bed, drawn by distance. */
static void BM_TerrainTileUpload(benchmark::State& State)
{
	FValley& V = Valley();
	AActor* Owner = V.Driver.GetWorld()->SpawnActor<AActor>();
	auto* Tile = NewObject<UProceduralMeshComponent>(Owner);
	Owner->SetRootComponent(Tile);
	Tile->RegisterComponent();
	constexpr int32 Side = 127;
	TArray<FVector> Vertices, Normals;
	TArray<int32> Triangles;
	for (int32 Row = 0; Row < Side; ++Row)
	{
		for (int32 Column = 0; Column < Side; ++Column)
		{
			const double X = Column * 75.0 - 4725.0, Y = Row * 75.0 - 18900.0;
			const double Bed = std::abs(X - 900.0 * std::sin(Y / 1100.0)) < 110.0 ? -80.0 : 0.0;
			Vertices.Add(FVector(X, Y, 400.0 + 300.0 * std::sin(X / 1300.0) * std::cos(Y / 1700.0) + Bed));
			Normals.Add(FVector(0.0, 0.0, 1.0));
		}
	}
	for (int32 Row = 1; Row < Side; ++Row)
	{
		for (int32 Column = 1; Column < Side; ++Column)
		{
			const int32 M = Row * Side + Column;
			Triangles.Append({M - Side - 1, M, M - Side, M - Side - 1, M - 1, M});
		}
	}
	const TArray<FVector2D> None;
	double Seconds = 0.0;
	for (auto _ : State)
	{
		Tile->CreateMeshSection_LinearColor(0, Vertices, Triangles, Normals, None, None, None, None, {}, {}, false);
		V.Draw(1.f / 30.f);
		Seconds += V.View->Renderer.LastStats().UploadSeconds;
		State.SetIterationTime(V.View->Renderer.LastStats().UploadSeconds);
	}
	State.counters["upload_ms"] = Seconds / static_cast<double>(State.iterations()) * 1000.0;
	Owner->Destroy();
}
BENCHMARK(BM_TerrainTileUpload)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK_MAIN();
