#pragma once

// The exchange rules shared by the dense and the sparse step. The arithmetic is
// kept in the written order (no reassociation, no fused multiply-add) so that
// both modes and every build give the same bits for the same visit order.

#include "PatchModel.h"

#include <array>
#include <cstdint>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The step's small helpers must inline into its loops; the compiler's own limits
// leave some of them as calls.
#if defined(__GNUC__)
#define PATCH_STEP_INLINE [[gnu::always_inline]] inline
#else
#define PATCH_STEP_INLINE inline
#endif

namespace PatchStepFlow
{
/** The larger value; the first on a tie or a NaN, like std::max. */
PATCH_STEP_INLINE double Max(double A, double B)
{
#if defined(__SSE2__)
	// maxsd returns its second operand on a tie or a NaN, which is std::max's
	// rule with the operands swapped; written out, the compiler would branch.
	return _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(B), _mm_set_sd(A)));
#else
	return A < B ? B : A;
#endif
}

PATCH_STEP_INLINE bool IsWet(double Volume)
{
	return Volume > PatchWetVolume;
}

/** A volume that moves: not zero and not NaN. */
PATCH_STEP_INLINE bool Moves(double Q)
{
	return Q > 0.0 || Q < 0.0;
}

/**
 * A bit per hash of each face key, rebuilt every step: most faces have no
 * override, and this answers them without a search of the face table.
 */
class FFaceFilter
{
public:
	explicit FFaceFilter(const std::unordered_map<std::uint64_t, FPatchFace>& Faces)
	{
		Bits.fill(0);
		for (const auto& Entry : Faces)
		{
			const std::uint32_t Slot = SlotOf(Entry.first);
			Bits[Slot >> 6] |= std::uint64_t{1} << (Slot & 63);
		}
	}

	PATCH_STEP_INLINE bool MayHold(std::uint64_t Key) const
	{
		const std::uint32_t Slot = SlotOf(Key);
		return ((Bits[Slot >> 6] >> (Slot & 63)) & 1) != 0;
	}

private:
	static constexpr int SlotBits = 17;

	PATCH_STEP_INLINE static std::uint32_t SlotOf(std::uint64_t Key)
	{
		return static_cast<std::uint32_t>((Key * 0x9E3779B97F4A7C15ull) >> (64 - SlotBits));
	}

	std::array<std::uint64_t, (1u << SlotBits) / 64> Bits;
};

/** What every exchange of one step reads besides the cells. */
struct FStepContext
{
	/** The face exchange reads levels as Volume * (1 / CellArea) + Bed; the reciprocal is the same for every face. */
	double InvArea = 0.0;
	double AreaDt = 0.0;
	/** Set while the model holds faces. */
	const FFaceFilter* Filter = nullptr;

	FStepContext(const FPatchModel& Model, double Dt, const FFaceFilter* InFilter)
		: InvArea(1.0 / Model.CellArea)
		, AreaDt(Model.CellArea * Dt)
		, Filter(InFilter)
	{
	}
};

PATCH_STEP_INLINE double WeirFlow(double LevelP, double LevelN, double Crest)
{
	return Max(LevelP - Crest, 0.0) - Max(LevelN - Crest, 0.0);
}

/** The overridden face: the closed and the open part as two weirs side by side. */
PATCH_STEP_INLINE double FaceOverrideFlow(double LevelP, double LevelN, double Crest, const FPatchFace& Face)
{
	const double CrestHigh = Max(Face.CrestHigh, Crest);
	const double CrestLow = Max(Face.CrestLow, Crest);
	const double W = Face.LowFraction;
	return (1.0 - W) * WeirFlow(LevelP, LevelN, CrestHigh) + W * WeirFlow(LevelP, LevelN, CrestLow);
}

/** Cubic metres from P to N in this step; zero or NaN when nothing moves. */
template <bool bWithFaces>
PATCH_STEP_INLINE double FaceFlux(const FPatchModel& Model, std::int32_t P, std::int32_t N, const FStepContext& Context)
{
	const FPatchCell& CellP = Model.Cells[static_cast<std::size_t>(P)];
	const FPatchCell& CellN = Model.Cells[static_cast<std::size_t>(N)];
	const double Crest = Max(CellP.Bed, CellN.Bed);
	const double LevelP = CellP.Volume * Context.InvArea + CellP.Bed;
	const double LevelN = CellN.Volume * Context.InvArea + CellN.Bed;
	if constexpr (bWithFaces)
	{
		const std::uint64_t Key = PatchFaceKey(P, N);
		if (Context.Filter->MayHold(Key))
		{
			const auto Found = Model.Faces.find(Key);
			if (Found != Model.Faces.end())
			{
				return Context.AreaDt * FaceOverrideFlow(LevelP, LevelN, Crest, Found->second);
			}
		}
	}
	return Context.AreaDt * WeirFlow(LevelP, LevelN, Crest);
}

/** Books a moving volume Q from P to N. */
PATCH_STEP_INLINE void RecordFaceFlux(FPatchModel& Model, std::int32_t P, std::int32_t N, double Q)
{
	Model.Pending[static_cast<std::size_t>(P)] -= Q;
	Model.Pending[static_cast<std::size_t>(N)] += Q;
	if (Q > 0.0)
	{
		Model.Transfers.push_back({P, N, Q});
	}
	else
	{
		Model.Transfers.push_back({N, P, -Q});
	}
}

/** Cubic metres into the boundary's cell from outside; negative when it drains. */
inline double BoundaryFlux(const FPatchModel& Model, const FPatchBoundary& Boundary, const FStepContext& Context)
{
	const FPatchCell& Cell = Model.Cells[static_cast<std::size_t>(Boundary.Cell)];
	const double Threshold = Max(Cell.Bed, Boundary.Sill);
	const double Level = Cell.Volume / Model.CellArea + Cell.Bed;
	const double F = WeirFlow(Boundary.OuterLevel, Level, Threshold);
	return F * (Context.AreaDt * Boundary.Conductance);
}

inline void RecordBoundaryTransfer(FPatchModel& Model, std::int32_t Cell, double Q)
{
	if (Q > 0.0)
	{
		Model.Transfers.push_back({-1, Cell, Q});
	}
	else if (Q < 0.0)
	{
		Model.Transfers.push_back({Cell, -1, -Q});
	}
}

/** The two step modes; Dt is already checked. */
void StepDense(FPatchModel& Model, double Dt);
void StepSparse(FPatchModel& Model, double Dt);
} // namespace PatchStepFlow
