// Uploading a procedural mesh section of 250,000 vertices, as a large water
// surface is uploaded every 0.2 s of game time: with its vertices unshared (one
// per triangle corner) and without collision, and as a shared grid with and
// without collision.
//
//   build/release/Benchmarks/Platform/platform-benchmarks --benchmark_filter=Upload

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "ProceduralMeshComponent.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
	// Times replacing section 0 of one registered component with the same arrays on each
	// iteration. The three benchmarks differ only in the two flags they hand to a shared routine,
	// which fills the arrays before the timed loop and destroys its world after it. The vertex
	// data is identical in each case; the index list and the collision switch are what change.
	struct FSectionArrays
	{
		TArray<FVector> Vertices;
		TArray<int32> Triangles;
		TArray<FVector> Normals;
		TArray<FVector2D> UV0;
		TArray<FVector2D> UV2;
		TArray<FLinearColor> Colors;
	};

	// Vertices run row by row, with Side the truncated square root of the count: 250,000 gives
	// 500, so index 501 is column 1 of row 1, at X = 75 and Y = 75.
	FSectionArrays MakeArrays(int32 NumVertices, bool bShared)
	{
		FSectionArrays Arrays;
		const int32 Side = static_cast<int32>(std::sqrt(static_cast<double>(NumVertices)));
		for (int32 Index = 0; Index < NumVertices; ++Index)
		{
			const double X = (Index % Side) * 75.0;
			const double Y = (Index / Side) * 75.0;
			Arrays.Vertices.Add(FVector(X, Y, 30.0 * std::sin(X * 0.001)));
			Arrays.Normals.Add(FVector(0.0, 0.0, 1.0));
			Arrays.UV0.Add(FVector2D(X * 0.01, Y * 0.01));
			Arrays.UV2.Add(FVector2D(1.0, 0.0));
			Arrays.Colors.Add(FLinearColor(0.1f, 0.3f, 0.5f, 0.8f));
		}
		if (bShared)
		{
			for (int32 Row = 0; Row + 1 < NumVertices / Side; ++Row)
			{
				for (int32 Column = 0; Column + 1 < Side; ++Column)
				{
					const int32 A = Row * Side + Column;
					// Two triangles share the quad's diagonal from A to A + Side + 1: with A = 0
					// and Side = 500 they are (0, 501, 1) and (0, 500, 501). The 499 x 499 quads
					// give 498,002 triangles.
					for (const int32 Index : {A, A + Side + 1, A + 1, A, A + Side, A + Side + 1})
					{
						Arrays.Triangles.Add(Index);
					}
				}
			}
		}
		else
		{
			// A last group of fewer than three vertices is dropped: 250,000 vertices give 83,333
			// triangles and leave the final vertex unindexed.
			for (int32 Index = 0; Index + 2 < NumVertices; Index += 3)
			{
				Arrays.Triangles.Add(Index);
				Arrays.Triangles.Add(Index + 1);
				Arrays.Triangles.Add(Index + 2);
			}
		}
		return Arrays;
	}

	void Upload(benchmark::State& State, bool bShared, bool bCollision)
	{
		UWorld* World = UWorld::CreateWorld();
		AActor* Owner = World->SpawnActor<AActor>();
		UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Owner);
		Owner->SetRootComponent(Mesh);
		Mesh->RegisterComponent();
		const FSectionArrays Arrays = MakeArrays(250000, bShared);
		const TArray<FVector2D> None;
		for (auto _ : State)
		{
			// The empty array fills the UV1 and UV3 slots.
			Mesh->CreateMeshSection_LinearColor(0, Arrays.Vertices, Arrays.Triangles, Arrays.Normals, Arrays.UV0, None,
				Arrays.UV2, None, Arrays.Colors, {}, bCollision, false);
		}
		State.counters["vertices"] = Arrays.Vertices.Num();
		State.counters["triangles"] = Arrays.Triangles.Num() / 3;
		World->DestroyWorld();
	}

	void BM_UploadWaterSection250k(benchmark::State& State)
	{
		Upload(State, false, false);
	}
	BENCHMARK(BM_UploadWaterSection250k)->Unit(benchmark::kMillisecond);

	void BM_UploadGridSection250k(benchmark::State& State)
	{
		Upload(State, true, false);
	}
	BENCHMARK(BM_UploadGridSection250k)->Unit(benchmark::kMillisecond);

	void BM_UploadGridSection250kWithCollision(benchmark::State& State)
	{
		Upload(State, true, true);
	}
	BENCHMARK(BM_UploadGridSection250kWithCollision)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
