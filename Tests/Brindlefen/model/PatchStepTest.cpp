// The step on small grids, with values worked out by hand. Cells of 1 m and
// Dt = 0.125 keep every number exact in binary.

#include "PatchModel.h"
#include "PatchModelComparison.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace
{
using FIndices = std::vector<std::int32_t>;

// One transfer as plain values, so that whole lists compare with ==, order included. A From or To
// of -1 is the outside beyond a boundary. Volumes must match exactly, with no tolerance, so
// expected values need to be exact in binary or rounded the same way as the step's.
struct FTransferRow
{
	std::int32_t From;
	std::int32_t To;
	double Volume;
	bool operator==(const FTransferRow&) const = default;
};

std::vector<FTransferRow> TransfersOf(const FPatchModel& Model)
{
	std::vector<FTransferRow> Rows;
	for (const FPatchTransfer& Transfer : Model.Transfers)
	{
		Rows.push_back({Transfer.From, Transfer.To, Transfer.Volume});
	}
	return Rows;
}

std::vector<double> VolumesOf(const FPatchModel& Model)
{
	std::vector<double> Volumes;
	for (const FPatchCell& Cell : Model.Cells)
	{
		Volumes.push_back(Cell.Volume);
	}
	return Volumes;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FTransferRow; without it a failed comparison prints the rows as raw bytes.
void PrintTo(const FTransferRow& Row, std::ostream* Out)
{
	*Out << "{" << Row.From << " -> " << Row.To << ", " << Row.Volume << "}";
}

// The parameter is the model's sparse flag: each TEST_P below runs once dense and once sparse and
// must give the same transfers and volumes in both.
class PatchStepModes : public testing::TestWithParam<bool>
{
protected:
	bool Sparse() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(DenseAndSparse, PatchStepModes, testing::Bool(),
	[](const testing::TestParamInfo<bool>& Info) { return Info.param ? "Sparse" : "Dense"; });

TEST_P(PatchStepModes, TwoCellsShareWaterOverTheirFace)
{
	FPatchModel Model(2, 1, 1.0, Sparse());
	Model.SetCell(0, 0, 0.0, 1.0);
	Model.Step(0.1);
	EXPECT_EQ(TransfersOf(Model), (std::vector<FTransferRow>{{0, 1, 0.1}}));
	// 0.1 is not exact in binary, so the expected value is written as the subtraction itself and
	// rounds as the step's result does.
	EXPECT_EQ(VolumesOf(Model), (std::vector<double>{1.0 - 0.1, 0.1}));
	if (Sparse())
	{
		EXPECT_EQ(Model.Active, (FIndices{0, 1}));
		EXPECT_EQ(Model.Pending, (std::vector<double>{0.0, 0.0}));
	}
	else
	{
		EXPECT_EQ(Model.Pending, (std::vector<double>{-0.1, 0.1})) << "dense keeps the last step's changes";
		EXPECT_TRUE(Model.Active.empty() && Model.Touched.empty() && Model.TouchedFlags.empty());
	}
}

TEST_P(PatchStepModes, FacesRaiseCrestsButNeverBelowTheHigherBed)
{
	struct FCase
	{
		const char* Name;
		double Bed0, Volume0, Bed1, Volume1;
		std::optional<FPatchFace> Face;
		double Q; // cubic metres from cell 0 to cell 1
	};
	const FCase Cases[] = {
		{"no face", 0, 1, 0, 0, std::nullopt, 0.125},
		{"equal levels", 0, 1, 0.5, 0.5, std::nullopt, 0.0},
		{"into a dry first cell", 0, 0, 0, 1, std::nullopt, -0.125},
		{"wall above both levels", 0, 1, 0, 0, FPatchFace{2, 2, 0}, 0.0},
		{"open gate", 0, 1, 0, 0, FPatchFace{2, -100, 1}, 0.125},
		{"low wall", 0, 1, 0, 0, FPatchFace{0.5, 0.5, 0}, 0.0625},
		{"crest below the beds", 0, 1, 0, 0, FPatchFace{-5, -5, 0}, 0.125},
		{"half open", 0, 1, 0, 0, FPatchFace{0.75, 0.25, 0.5}, 0.0625},
		{"open below the higher bed", 0, 1, 0.5, 0, FPatchFace{-100, -100, 1}, 0.0625},
		{"back over a low wall", 0, 0, 0, 0.5, FPatchFace{0.25, 0.25, 0}, -0.03125},
		{"both sides above the wall", 0, 1, 0, 0.5, FPatchFace{0.25, 0.25, 0}, 0.0625},
	};
	for (const FCase& Case : Cases)
	{
		FPatchModel Model(2, 1, 1.0, Sparse());
		Model.SetCell(0, 0, Case.Bed0, Case.Volume0);
		Model.SetCell(1, 0, Case.Bed1, Case.Volume1);
		if (Case.Face)
		{
			// The face is named from cell 1 to cell 0, yet Q still counts from cell 0 to cell 1:
			// the order of the pair does not turn the flow.
			Model.SetFace(1, 0, 0, 0, *Case.Face);
		}
		Model.Step(0.125);
		std::vector<FTransferRow> Expected;
		// Transfers carry positive volumes, so the sign of Q becomes the direction, and a zero
		// exchange leaves no row at all.
		if (Case.Q != 0.0)
		{
			Expected.push_back(Case.Q > 0 ? FTransferRow{0, 1, Case.Q} : FTransferRow{1, 0, -Case.Q});
		}
		EXPECT_EQ(TransfersOf(Model), Expected) << Case.Name;
		EXPECT_EQ(VolumesOf(Model), (std::vector<double>{Case.Volume0 - Case.Q, Case.Volume1 + Case.Q})) << Case.Name;
		// Only when both cells start wet is the list sure to be 0, 1, the order in which they were
		// set; a dry cell behind a high wall, for one, stays unlisted.
		if (Sparse() && Case.Volume0 > 0 && Case.Volume1 > 0)
		{
			EXPECT_EQ(Model.Active, (FIndices{0, 1})) << Case.Name;
		}
	}
}

// A boundary works like a face to a cell of fixed level, scaled by its conductance, with the
// higher of sill and bed as crest. "small cells" has an area of 0.25, so a volume of 0.25 stands
// at level 1 and loses 0.125 * 0.5 * 0.25 * (1 - 0.5) = 0.0078125.
TEST_P(PatchStepModes, BoundariesExchangeWithTheOutsideLevel)
{
	struct FCase
	{
		const char* Name;
		double CellSize, Bed, Volume, OuterLevel, Sill, Conductance;
		double Q; // cubic metres into the cell
	};
	const FCase Cases[] = {
		{"both below the sill", 1, 0, 0.25, 0.5, 1, 0.5, 0.0},
		{"fills a dry cell", 1, 0, 0, 1.25, 0.25, 0.5, 0.0625},
		{"drains to the sill", 1, 0, 1, 0, 0.5, 0.5, -0.03125},
		{"bed above the sill", 1, 1, 0, 1.5, 0, 0.5, 0.03125},
		{"both above the sill", 1, 0, 1, 0.5, 0, 1, -0.0625},
		{"small cells", 0.5, 0, 0.25, 0, 0.5, 0.5, -0.0078125},
	};
	for (const FCase& Case : Cases)
	{
		FPatchModel Model(1, 1, Case.CellSize, Sparse());
		Model.SetCell(0, 0, Case.Bed, Case.Volume);
		Model.AddBoundary(0, 0, Case.OuterLevel, Case.Sill, Case.Conductance);
		Model.Step(0.125);
		std::vector<FTransferRow> Expected;
		if (Case.Q != 0.0)
		{
			Expected.push_back(Case.Q > 0 ? FTransferRow{-1, 0, Case.Q} : FTransferRow{0, -1, -Case.Q});
		}
		EXPECT_EQ(TransfersOf(Model), Expected) << Case.Name;
		EXPECT_EQ(Model.Cells[0].Volume, Case.Volume + Case.Q) << Case.Name;
		if (Sparse())
		{
			// In "fills a dry cell" the active list starts empty, so a sparse step must visit
			// boundaries whether or not their cell is listed.
			EXPECT_EQ(Model.Active, Model.Cells[0].Volume > 1e-8 ? FIndices{0} : FIndices{}) << Case.Name;
		}
	}
}

TEST_P(PatchStepModes, BoundariesSeeTheStartOfTheStepAndComeAfterTheFaces)
{
	// A column of three cells: water in the top one, boundaries added bottom, top, middle.
	FPatchModel Model(1, 3, 1.0, Sparse());
	Model.SetCell(0, 0, 0.0, 1.0);
	Model.AddBoundary(0, 2, -1.0, -1.0, 1.0); // dry at the start: nothing, though the faces fill it later
	Model.AddBoundary(0, 0, 0.0, 0.0, 1.0);   // drains from level 1, not from what the faces left
	Model.AddBoundary(0, 1, 0.5, 0.0, 1.0);   // fills a cell that was dry at the start
	Model.Step(0.125);
	// The face row comes first, then the boundaries in the order they were added; the bottom one
	// moves nothing and leaves no row. The top cell loses 0.125 twice, both taken from its
	// starting level of 1.
	EXPECT_EQ(TransfersOf(Model), (std::vector<FTransferRow>{{0, 1, 0.125}, {0, -1, 0.125}, {-1, 1, 0.0625}}));
	EXPECT_EQ(VolumesOf(Model), (std::vector<double>{0.75, 0.1875, 0.0}));
	if (!Sparse())
	{
		EXPECT_EQ(Model.Pending, (std::vector<double>{-0.25, 0.1875, 0.0}));
	}
}

// The cells are set in reverse to show that the dense order comes from the grid and not from the
// calls. Indices are X + Y * 2, so cell 0 meets cell 1 on its right before cell 2 in the next row.
TEST(PatchStepOrder, DenseVisitsRowsThenColumnsRightFaceFirst)
{
	FPatchModel Model(2, 2, 1.0, false);
	Model.SetCell(1, 1, 0.0, 0.0);
	Model.SetCell(0, 1, 0.0, 0.25);
	Model.SetCell(1, 0, 0.0, 0.5);
	Model.SetCell(0, 0, 0.0, 1.0);
	Model.Step(0.125);
	EXPECT_EQ(TransfersOf(Model),
		(std::vector<FTransferRow>{{0, 1, 0.0625}, {0, 2, 0.09375}, {1, 3, 0.0625}, {2, 3, 0.03125}}));
	EXPECT_EQ(VolumesOf(Model), (std::vector<double>{0.84375, 0.5, 0.3125, 0.09375}));
}

TEST(PatchStepOrder, SparseFollowsTheActiveListAndTakesEachFaceOnce)
{
	FPatchModel Model(2, 2, 1.0, true);
	Model.SetCell(0, 1, 0.0, 0.25);
	Model.SetCell(1, 0, 0.0, 0.5);
	Model.SetCell(0, 0, 0.0, 1.0);
	ASSERT_EQ(Model.Active, (FIndices{2, 1, 0}));
	Model.Step(0.125);
	// Cell 2 takes its face to the dry cell 3 but leaves the face to the wet cell 0
	// to cell 0; cell 1 likewise.
	EXPECT_EQ(TransfersOf(Model),
		(std::vector<FTransferRow>{{2, 3, 0.03125}, {1, 3, 0.0625}, {0, 1, 0.0625}, {0, 2, 0.09375}}));
	// These are the volumes of the dense test above: every exchange reads the levels from the
	// start of the step, so the visiting order changes the list but not the result.
	EXPECT_EQ(VolumesOf(Model), (std::vector<double>{0.84375, 0.5, 0.3125, 0.09375}));
	EXPECT_EQ(Model.Touched, (FIndices{2, 3, 1, 0}));
	EXPECT_EQ(Model.Active, (FIndices{2, 3, 1, 0})) << "first-touch order";
}

TEST(PatchStepSparse, WaterSpreadsOneCellPerStep)
{
	FPatchModel Model(3, 1, 1.0, true);
	Model.SetCell(0, 0, 0.0, 1.0);
	Model.Step(0.125);
	EXPECT_EQ(Model.Active, (FIndices{0, 1}));
	EXPECT_EQ(VolumesOf(Model), (std::vector<double>{0.875, 0.125, 0.0}));
	Model.Step(0.125);
	// Levels 0.875 and 0.125 give 0.125 * 0.75 = 0.09375 over the first face. The second face
	// passes 0.125 * 0.125, from what cell 1 held when the step began.
	EXPECT_EQ(TransfersOf(Model), (std::vector<FTransferRow>{{0, 1, 0.09375}, {1, 2, 0.015625}}));
	EXPECT_EQ(Model.Active, (FIndices{0, 1, 2}));
}

// Water at or below 1e-8 stays in its unlisted cell and adds up over the steps. Were it dropped,
// cell 1 could not pass the threshold, since a single step brings at most 5e-9.
TEST(PatchStepSparse, ACellJoinsInTheStepItFirstHoldsMoreThanTheThreshold)
{
	FPatchModel Model(2, 1, 1.0, true);
	Model.SetCell(0, 0, 0.0, 4e-8);
	int Joined = 0;
	for (int StepIndex = 1; StepIndex <= 10 && Joined == 0; ++StepIndex)
	{
		Model.Step(0.125);
		EXPECT_EQ(Model.Touched, (FIndices{0, 1})) << "the dry cell is reached every step";
		if (Model.Cells[1].Volume > 1e-8)
		{
			Joined = StepIndex;
			EXPECT_EQ(Model.Active, (FIndices{0, 1}));
		}
		else
		{
			EXPECT_EQ(Model.Active, FIndices{0}) << "step " << StepIndex;
		}
	}
	// 5e-9, then 8.75e-9, then 1.15625e-8.
	EXPECT_EQ(Joined, 3);
}

// Each neighbour gets 0.19 * 2e-8 = 3.8e-9, which leaves 4.8e-9 in the middle. All five cells then
// lie below the threshold, so the list ends empty although the water is still there.
TEST(PatchStepSparse, ACellThatDrainsLeavesAtTheEndOfThatStep)
{
	// The middle of 3 x 3 loses 4 x 0.19 of its water to lower dry neighbours.
	FPatchModel Model(3, 3, 1.0, true);
	for (int Y = 0; Y < 3; ++Y)
	{
		for (int X = 0; X < 3; ++X)
		{
			Model.SetCell(X, Y, -1.0, 0.0);
		}
	}
	Model.SetCell(1, 1, 0.0, 2e-8);
	Model.Step(0.19);
	EXPECT_EQ(TransfersOf(Model).size(), 4u);
	EXPECT_EQ(Model.Transfers[0].To, 3);
	EXPECT_EQ(Model.Transfers[1].To, 5);
	EXPECT_EQ(Model.Transfers[2].To, 1);
	EXPECT_EQ(Model.Transfers[3].To, 7);
	EXPECT_EQ(Model.Touched, (FIndices{4, 3, 5, 1, 7}));
	EXPECT_LE(Model.Cells[4].Volume, 1e-8);
	EXPECT_EQ(Model.Active, FIndices{});
}

TEST(PatchStepSparse, CellsDriedBetweenStepsAreDroppedByTheNextStep)
{
	FPatchModel Model(2, 1, 1.0, true);
	Model.SetCell(0, 0, 0.0, 0.5);
	Model.Step(0.125);
	ASSERT_EQ(Model.Active, (FIndices{0, 1}));
	// This asks for more than the 0.4375 the cell still holds after the step.
	Model.TakeVolume(0, 1.0);
	// Exactly the threshold is dry.
	Model.SetCell(1, 0, 0.0, 1e-8);
	// Drying a cell does not edit the list; it keeps stale entries until the next step rebuilds
	// it.
	EXPECT_EQ(Model.Active, (FIndices{0, 1}));
	Model.Step(0.125);
	// Listed cells count as touched even when nothing moves, which is how the step gets to drop
	// them.
	EXPECT_EQ(Model.Touched, (FIndices{0, 1}));
	EXPECT_EQ(Model.Active, FIndices{});
	EXPECT_TRUE(Model.Transfers.empty());
}

// SetCell appends a cell whenever it turns from dry to wet, without looking for an older entry, so
// the step itself has to skip repeats. Otherwise cell 0 would give its 0.125 twice.
TEST(PatchStepSparse, ACellListedTwiceExchangesOnce)
{
	// Wet, dry, wet again before a step lists the cell twice.
	FPatchModel Twice(2, 1, 1.0, true);
	Twice.SetCell(0, 0, 0.0, 1.0);
	Twice.SetCell(0, 0, 0.0, 0.0);
	Twice.SetCell(0, 0, 0.0, 1.0);
	ASSERT_EQ(Twice.Active, (FIndices{0, 0}));
	FPatchModel Once(2, 1, 1.0, true);
	Once.SetCell(0, 0, 0.0, 1.0);
	Twice.Step(0.125);
	Once.Step(0.125);
	EXPECT_EQ(PatchModelComparison::FirstDifference(Twice, Once), "");
	EXPECT_EQ(Twice.Cells[1].Volume, 0.125);
}
} // namespace
