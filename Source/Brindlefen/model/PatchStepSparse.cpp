// The sparse step: only the cells in Active and those that water reaches are
// visited, and only the touched cells are applied, so a step costs time in
// proportion to the wet part of the grid.

#include "PatchStepFlow.h"

#include <cstdint>
#include <vector>

namespace PatchStepFlow
{
namespace
{
// TouchedFlags bits. Visited marks a cell already taken from Active this step, so
// a cell listed twice (made dry and wet again between steps) exchanges only once.
constexpr std::uint8_t TouchedBit = 1;
constexpr std::uint8_t VisitedBit = 2;

PATCH_STEP_INLINE void Touch(FPatchModel& Model, std::int32_t Cell)
{
	std::uint8_t& Flag = Model.TouchedFlags[static_cast<std::size_t>(Cell)];
	if (Flag == 0)
	{
		Flag = TouchedBit;
		Model.Touched.push_back(Cell);
	}
}

/** True when the active cell P is taken for its faces this step. */
PATCH_STEP_INLINE bool TouchActive(FPatchModel& Model, std::int32_t P)
{
	std::uint8_t& Flag = Model.TouchedFlags[static_cast<std::size_t>(P)];
	if ((Flag & VisitedBit) != 0)
	{
		return false;
	}
	if (Flag == 0)
	{
		Model.Touched.push_back(P);
	}
	Flag = TouchedBit | VisitedBit;
	return IsWet(Model.Cells[static_cast<std::size_t>(P)].Volume);
}

template <bool bWithFaces>
PATCH_STEP_INLINE void SparseFace(FPatchModel& Model, std::int32_t P, std::int32_t N, const FStepContext& Context)
{
	const double Q = FaceFlux<bWithFaces>(Model, P, N, Context);
	if (!Moves(Q))
	{
		return;
	}
	// P was touched when it was taken from Active.
	Touch(Model, N);
	RecordFaceFlux(Model, P, N, Q);
}

/** A face to a wet neighbour below P in index order is taken from that neighbour. */
PATCH_STEP_INLINE bool IsDryCell(const FPatchModel& Model, std::int32_t Cell)
{
	return !IsWet(Model.Cells[static_cast<std::size_t>(Cell)].Volume);
}

template <bool bWithFaces>
void SparseFacePass(FPatchModel& Model, const FStepContext& Context)
{
	const std::int32_t Width = Model.Width;
	const std::uint32_t UnsignedWidth = static_cast<std::uint32_t>(Width);
	const std::size_t ActiveCount = Model.Active.size();
	for (std::size_t Slot = 0; Slot < ActiveCount; ++Slot)
	{
		const std::int32_t P = Model.Active[Slot];
		if (!TouchActive(Model, P))
		{
			continue;
		}
		const std::int32_t Y = static_cast<std::int32_t>(static_cast<std::uint32_t>(P) / UnsignedWidth);
		const std::int32_t X = P - Y * Width;
		if (X > 0 && IsDryCell(Model, P - 1))
		{
			SparseFace<bWithFaces>(Model, P, P - 1, Context);
		}
		if (X + 1 < Width)
		{
			SparseFace<bWithFaces>(Model, P, P + 1, Context);
		}
		if (Y > 0 && IsDryCell(Model, P - Width))
		{
			SparseFace<bWithFaces>(Model, P, P - Width, Context);
		}
		if (Y + 1 < Model.Height)
		{
			SparseFace<bWithFaces>(Model, P, P + Width, Context);
		}
	}
}

void SparseBoundaryPass(FPatchModel& Model, const FStepContext& Context)
{
	for (const FPatchBoundary& Boundary : Model.Boundaries)
	{
		const double Q = BoundaryFlux(Model, Boundary, Context);
		if (Q != 0.0)
		{
			Touch(Model, Boundary.Cell);
		}
		Model.Pending[static_cast<std::size_t>(Boundary.Cell)] += Q;
		RecordBoundaryTransfer(Model, Boundary.Cell, Q);
	}
}

void SparseApply(FPatchModel& Model)
{
	Model.Active.clear();
	FPatchCell* const Cells = Model.Cells.data();
	double* const Pending = Model.Pending.data();
	std::uint8_t* const Flags = Model.TouchedFlags.data();
	for (const std::int32_t Cell : Model.Touched)
	{
		const std::size_t Index = static_cast<std::size_t>(Cell);
		Cells[Index].Volume += Pending[Index];
		Pending[Index] = 0.0;
		Flags[Index] = 0;
		if (IsWet(Cells[Index].Volume))
		{
			Model.Active.push_back(Cell);
		}
	}
}
} // namespace

void StepSparse(FPatchModel& Model, double Dt)
{
	Model.Touched.clear();
	Model.Transfers.clear();
	if (Model.Faces.empty())
	{
		const FStepContext Context(Model, Dt, nullptr);
		SparseFacePass<false>(Model, Context);
		SparseBoundaryPass(Model, Context);
	}
	else
	{
		const FFaceFilter Filter(Model.Faces);
		const FStepContext Context(Model, Dt, &Filter);
		SparseFacePass<true>(Model, Context);
		SparseBoundaryPass(Model, Context);
	}
	SparseApply(Model);
}
} // namespace PatchStepFlow
