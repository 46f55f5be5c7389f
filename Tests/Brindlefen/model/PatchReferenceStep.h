/*
 * Advances a model by one step using only its public fields, as a yardstick for the model's own
 * step. Faces and then boundaries read the volumes from the start of the step and collect changes
 * in Pending, which is added to the cells at the end. Dense mode scans the whole grid, while
 * sparse mode walks Active and records reached cells in Touched, from which the next Active list
 * is built. The order of visits fixes the order of Transfers and the rounding of the sums, so it
 * is part of the result.
 */
#pragma once

#include "PatchModel.h"

#include <algorithm>
#include <cstdint>

// The step written down plainly, one face and one boundary at a time, in the
// order the model defines. The model's own step is fused and specialised for
// speed; it must give the same bits as this one.
namespace PatchReferenceStep
{
inline void Touch(FPatchModel& M, std::int32_t C)
{
	// The mode is tested first because a dense model has no flags to index. The flag keeps a cell
	// from entering Touched twice, so Apply adds its change once.
	if (M.bSparse && M.TouchedFlags[C] == 0)
	{
		M.TouchedFlags[C] = 1;
		M.Touched.push_back(C);
	}
}

inline bool Wet(const FPatchModel& M, std::int32_t C)
{
	return M.Cells[C].Volume > 1e-8;
}

inline void FaceFlux(FPatchModel& M, std::int32_t P, std::int32_t N, double Dt)
{
	const double Crest = std::max(M.Cells[P].Bed, M.Cells[N].Bed);
	const double Inverse = 1.0 / M.CellArea;
	const double Lp = M.Cells[P].Volume * Inverse + M.Cells[P].Bed;
	const double Ln = M.Cells[N].Volume * Inverse + M.Cells[N].Bed;
	// With beds 0 and 0.5 and levels 1 and 0.5 the crest is 0.5, so F is 0.5 - 0 = 0.5.
	double F = std::max(Lp - Crest, 0.0) - std::max(Ln - Crest, 0.0);
	if (!M.Faces.empty())
	{
		const auto Found = M.Faces.find(PatchFaceKey(P, N));
		if (Found != M.Faces.end())
		{
			const double C1 = std::max(Found->second.CrestHigh, Crest);
			const double C2 = std::max(Found->second.CrestLow, Crest);
			const double W = Found->second.LowFraction;
			F = (1 - W) * (std::max(Lp - C1, 0.0) - std::max(Ln - C1, 0.0)) + W * (std::max(Lp - C2, 0.0) - std::max(Ln - C2, 0.0));
		}
	}
	const double Q = (M.CellArea * Dt) * F;
	// The second test is true just for NaN. Returning here leaves the cells untouched and records
	// no transfer.
	if (Q == 0 || Q != Q)
	{
		return;
	}
	Touch(M, P);
	Touch(M, N);
	M.Pending[P] -= Q;
	M.Pending[N] += Q;
	M.Transfers.push_back(Q > 0 ? FPatchTransfer{P, N, Q} : FPatchTransfer{N, P, -Q});
}

inline void DenseFaces(FPatchModel& M, double Dt)
{
	for (std::int32_t Y = 0; Y < M.Height; ++Y)
	{
		for (std::int32_t X = 0; X < M.Width; ++X)
		{
			const std::int32_t I = X + Y * M.Width;
			if (X + 1 < M.Width)
			{
				FaceFlux(M, I, I + 1, Dt);
			}
			if (Y + 1 < M.Height)
			{
				FaceFlux(M, I, I + M.Width, Dt);
			}
		}
	}
}

inline void SparseFaces(FPatchModel& M, double Dt)
{
	for (const std::int32_t P : M.Active)
	{
		// Done even without any flow, because Apply rebuilds Active from Touched; a still, wet
		// cell would otherwise drop out.
		Touch(M, P);
		if (!Wet(M, P))
		{
			continue;
		}
		const std::int32_t X = P % M.Width;
		const std::int32_t Y = P / M.Width;
		const std::int32_t Neighbours[4] = {
			X > 0 ? P - 1 : -1, X + 1 < M.Width ? P + 1 : -1, Y > 0 ? P - M.Width : -1, Y + 1 < M.Height ? P + M.Width : -1};
		for (const std::int32_t N : Neighbours)
		{
			// A face between two wet cells is left to the lower index, and a face to a dry cell is
			// taken from the wet side.
			if (N >= 0 && (N > P || !Wet(M, N)))
			{
				FaceFlux(M, P, N, Dt);
			}
		}
	}
}

inline void BoundaryPass(FPatchModel& M, double Dt)
{
	for (const FPatchBoundary& B : M.Boundaries)
	{
		const std::int32_t C = B.Cell;
		const double T = std::max(M.Cells[C].Bed, B.Sill);
		const double L = M.Cells[C].Volume / M.CellArea + M.Cells[C].Bed;
		const double Q = (std::max(B.OuterLevel - T, 0.0) - std::max(L - T, 0.0)) * ((M.CellArea * Dt) * B.Conductance);
		if (Q != 0)
		{
			Touch(M, C);
		}
		M.Pending[C] += Q;
		if (Q > 0)
		{
			M.Transfers.push_back({-1, C, Q});
		}
		if (Q < 0)
		{
			M.Transfers.push_back({C, -1, -Q});
		}
	}
}

inline void Apply(FPatchModel& M)
{
	if (!M.bSparse)
	{
		for (std::size_t I = 0; I < M.Cells.size(); ++I)
		{
			M.Cells[I].Volume += M.Pending[I];
		}
		return;
	}
	M.Active.clear();
	for (const std::int32_t C : M.Touched)
	{
		M.Cells[C].Volume += M.Pending[C];
		M.Pending[C] = 0;
		M.TouchedFlags[C] = 0;
		if (Wet(M, C))
		{
			M.Active.push_back(C);
		}
	}
}

inline void Step(FPatchModel& M, double Dt)
{
	if (!M.bSparse)
	{
		// Dense changes are cleared here rather than in Apply, so they stay readable after the
		// step.
		std::fill(M.Pending.begin(), M.Pending.end(), 0.0);
	}
	M.Touched.clear();
	M.Transfers.clear();
	if (M.bSparse)
	{
		SparseFaces(M, Dt);
	}
	else
	{
		DenseFaces(M, Dt);
	}
	BoundaryPass(M, Dt);
	Apply(M);
}
} // namespace PatchReferenceStep
