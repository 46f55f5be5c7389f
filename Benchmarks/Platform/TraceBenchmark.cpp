// Traces over the river reach's landscape: 8 x 8 components of 126 quads at
// 75 cm. Vertical traces as the set-up and the tile sampling make them, and
// 1,350 m slanted traces as the water glint makes them, with 50 wall boxes and
// a 250,000-triangle collision mesh in the world.
//
//   build/release/Benchmarks/Platform/platform-benchmarks --benchmark_filter=Trace

#include "Components/BoxComponent.h"
#include "Engine/World.h"
#include "LandscapeGridBuilder.h"
#include "ProceduralMeshComponent.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
	// A valley: a river bed rising to the north, banks rising east and west, and
	// some roughness.
	double ValleyHeight(double X, double Y)
	{
		const double Across = std::abs(X - 1200.0 * std::sin(Y / 9000.0));
		return 400.0 + Y * 0.012 + 0.004 * Across * Across / 1000.0 + 35.0 * std::sin(X / 700.0) * std::cos(Y / 900.0);
	}

	class FTraceScene
	{
	public:
		FTraceScene()
		{
			World = UWorld::CreateWorld();
			FLandscapeGridDesc Desc;
			Desc.HeightAt = [](int32 I, int32 J) { return ValleyHeight(I * 75.0 - 37800.0, J * 75.0 - 37800.0); };
			SpawnLandscapeGrid(World, Desc);
			Reach = World->SpawnActor<AActor>();
			Reach->SetRootComponent(NewObject<USceneComponent>(Reach));
			Reach->GetRootComponent()->RegisterComponent();
			AddBoxes();
			AddCollisionMesh();
		}
		~FTraceScene() { World->DestroyWorld(); }

		UWorld* World = nullptr;
		AActor* Reach = nullptr;

	private:
		void AddBoxes()
		{
			std::mt19937 Random(11);
			std::uniform_real_distribution<double> Along(-30000.0, 30000.0);
			std::uniform_real_distribution<double> Yaw(0.0, 180.0);
			for (int32 Index = 0; Index < 50; ++Index)
			{
				const double Y = Along(Random);
				const double X = 1200.0 * std::sin(Y / 9000.0) + (Index % 2 ? 300.0 : -300.0);
				UBoxComponent* Box = NewObject<UBoxComponent>(Reach);
				Box->SetupAttachment(Reach->GetRootComponent());
				Box->SetWorldRotation(FRotator(0.0, Yaw(Random), 0.0));
				Box->SetWorldScale3D(FVector(0.75, 0.36, 0.9));
				Box->SetWorldLocation(FVector(X, Y, ValleyHeight(X, Y) + 45.0));
				Box->SetBoxExtent(FVector(50.0, 50.0, 50.0));
				Box->SetCollisionProfileName(TEXT("BlockAllDynamic"));
				Box->RegisterComponent();
			}
		}

		// 354 x 354 quads of 75 cm (250,632 triangles) laid 2 cm over the ground
		// around the river, as edited terrain would be.
		void AddCollisionMesh()
		{
			constexpr int32 Quads = 354;
			TArray<FVector> Vertices;
			TArray<int32> Triangles;
			Vertices.Reserve((Quads + 1) * (Quads + 1));
			for (int32 J = 0; J <= Quads; ++J)
			{
				for (int32 I = 0; I <= Quads; ++I)
				{
					const double X = (I - Quads / 2) * 75.0;
					const double Y = (J - Quads / 2) * 75.0;
					Vertices.Add(FVector(X, Y, ValleyHeight(X, Y) + 2.0));
				}
			}
			Triangles.Reserve(Quads * Quads * 6);
			for (int32 J = 0; J < Quads; ++J)
			{
				for (int32 I = 0; I < Quads; ++I)
				{
					const int32 A = J * (Quads + 1) + I;
					for (const int32 Index : {A, A + Quads + 2, A + 1, A, A + Quads + 1, A + Quads + 2})
					{
						Triangles.Add(Index);
					}
				}
			}
			UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Reach);
			Mesh->SetupAttachment(Reach->GetRootComponent());
			Mesh->SetCollisionProfileName(TEXT("BlockAll"));
			Mesh->RegisterComponent();
			Mesh->CreateMeshSection_LinearColor(0, Vertices, Triangles, {}, {}, {}, {}, true);
		}
	};

	FTraceScene& Scene()
	{
		static std::unique_ptr<FTraceScene> Shared = std::make_unique<FTraceScene>();
		return *Shared;
	}

	std::vector<FVector> GroundPoints(int32 Count, uint32 Seed)
	{
		std::mt19937 Random(Seed);
		std::uniform_real_distribution<double> XY(-37799.0, 37799.0);
		std::vector<FVector> Points;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const double X = XY(Random);
			const double Y = XY(Random);
			Points.emplace_back(X, Y, ValleyHeight(X, Y));
		}
		return Points;
	}

	void BM_VerticalTraceOnLandscape(benchmark::State& State)
	{
		FTraceScene& World = Scene();
		const std::vector<FVector> Points = GroundPoints(8192, 3);
		const FCollisionQueryParams Params(TEXT("ReachSample"), false, World.Reach);
		size_t Index = 0;
		int64 Hits = 0;
		for (auto _ : State)
		{
			const FVector& P = Points[Index++ & 8191];
			FHitResult Hit;
			Hits += World.World->LineTraceSingleByChannel(
				Hit, FVector(P.X, P.Y, 25000.0), FVector(P.X, P.Y, -8000.0), ECC_Visibility, Params);
			benchmark::DoNotOptimize(Hit.ImpactPoint.Z);
		}
		State.SetItemsProcessed(State.iterations());
		State.counters["hit_fraction"] = static_cast<double>(Hits) / static_cast<double>(State.iterations());
	}
	BENCHMARK(BM_VerticalTraceOnLandscape);

	// A glint trace: from 5 cm over the ground 1,350 m towards a light at the
	// given elevation, as the water surface tests whether a ridge hides it.
	void SlantedTraces(benchmark::State& State, double ElevationDegrees)
	{
		FTraceScene& World = Scene();
		const std::vector<FVector> Points = GroundPoints(4096, 5);
		const double Elevation = ElevationDegrees * 3.14159265358979 / 180.0;
		const FVector Direction(std::cos(Elevation) * 0.7071, std::cos(Elevation) * 0.7071, std::sin(Elevation));
		const FCollisionQueryParams Params(TEXT("WaterGlintOcclusion"));
		size_t Index = 0;
		int64 Hits = 0;
		for (auto _ : State)
		{
			const FVector Start = Points[Index++ & 4095] + FVector(0.0, 0.0, 5.0) + Direction * 12.0;
			Hits += World.World->LineTraceTestByChannel(Start, Start + Direction * 135000.0, ECC_Visibility, Params);
		}
		State.SetItemsProcessed(State.iterations());
		State.counters["hit_fraction"] = static_cast<double>(Hits) / static_cast<double>(State.iterations());
	}

	void BM_SlantedTraceSunHigh(benchmark::State& State)
	{
		SlantedTraces(State, 36.0);
	}
	BENCHMARK(BM_SlantedTraceSunHigh);

	void BM_SlantedTraceSunLow(benchmark::State& State)
	{
		SlantedTraces(State, 2.0);
	}
	BENCHMARK(BM_SlantedTraceSunLow);

	// Near the worst case: a light on the horizon, so the trace stays within the
	// height bounds of most blocks it crosses.
	void BM_SlantedTraceSunOnHorizon(benchmark::State& State)
	{
		SlantedTraces(State, 0.2);
	}
	BENCHMARK(BM_SlantedTraceSunOnHorizon);

	// The nearest hit, not only whether there is one, on the low-sun path.
	void BM_SlantedTraceSingleSunLow(benchmark::State& State)
	{
		FTraceScene& World = Scene();
		const std::vector<FVector> Points = GroundPoints(4096, 7);
		const double Elevation = 2.0 * 3.14159265358979 / 180.0;
		const FVector Direction(std::cos(Elevation) * 0.7071, std::cos(Elevation) * 0.7071, std::sin(Elevation));
		const FCollisionQueryParams Params(TEXT("WaterGlintOcclusion"));
		size_t Index = 0;
		for (auto _ : State)
		{
			const FVector Start = Points[Index++ & 4095] + FVector(0.0, 0.0, 5.0);
			FHitResult Hit;
			World.World->LineTraceSingleByChannel(Hit, Start, Start + Direction * 135000.0, ECC_Visibility, Params);
			benchmark::DoNotOptimize(Hit.Time);
		}
		State.SetItemsProcessed(State.iterations());
	}
	BENCHMARK(BM_SlantedTraceSingleSunLow);
}
