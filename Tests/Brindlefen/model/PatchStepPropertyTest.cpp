// Properties of long runs on a random 64 x 64 terrain with faces and boundaries.

#include "PatchModel.h"
#include "PatchModelComparison.h"
#include "PatchReferenceStep.h"
#include "PatchWaterBalance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{
constexpr int Side = 64;
constexpr int Steps = 300;

/** Hills and hollows with puddles, a few traces of water, walls, gates and boundaries on every edge. */
FPatchModel MakeTerrain(bool bSparse, std::uint64_t Seed)
{
	std::mt19937_64 Random(Seed);
	std::uniform_real_distribution<double> Unit(0.0, 1.0);
	FPatchModel Model(Side, Side, 0.75, bSparse);
	for (int Y = 0; Y < Side; ++Y)
	{
		for (int X = 0; X < Side; ++X)
		{
			const double Bed = std::sin(X * 0.21) * std::cos(Y * 0.17) + 0.3 * Unit(Random);
			const double Roll = Unit(Random);
			const double Volume = Roll < 0.4 ? 0.0 : Roll < 0.45 ? 2e-8 * Unit(Random) : 0.5 * Unit(Random);
			Model.SetCell(X, Y, Bed, Volume);
		}
	}
	for (int Face = 0; Face < 200; ++Face)
	{
		const int X = static_cast<int>(Unit(Random) * (Side - 1));
		const int Y = static_cast<int>(Unit(Random) * (Side - 1));
		const bool bAlongX = Unit(Random) < 0.5;
		const double Top = 2.0 * Unit(Random) - 0.5;
		const double Kind = Unit(Random);
		const FPatchFace Value = Kind < 0.4 ? FPatchFace{Top, Top, 0.0} : Kind < 0.7 ? FPatchFace{Top, -100.0, 1.0}
																				   : FPatchFace{Top, Top - 0.4, Unit(Random)};
		Model.SetFace(X, Y, bAlongX ? X + 1 : X, bAlongX ? Y : Y + 1, Value);
	}
	for (int I = 0; I < Side; I += 3)
	{
		const int Edge[4][2] = {{I, 0}, {I, Side - 1}, {0, I}, {Side - 1, I}};
		for (const auto& Cell : Edge)
		{
			const bool bFree = std::none_of(Model.Boundaries.begin(), Model.Boundaries.end(),
				[&](const FPatchBoundary& B) { return B.Cell == Cell[0] + Cell[1] * Side; });
			if (bFree)
			{
				const double Bed = Model.CellRef(Cell[0], Cell[1]).Bed;
				Model.AddBoundary(Cell[0], Cell[1], Bed + Unit(Random) - 0.4, Bed + 0.4 * Unit(Random) - 0.2, 0.05 + 0.95 * Unit(Random));
			}
		}
	}
	return Model;
}

/** Between steps a sparse model lists every wet cell once and holds no step state. */
void ExpectSparseRestState(const FPatchModel& Model)
{
	std::vector<int> Listed(Model.Cells.size(), 0);
	for (const std::int32_t Cell : Model.Active)
	{
		++Listed[Cell];
	}
	for (std::size_t I = 0; I < Model.Cells.size(); ++I)
	{
		ASSERT_EQ(Listed[I], Model.Cells[I].Volume > 1e-8 ? 1 : 0) << "cell " << I;
		ASSERT_EQ(Model.Pending[I], 0.0);
		ASSERT_EQ(Model.TouchedFlags[I], 0);
	}
}

class PatchStepProperties : public testing::TestWithParam<bool>
{
};

INSTANTIATE_TEST_SUITE_P(DenseAndSparse, PatchStepProperties, testing::Bool(),
	[](const testing::TestParamInfo<bool>& Info) { return Info.param ? "Sparse" : "Dense"; });

TEST_P(PatchStepProperties, SameBitsAsTheStepWrittenPlainly)
{
	FPatchModel Model = MakeTerrain(GetParam(), 11);
	FPatchModel Reference = Model;
	for (int StepIndex = 0; StepIndex < Steps; ++StepIndex)
	{
		const double Dt = StepIndex % 3 == 0 ? 0.19 : 0.1;
		Model.Step(Dt);
		PatchReferenceStep::Step(Reference, Dt);
		ASSERT_EQ(PatchModelComparison::FirstDifference(Model, Reference), "") << "step " << StepIndex;
	}
	EXPECT_GT(Model.Transfers.size(), 1000u) << "the terrain keeps water moving";
}

/**
 * A cell has at most four faces and one boundary, each drawing at most Dt of its
 * volume, so it keeps at least 1 - 5 Dt of it. Each exchange reads the depth as
 * a level minus a crest, which can be off by one rounding of the level: a cell
 * holding less than that (about 1e-16 m^3 here) may overdraw by as much and end
 * a hair below zero. Nothing larger may be lost.
 */
void ExpectLossWithinBound(const FPatchModel& Model, const std::vector<FPatchCell>& Before, double Dt)
{
	constexpr double Rounding = 2.220446049250313e-16;
	for (std::size_t I = 0; I < Before.size(); ++I)
	{
		const double Level = std::abs(Before[I].Bed) + std::abs(Before[I].Volume) / Model.CellArea;
		const double Slack = 5.0 * Model.CellArea * Dt * Rounding * (Level + 1.0);
		ASSERT_GE(Model.Cells[I].Volume, (1.0 - 5.0 * Dt) * Before[I].Volume - Slack) << "cell " << I;
		ASSERT_GE(Model.Cells[I].Volume, -1e-15) << "cell " << I;
	}
}

TEST_P(PatchStepProperties, VolumeChangesOnlyByTheBoundariesAndNoCellOverdraws)
{
	FPatchModel Model = MakeTerrain(GetParam(), 23);
	double Exchanged = 0.0;
	for (int StepIndex = 0; StepIndex < Steps; ++StepIndex)
	{
		const std::vector<FPatchCell> Before = Model.Cells;
		const double TotalBefore = TotalVolume(Model);
		Model.Step(0.19);
		const double Net = NetInflow(Model);
		Exchanged += std::abs(Net);
		EXPECT_NEAR(TotalVolume(Model), TotalBefore + Net, 1e-9 * TotalBefore) << "step " << StepIndex;
		ExpectLossWithinBound(Model, Before, 0.19);
		if (GetParam())
		{
			ExpectSparseRestState(Model);
		}
	}
	EXPECT_GT(Exchanged, 1.0) << "the boundaries take part";
}

TEST(PatchStepProperties, DenseAndSparseAgreeCellByCell)
{
	FPatchModel Dense = MakeTerrain(false, 37);
	FPatchModel Sparse = MakeTerrain(true, 37);
	for (int StepIndex = 0; StepIndex < Steps; ++StepIndex)
	{
		Dense.Step(0.1);
		Sparse.Step(0.1);
	}
	double Largest = 0.0;
	for (std::size_t I = 0; I < Dense.Cells.size(); ++I)
	{
		Largest = std::max(Largest, std::abs(Dense.Cells[I].Volume - Sparse.Cells[I].Volume));
	}
	EXPECT_LE(Largest, 1e-8);
	EXPECT_NE(TotalVolume(Dense), TotalVolume(MakeTerrain(false, 37))) << "water came and went";
}
} // namespace
