// Construction, reads and the edits that succeed.

#include "PatchModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{
using FIndices = std::vector<std::int32_t>;

TEST(PatchModelConstruction, StartsEmptyWithTheCellArea)
{
	for (const bool bSparse : {false, true})
	{
		const FPatchModel Model(3, 2, 0.75, bSparse);
		EXPECT_EQ(Model.Width, 3);
		EXPECT_EQ(Model.Height, 2);
		// 0.75 squared is 0.5625, exact in binary, so plain equality holds.
		EXPECT_EQ(Model.CellArea, 0.5625);
		ASSERT_EQ(Model.Cells.size(), 6u);
		for (const FPatchCell& Cell : Model.Cells)
		{
			EXPECT_EQ(Cell.Bed, 0.0);
			EXPECT_EQ(Cell.Volume, 0.0);
		}
		EXPECT_EQ(Model.Pending, std::vector<double>(6, 0.0));
		EXPECT_TRUE(Model.Boundaries.empty() && Model.Faces.empty() && Model.Transfers.empty());
		EXPECT_TRUE(Model.Active.empty() && Model.Touched.empty());
		EXPECT_EQ(Model.bSparse, bSparse);
		// The flags have one entry per cell in sparse mode and none in dense mode, so code that
		// indexes them must check the mode first.
		EXPECT_EQ(Model.TouchedFlags, std::vector<std::uint8_t>(bSparse ? 6 : 0, 0));
	}
}

TEST(PatchModelConstruction, AcceptsTheLargestGrid)
{
	const FPatchModel Model(4096, 4096, 1.0, false);
	EXPECT_EQ(Model.Cells.size(), 4096u * 4096u);
	// The last index is 16777215, which fits a 32-bit index with room to spare.
	EXPECT_EQ(Model.CellIndex(4095, 4095), 4096 * 4096 - 1);
}

TEST(PatchModelReads, IndexDepthAndLevelOfACell)
{
	FPatchModel Model(5, 3, 0.5, false);
	Model.SetCell(4, 2, 2.0, 0.125);
	// An index is X + Y * Width: 4 + 2 * 5 = 14, and for the cell below 1 + 1 * 5 = 6.
	EXPECT_EQ(Model.CellIndex(4, 2), 14);
	EXPECT_EQ(Model.CellIndex(1, 1), 6);
	EXPECT_EQ(&Model.CellRef(4, 2), &Model.Cells[14]);
	// Depth is volume over cell area, 0.125 / 0.25 = 0.5, and the surface level adds the bed of
	// 2.0.
	EXPECT_EQ(Model.Depth(4, 2), 0.5);
	EXPECT_EQ(Model.SurfaceLevel(4, 2), 2.5);
}

TEST(PatchModelEdits, SetCellListsACellOnlyWhenItBecomesWet)
{
	FPatchModel Model(3, 1, 1.0, true);
	Model.SetCell(0, 0, 0.0, 1e-8);
	EXPECT_EQ(Model.Active, FIndices{}) << "exactly 1e-8 is dry";
	Model.SetCell(1, 0, 0.0, 0.5);
	Model.SetCell(1, 0, 0.0, 0.7);
	// Cell 0 held exactly 1e-8 and was dry, so this call makes it wet and lists it after cell 1.
	// The second call on cell 1 found it wet already and added nothing.
	Model.SetCell(0, 0, -1.0, 2e-8);
	// Negative zero passes the check for negative volume and leaves the cell dry.
	Model.SetCell(2, 0, 0.0, -0.0);
	EXPECT_EQ(Model.Active, (FIndices{1, 0}));
	Model.SetCell(1, 0, 0.0, 0.0);
	EXPECT_EQ(Model.Active, (FIndices{1, 0})) << "a dried cell stays listed until the next step";
	EXPECT_EQ(Model.Cells[0].Bed, -1.0);
	EXPECT_EQ(Model.Cells[0].Volume, 2e-8);

	// A dense model keeps no active list, even for a wet cell.
	FPatchModel Dense(2, 1, 1.0, false);
	Dense.SetCell(0, 0, 0.0, 0.5);
	EXPECT_TRUE(Dense.Active.empty());
}

TEST(PatchModelEdits, BedEditsKeepTheVolumeAndTheActiveList)
{
	FPatchModel Model(2, 1, 1.0, true);
	Model.SetCell(0, 0, 1.0, 0.25);
	Model.SetBed(0, 0, 3.0);
	EXPECT_EQ(Model.Cells[0].Bed, 3.0);
	// LowerBed takes the lower of the old and new bed, so 3.5 leaves 3.0 in place while -0.5
	// replaces it.
	Model.LowerBed(0, 0, 3.5);
	EXPECT_EQ(Model.Cells[0].Bed, 3.0) << "a higher bed is not taken";
	Model.LowerBed(0, 0, -0.5);
	EXPECT_EQ(Model.Cells[0].Bed, -0.5);
	EXPECT_EQ(Model.Cells[0].Volume, 0.25);
	EXPECT_EQ(Model.Active, FIndices{0});
}

TEST(PatchModelEdits, TakeVolumeRemovesAtMostTheCellsWater)
{
	struct FCase
	{
		double Volume;
		double Amount;
		double Taken;
	};
	const FCase Cases[] = {
		{0.5, 0.125, 0.125},
		{0.5, 2.0, 0.5},
		{0.5, -1.0, 0.0},
		{0.0, 0.25, 0.0},
	};
	for (const FCase& Case : Cases)
	{
		FPatchModel Model(2, 1, 1.0, true);
		Model.SetCell(1, 0, 0.0, Case.Volume);
		const FIndices ActiveBefore = Model.Active;
		EXPECT_EQ(Model.TakeVolume(1, Case.Amount), Case.Taken) << Case.Amount;
		EXPECT_EQ(Model.Cells[1].Volume, Case.Volume - Case.Taken) << Case.Amount;
		EXPECT_EQ(Model.Active, ActiveBefore) << "the active list is not touched";
	}
}

TEST(PatchModelFaces, KeysPutTheLowerIndexHigh)
{
	const FPatchModel Model(15, 3, 1.0, false);
	EXPECT_EQ(Model.FaceKey(0, 0, 1, 0), 1u);
	EXPECT_EQ(Model.FaceKey(1, 0, 0, 0), 1u);
	EXPECT_EQ(Model.FaceKey(0, 1, 0, 0), 15u);
	// Cell (1, 1) has index 1 + 15 = 16 and cell (1, 2) has 1 + 30 = 31. The lower index goes into
	// the upper 32 bits whichever cell is named first, so both orders give the same key.
	EXPECT_EQ(Model.FaceKey(1, 1, 1, 2), (16ull << 32) + 31u);
	EXPECT_EQ(Model.FaceKey(1, 2, 1, 1), (16ull << 32) + 31u);
	EXPECT_EQ(Model.FaceKey(14, 2, 13, 2), (43ull << 32) + 44u);
}

TEST(PatchModelFaces, OneFacePerPairFromEitherSide)
{
	FPatchModel Model(3, 3, 1.0, false);
	Model.SetFace(1, 1, 2, 1, {1.0, 1.0, 0.0});
	// The same pair named from the other side replaces the stored face instead of adding a second
	// one.
	Model.SetFace(2, 1, 1, 1, {2.0, -100.0, 1.0});
	ASSERT_EQ(Model.Faces.size(), 1u);
	const FPatchFace& Stored = Model.Faces.at(Model.FaceKey(1, 1, 2, 1));
	EXPECT_EQ(Stored.CrestHigh, 2.0);
	EXPECT_EQ(Stored.CrestLow, -100.0);
	EXPECT_EQ(Stored.LowFraction, 1.0);
	Model.SetFace(0, 0, 0, 1, {1.0, 1.0, 1.0});
	EXPECT_EQ(Model.Faces.size(), 2u);

	EXPECT_TRUE(Model.ClearFace(1, 1, 2, 1));
	// The first call removed the face, so the same pair in reverse finds nothing and returns
	// false.
	EXPECT_FALSE(Model.ClearFace(2, 1, 1, 1));
	EXPECT_EQ(Model.Faces.size(), 1u);
}

TEST(PatchModelBoundaries, AppendedInOrderWithTheCellIndex)
{
	FPatchModel Model(4, 2, 1.0, true);
	Model.AddBoundary(3, 1, 1.5, 0.25, 1.0);
	Model.AddBoundary(0, 0, -2.0, -3.0, 1e-9);
	ASSERT_EQ(Model.Boundaries.size(), 2u);
	// Boundaries hold the flat index, 3 + 1 * 4 = 7, not the coordinates.
	EXPECT_EQ(Model.Boundaries[0].Cell, 7);
	EXPECT_EQ(Model.Boundaries[0].OuterLevel, 1.5);
	EXPECT_EQ(Model.Boundaries[0].Sill, 0.25);
	EXPECT_EQ(Model.Boundaries[0].Conductance, 1.0);
	EXPECT_EQ(Model.Boundaries[1].Cell, 0);
	// Adding a boundary does not list its cell, even with an outer level above the bed; only a
	// step can bring water in.
	EXPECT_TRUE(Model.Active.empty());
}

TEST(PatchModelLifetime, DeleterFreesModelsAndIgnoresNull)
{
	DeletePatchModel(nullptr);
	DeletePatchModel(new FPatchModel(8, 8, 1.0, true));
	std::unique_ptr<FPatchModel, FPatchModelDeleter> Owned(new FPatchModel(4, 4, 0.75, false));
	// The reset destroys the 4 x 4 model through the deleter, and the owner then holds the 2 x 2
	// one.
	Owned.reset(new FPatchModel(2, 2, 1.0, true));
	EXPECT_EQ(Owned->Width, 2);
}
} // namespace
