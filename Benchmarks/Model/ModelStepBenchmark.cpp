// Step(0.1) on the 1008 x 1008 world grid of 0.75 m cells: sparse with river
// bands of about 19,000, 100,000 and 500,000 wet cells, and dense. Each run also
// streams the same number of bytes through memory (read, add, write back: 24
// bytes per cell, a cell and its pending change), so every figure can be read
// as a multiple of what the memory allows.
//
//   build/release/Benchmarks/Model/model-benchmarks

#include "PatchModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr int GridSide = 1008;
constexpr double CellSize = 0.75;
constexpr double Dt = 0.1;
constexpr int Centre = GridSide / 2;

double Noise(int X, int Y)
{
	std::uint32_t H = static_cast<std::uint32_t>(X) * 73856093u ^ static_cast<std::uint32_t>(Y) * 19349663u;
	H ^= H >> 13;
	H *= 0x5bd1e995u;
	H ^= H >> 15;
	return (H & 0xffff) / 65535.0;
}

double ValleyFloor(int Y)
{
	return 2.0 - 0.0005 * Y;
}

/** A river of BandColumns columns, 0.3 m deep, between banks that rise out of its reach. */
FPatchModel MakeRiver(int BandColumns, bool bSparse, int WeirCount)
{
	FPatchModel Model(GridSide, GridSide, CellSize, bSparse);
	const int First = Centre - BandColumns / 2;
	const int Last = First + BandColumns - 1;
	for (int Y = 0; Y < GridSide; ++Y)
	{
		for (int X = 0; X < GridSide; ++X)
		{
			const int Outside = X < First ? First - X : X > Last ? X - Last : 0;
			const double Bed = ValleyFloor(Y) + 0.5 * Outside + 0.02 * Noise(X, Y);
			const double Volume = Outside == 0 ? (ValleyFloor(Y) + 0.3 - Bed) * Model.CellArea : 0.0;
			Model.SetCell(X, Y, Bed, Volume);
		}
	}
	for (int X = First; X <= Last; ++X)
	{
		Model.AddBoundary(X, 0, ValleyFloor(0) + 0.3, ValleyFloor(0), 0.5);
		Model.AddBoundary(X, GridSide - 1, ValleyFloor(GridSide - 1) + 0.2, ValleyFloor(GridSide - 1), 0.5);
	}
	// Low weirs across the river, overtopped by the water.
	for (int Weir = 0; Weir < WeirCount; ++Weir)
	{
		const int Y = (Weir + 1) * GridSide / (WeirCount + 1);
		for (int X = First; X <= Last; ++X)
		{
			Model.SetFace(X, Y, X, Y + 1, {ValleyFloor(Y) + 0.15, ValleyFloor(Y) + 0.15, 0.0});
		}
	}
	return Model;
}

/** Nanoseconds per cell to read, change and write back 24 bytes per cell. */
double StreamNanosecondsPerCell(std::size_t CellCount)
{
	std::vector<double> Buffer(CellCount * 3, 1.0);
	double Best = 1e300;
	for (int Pass = 0; Pass < 20; ++Pass)
	{
		const auto Start = std::chrono::steady_clock::now();
		for (double& Value : Buffer)
		{
			Value += 1.0;
		}
		benchmark::ClobberMemory();
		const std::chrono::duration<double, std::nano> Elapsed = std::chrono::steady_clock::now() - Start;
		Best = std::min(Best, Elapsed.count());
	}
	benchmark::DoNotOptimize(Buffer.data());
	return Best / static_cast<double>(CellCount);
}

void ReportPerCell(benchmark::State& State, double Nanoseconds, double Cells, const char* Name)
{
	const double PerCell = Nanoseconds / Cells;
	const double Stream = StreamNanosecondsPerCell(static_cast<std::size_t>(Cells / static_cast<double>(State.iterations())));
	State.counters[Name] = PerCell;
	State.counters["stream_ns_per_cell"] = Stream;
	State.counters["x_stream"] = PerCell / Stream;
}

void RunSteps(benchmark::State& State, FPatchModel& Model, bool bCountActive)
{
	for (int Warm = 0; Warm < 50; ++Warm)
	{
		Model.Step(Dt);
	}
	double Cells = 0.0;
	double Nanoseconds = 0.0;
	for (auto _ : State)
	{
		Cells += bCountActive ? static_cast<double>(Model.Active.size()) : static_cast<double>(Model.Cells.size());
		const auto Start = std::chrono::steady_clock::now();
		Model.Step(Dt);
		const std::chrono::duration<double, std::nano> Elapsed = std::chrono::steady_clock::now() - Start;
		Nanoseconds += Elapsed.count();
	}
	State.counters["cells"] = Cells / static_cast<double>(State.iterations());
	State.counters["transfers"] = static_cast<double>(Model.Transfers.size());
	ReportPerCell(State, Nanoseconds, Cells, bCountActive ? "ns_per_active_cell" : "ns_per_cell");
}

void SparseStep(benchmark::State& State)
{
	FPatchModel Model = MakeRiver(static_cast<int>(State.range(0)), true, static_cast<int>(State.range(1)));
	RunSteps(State, Model, true);
}

void DenseStep(benchmark::State& State)
{
	FPatchModel Model = MakeRiver(static_cast<int>(State.range(0)), false, static_cast<int>(State.range(1)));
	RunSteps(State, Model, false);
}
} // namespace

// Arguments: river width in columns (19, 99, 496 give about 19,000, 100,000 and
// 500,000 wet cells), weirs across the river (each a row of face overrides).
BENCHMARK(SparseStep)->ArgNames({"band", "weirs"})->Args({19, 0})->Args({99, 0})->Args({496, 0})->Args({99, 5})->Unit(benchmark::kMillisecond);
BENCHMARK(DenseStep)->ArgNames({"band", "weirs"})->Args({99, 0})->Args({99, 5})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
