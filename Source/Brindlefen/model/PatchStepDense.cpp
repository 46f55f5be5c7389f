// The dense step visits every face once, row by row. Clearing Pending, the face
// pass and the apply are done in one sweep over the rows: a row's Pending is
// complete once its own faces are done (the faces above it came a row earlier),
// and its volumes are not read again, so it can be applied at once. This keeps
// every addition in the written order and reads the grid once instead of three
// times.

#include "PatchStepFlow.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace PatchStepFlow
{
namespace
{
/** A boundary's exchange, worked out from the volumes of the start of the step. */
struct FBoundaryStart
{
	double Q = 0.0;
	double StartVolume = 0.0;
};

std::vector<FBoundaryStart> BoundaryStarts(const FPatchModel& Model, const FStepContext& Context)
{
	std::vector<FBoundaryStart> Starts;
	Starts.reserve(Model.Boundaries.size());
	for (const FPatchBoundary& Boundary : Model.Boundaries)
	{
		Starts.push_back({BoundaryFlux(Model, Boundary, Context), Model.Cells[static_cast<std::size_t>(Boundary.Cell)].Volume});
	}
	return Starts;
}

template <bool bWithFaces>
PATCH_STEP_INLINE void DenseFace(FPatchModel& Model, std::int32_t P, std::int32_t N, const FStepContext& Context)
{
	// Two cells without water cannot exchange any: their levels are their beds,
	// neither above the crest.
	if (Model.Cells[static_cast<std::size_t>(P)].Volume == 0.0 && Model.Cells[static_cast<std::size_t>(N)].Volume == 0.0)
	{
		return;
	}
	const double Q = FaceFlux<bWithFaces>(Model, P, N, Context);
	if (Moves(Q))
	{
		RecordFaceFlux(Model, P, N, Q);
	}
}

template <bool bWithFaces>
void DenseRowFaces(FPatchModel& Model, std::int32_t Y, const FStepContext& Context)
{
	const std::int32_t Width = Model.Width;
	const std::int32_t Row = Y * Width;
	const bool bHasRowBelow = Y + 1 < Model.Height;
	for (std::int32_t X = 0; X < Width; ++X)
	{
		const std::int32_t I = Row + X;
		if (X + 1 < Width)
		{
			DenseFace<bWithFaces>(Model, I, I + 1, Context);
		}
		if (bHasRowBelow)
		{
			DenseFace<bWithFaces>(Model, I, I + Width, Context);
		}
	}
}

void ClearPendingRow(FPatchModel& Model, std::int32_t Y)
{
	const auto Begin = Model.Pending.begin() + static_cast<std::ptrdiff_t>(Y) * Model.Width;
	std::fill(Begin, Begin + Model.Width, 0.0);
}

void ApplyRow(FPatchModel& Model, std::int32_t Y)
{
	const std::size_t Begin = static_cast<std::size_t>(Y) * static_cast<std::size_t>(Model.Width);
	const std::size_t End = Begin + static_cast<std::size_t>(Model.Width);
	FPatchCell* const Cells = Model.Cells.data();
	const double* const Pending = Model.Pending.data();
	for (std::size_t I = Begin; I < End; ++I)
	{
		Cells[I].Volume += Pending[I];
	}
}

template <bool bWithFaces>
void DenseSweep(FPatchModel& Model, const FStepContext& Context)
{
	ClearPendingRow(Model, 0);
	for (std::int32_t Y = 0; Y < Model.Height; ++Y)
	{
		if (Y + 1 < Model.Height)
		{
			ClearPendingRow(Model, Y + 1);
		}
		DenseRowFaces<bWithFaces>(Model, Y, Context);
		ApplyRow(Model, Y);
	}
}

/** Adds the boundary exchanges after the faces, as if they had been applied together. */
void DenseBoundaryPass(FPatchModel& Model, const std::vector<FBoundaryStart>& Starts)
{
	for (std::size_t Slot = 0; Slot < Starts.size(); ++Slot)
	{
		const std::int32_t Cell = Model.Boundaries[Slot].Cell;
		const std::size_t Index = static_cast<std::size_t>(Cell);
		Model.Pending[Index] += Starts[Slot].Q;
		Model.Cells[Index].Volume = Starts[Slot].StartVolume + Model.Pending[Index];
		RecordBoundaryTransfer(Model, Cell, Starts[Slot].Q);
	}
}
} // namespace

void StepDense(FPatchModel& Model, double Dt)
{
	const FStepContext Plain(Model, Dt, nullptr);
	// Boundaries see the start of the step, before the sweep applies any row.
	const std::vector<FBoundaryStart> Starts = BoundaryStarts(Model, Plain);
	Model.Touched.clear();
	Model.Transfers.clear();
	if (Model.Faces.empty())
	{
		DenseSweep<false>(Model, Plain);
	}
	else
	{
		const FFaceFilter Filter(Model.Faces);
		DenseSweep<true>(Model, FStepContext(Model, Dt, &Filter));
	}
	DenseBoundaryPass(Model, Starts);
}
} // namespace PatchStepFlow
