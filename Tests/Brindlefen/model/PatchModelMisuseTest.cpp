// Every refused call throws its own error type and text and leaves the whole
// model as it was.

#include "PatchModel.h"
#include "PatchModelComparison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace
{
// The two kinds of nonfinite value are both used in the table, since a check for only one of them
// would let the other into the model.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Names the expected exception type as a value, so that a table row can carry it.
enum class EError
{
	InvalidArgument,
	OutOfRange
};

// One refused call with the exception type and exact message it must give. Call takes the model by
// non-const reference because most of the methods under test would change it if they were not
// refused.
struct FMisuseCase
{
	const char* Name;
	std::function<void(FPatchModel&)> Call;
	EError Error;
	const char* Text;
};

/** A 4 x 3 model with water, a face, a boundary and one step behind it. */
FPatchModel MakeUsedModel(bool bSparse)
{
	// The state is chosen so that stray changes show. Cell 0 has depth 0.1 / 0.25 = 0.4, so its
	// water stays behind the 0.5 wall towards (0, 1) but flows over the 0.2 bed of cell 1. The
	// step therefore leaves entries in Transfers, and in Pending for a dense model or in Touched
	// for a sparse one. A refused call that cleared any of these would fail the comparison.
	FPatchModel Model(4, 3, 0.5, bSparse);
	Model.SetCell(0, 0, 0.0, 0.1);
	Model.SetCell(1, 0, 0.2, 0.0);
	Model.SetCell(2, 1, -0.1, 0.05);
	Model.SetFace(0, 0, 0, 1, {0.5, 0.5, 0.0});
	// The row for a repeated boundary depends on this one at (3, 2), so moving it means changing
	// that row too.
	Model.AddBoundary(3, 2, 0.4, 0.1, 0.5);
	Model.Step(0.1);
	return Model;
}

std::string ErrorName(EError Error)
{
	return Error == EError::InvalidArgument ? "invalid_argument" : "out_of_range";
}

// Runs one case on a fresh model and checks type, text and state together. The copy is taken
// before the call, and the bitwise comparison then covers step state as well as cells, so a method
// that writes first and validates later is caught.
void ExpectRefused(const FMisuseCase& Case, bool bSparse)
{
	FPatchModel Model = MakeUsedModel(bSparse);
	const FPatchModel Before = Model;
	// Stays as it is when the call returns normally, so the failure message says that nothing was
	// thrown.
	std::string Caught = "nothing";
	std::string Text;
	try
	{
		// Neither caught type derives from the other, so the order of the handlers does not
		// matter. An exception of another type leaves this function and fails the test in the
		// framework.
		Case.Call(Model);
	}
	catch (const std::out_of_range& Error)
	{
		Caught = "out_of_range";
		Text = Error.what();
	}
	catch (const std::invalid_argument& Error)
	{
		Caught = "invalid_argument";
		Text = Error.what();
	}
	EXPECT_EQ(Caught, ErrorName(Case.Error)) << Case.Name;
	EXPECT_EQ(Text, Case.Text) << Case.Name;
	EXPECT_EQ(PatchModelComparison::FirstDifference(Before, Model), "") << Case.Name;
}

// The texts are compared in full, so changing a message in the model means changing it here as
// well.
const char* const Nonfinite = "nonfinite input";
const char* const Outside = "cell outside patch";
const char* const NotNeighbors = "face requires orthogonal neighbors";
const char* const BadFace = "invalid face structure";
const char* const BadBoundary = "invalid or repeated boundary";
const char* const BadTimestep = "bad timestep";

// Many rows break two rules at once to fix the order of the checks. Nonfinite input is reported
// before a bad position, and SetCell reports a negative volume before an outside cell. SetFace
// checks the crests and fraction before the cells, so a low crest above the high one wins even for
// cells that are not neighbours. AddBoundary differs: it checks for nonfinite values, then the
// position, then conductance and repetition. Index 12 is the first past the end of the 4 x 3 grid.
// Reordering the checks in the model changes which error a caller sees and breaks these rows.
const FMisuseCase MisuseCases[] = {
	{"CellIndex left of grid", [](FPatchModel& M) { M.CellIndex(-1, 0); }, EError::OutOfRange, Outside},
	{"CellIndex right of grid", [](FPatchModel& M) { M.CellIndex(4, 0); }, EError::OutOfRange, Outside},
	{"CellRef above grid", [](FPatchModel& M) { M.CellRef(0, -1); }, EError::OutOfRange, Outside},
	{"Depth below grid", [](FPatchModel& M) { M.Depth(0, 3); }, EError::OutOfRange, Outside},
	{"SurfaceLevel outside", [](FPatchModel& M) { M.SurfaceLevel(4, 3); }, EError::OutOfRange, Outside},

	{"SetCell NaN bed before negative volume", [](FPatchModel& M) { M.SetCell(0, 0, NaN, -1.0); }, EError::InvalidArgument, Nonfinite},
	{"SetCell infinite volume", [](FPatchModel& M) { M.SetCell(0, 0, 0.0, Inf); }, EError::InvalidArgument, Nonfinite},
	{"SetCell NaN volume outside", [](FPatchModel& M) { M.SetCell(9, 9, 0.0, NaN); }, EError::InvalidArgument, Nonfinite},
	{"SetCell negative volume before outside", [](FPatchModel& M) { M.SetCell(9, 0, 0.0, -1e-300); }, EError::InvalidArgument, "negative volume"},
	{"SetCell outside", [](FPatchModel& M) { M.SetCell(0, 3, 0.0, 0.5); }, EError::OutOfRange, Outside},

	{"SetBed NaN before outside", [](FPatchModel& M) { M.SetBed(-1, 0, NaN); }, EError::InvalidArgument, Nonfinite},
	{"SetBed outside", [](FPatchModel& M) { M.SetBed(-1, 0, 1.0); }, EError::OutOfRange, Outside},
	{"LowerBed infinite before outside", [](FPatchModel& M) { M.LowerBed(4, 0, -Inf); }, EError::InvalidArgument, Nonfinite},
	{"LowerBed outside", [](FPatchModel& M) { M.LowerBed(4, 0, -1.0); }, EError::OutOfRange, Outside},

	{"TakeVolume NaN before bad index", [](FPatchModel& M) { M.TakeVolume(-1, NaN); }, EError::InvalidArgument, Nonfinite},
	{"TakeVolume negative index", [](FPatchModel& M) { M.TakeVolume(-1, 0.1); }, EError::OutOfRange, Outside},
	{"TakeVolume index past the end", [](FPatchModel& M) { M.TakeVolume(12, 0.1); }, EError::OutOfRange, Outside},

	{"FaceKey first cell outside", [](FPatchModel& M) { M.FaceKey(-1, 0, 0, 0); }, EError::OutOfRange, Outside},
	{"FaceKey second cell outside", [](FPatchModel& M) { M.FaceKey(3, 0, 4, 0); }, EError::OutOfRange, Outside},
	{"FaceKey diagonal", [](FPatchModel& M) { M.FaceKey(0, 0, 1, 1); }, EError::InvalidArgument, NotNeighbors},
	{"FaceKey same cell", [](FPatchModel& M) { M.FaceKey(1, 1, 1, 1); }, EError::InvalidArgument, NotNeighbors},
	{"FaceKey two apart", [](FPatchModel& M) { M.FaceKey(0, 0, 2, 0); }, EError::InvalidArgument, NotNeighbors},

	{"SetFace NaN crest high", [](FPatchModel& M) { M.SetFace(0, 0, 1, 0, {NaN, 0.0, 0.0}); }, EError::InvalidArgument, Nonfinite},
	{"SetFace infinite crest low", [](FPatchModel& M) { M.SetFace(0, 0, 1, 0, {1.0, -Inf, 0.0}); }, EError::InvalidArgument, Nonfinite},
	{"SetFace NaN fraction", [](FPatchModel& M) { M.SetFace(0, 0, 1, 0, {1.0, 1.0, NaN}); }, EError::InvalidArgument, Nonfinite},
	{"SetFace low above high before cells", [](FPatchModel& M) { M.SetFace(0, 0, 3, 2, {1.0, 2.0, 0.0}); }, EError::InvalidArgument, BadFace},
	{"SetFace negative fraction", [](FPatchModel& M) { M.SetFace(0, 0, 1, 0, {1.0, 1.0, -0.01}); }, EError::InvalidArgument, BadFace},
	{"SetFace fraction above 1", [](FPatchModel& M) { M.SetFace(0, 0, 1, 0, {1.0, 1.0, 1.01}); }, EError::InvalidArgument, BadFace},
	{"SetFace diagonal", [](FPatchModel& M) { M.SetFace(0, 0, 1, 1, {1.0, 1.0, 0.0}); }, EError::InvalidArgument, NotNeighbors},
	{"SetFace outside", [](FPatchModel& M) { M.SetFace(3, 2, 4, 2, {1.0, 1.0, 0.0}); }, EError::OutOfRange, Outside},
	{"ClearFace outside", [](FPatchModel& M) { M.ClearFace(0, -1, 0, 0); }, EError::OutOfRange, Outside},
	{"ClearFace diagonal", [](FPatchModel& M) { M.ClearFace(0, 0, 1, 1); }, EError::InvalidArgument, NotNeighbors},

	{"AddBoundary NaN outer level", [](FPatchModel& M) { M.AddBoundary(0, 0, NaN, 0.0, 0.5); }, EError::InvalidArgument, Nonfinite},
	{"AddBoundary infinite sill", [](FPatchModel& M) { M.AddBoundary(0, 0, 0.0, Inf, 0.5); }, EError::InvalidArgument, Nonfinite},
	{"AddBoundary NaN conductance before outside", [](FPatchModel& M) { M.AddBoundary(9, 9, 0.0, 0.0, NaN); }, EError::InvalidArgument, Nonfinite},
	{"AddBoundary outside before bad conductance", [](FPatchModel& M) { M.AddBoundary(9, 9, 0.0, 0.0, 0.0); }, EError::OutOfRange, Outside},
	{"AddBoundary zero conductance", [](FPatchModel& M) { M.AddBoundary(0, 0, 0.0, 0.0, 0.0); }, EError::InvalidArgument, BadBoundary},
	{"AddBoundary negative conductance", [](FPatchModel& M) { M.AddBoundary(0, 0, 0.0, 0.0, -0.5); }, EError::InvalidArgument, BadBoundary},
	{"AddBoundary conductance above 1", [](FPatchModel& M) { M.AddBoundary(0, 0, 0.0, 0.0, 1.0000001); }, EError::InvalidArgument, BadBoundary},
	{"AddBoundary repeated cell", [](FPatchModel& M) { M.AddBoundary(3, 2, 1.0, 0.0, 1.0); }, EError::InvalidArgument, BadBoundary},

	{"Step NaN", [](FPatchModel& M) { M.Step(NaN); }, EError::InvalidArgument, Nonfinite},
	{"Step infinite", [](FPatchModel& M) { M.Step(Inf); }, EError::InvalidArgument, Nonfinite},
	{"Step zero", [](FPatchModel& M) { M.Step(0.0); }, EError::InvalidArgument, BadTimestep},
	{"Step negative", [](FPatchModel& M) { M.Step(-0.1); }, EError::InvalidArgument, BadTimestep},
	{"Step just above the limit", [](FPatchModel& M) { M.Step(0.1900001); }, EError::InvalidArgument, BadTimestep},
};

// The checks in the helper do not stop the loop, so one run reports all the rows that fail.
TEST(PatchModelMisuse, EveryRefusalHasItsTextAndChangesNothingInADenseModel)
{
	for (const FMisuseCase& Case : MisuseCases)
	{
		ExpectRefused(Case, false);
	}
}

// The same table runs again because a sparse model carries Active, Touched and TouchedFlags, which
// a refused call must also leave alone.
TEST(PatchModelMisuse, EveryRefusalHasItsTextAndChangesNothingInASparseModel)
{
	for (const FMisuseCase& Case : MisuseCases)
	{
		ExpectRefused(Case, true);
	}
}

// Width and height must lie in 1 to 4096 and the cell size must be positive and finite. The rows
// at 0 and 4097 sit just outside the range on both axes, and the other dimensions in each row are
// valid, so one bad value is enough for refusal.
TEST(PatchModelMisuse, BadDimensionsAreRefused)
{
	struct FDimensions
	{
		int Width;
		int Height;
		double CellSize;
	};
	const FDimensions Refused[] = {
		{0, 1, 1.0}, {4097, 1, 1.0}, {1, 0, 1.0}, {1, 4097, 1.0}, {-1, 1, 1.0},
		{1, 1, 0.0}, {1, 1, -0.75}, {1, 1, Inf}, {1, 1, NaN},
	};
	for (const FDimensions& Case : Refused)
	{
		// The mode must not affect validation, so each row is tried both ways.
		for (const bool bSparse : {false, true})
		{
			try
			{
				// The constructor throws before the next line when it refuses. Reaching that line
				// records a failure without throwing, so the remaining rows are still tried.
				FPatchModel Model(Case.Width, Case.Height, Case.CellSize, bSparse);
				ADD_FAILURE() << Case.Width << " x " << Case.Height << " of " << Case.CellSize << " accepted";
			}
			catch (const std::invalid_argument& Error)
			{
				EXPECT_STREQ(Error.what(), "bad patch dimensions");
			}
		}
	}
}
} // namespace
