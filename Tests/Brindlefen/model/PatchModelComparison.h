/*
 * Finds the first field in which two models differ and returns a short text about it, or an empty
 * string when nothing differs. Dimensions and mode are compared first, then the arrays through one
 * template that takes the element test as a callable, and the face map through a lookup by key.
 * Doubles are compared by their bits and indices by value. The models are read through const
 * references, so a test can compare them in the middle of a run and go on.
 */
#pragma once

#include "PatchModel.h"

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// Bit-exact comparison of two whole models; names the first field that differs.
namespace PatchModelComparison
{
inline bool SameBits(double A, double B)
{
	// Unlike ==, this tells 0.0 from -0.0 and accepts two NaNs with the same bits.
	return std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

template <typename T, typename Equal>
std::string FirstArrayDifference(const char* Name, const std::vector<T>& A, const std::vector<T>& B, Equal IsEqual)
{
	// Sizes must match before the loop, because it indexes B by the length of A.
	if (A.size() != B.size())
	{
		return std::string(Name) + " sizes " + std::to_string(A.size()) + " and " + std::to_string(B.size());
	}
	for (std::size_t I = 0; I < A.size(); ++I)
	{
		if (!IsEqual(A[I], B[I]))
		{
			return std::string(Name) + " differ at " + std::to_string(I);
		}
	}
	return {};
}

inline bool SameCell(const FPatchCell& A, const FPatchCell& B)
{
	return SameBits(A.Bed, B.Bed) && SameBits(A.Volume, B.Volume);
}

inline bool SameFace(const FPatchFace& A, const FPatchFace& B)
{
	return SameBits(A.CrestHigh, B.CrestHigh) && SameBits(A.CrestLow, B.CrestLow) && SameBits(A.LowFraction, B.LowFraction);
}

inline bool SameBoundary(const FPatchBoundary& A, const FPatchBoundary& B)
{
	return A.Cell == B.Cell && SameBits(A.OuterLevel, B.OuterLevel) && SameBits(A.Sill, B.Sill) && SameBits(A.Conductance, B.Conductance);
}

inline bool SameTransfer(const FPatchTransfer& A, const FPatchTransfer& B)
{
	return A.From == B.From && A.To == B.To && SameBits(A.Volume, B.Volume);
}

inline std::string FirstFaceDifference(const FPatchModel& A, const FPatchModel& B)
{
	if (A.Faces.size() != B.Faces.size())
	{
		return "Faces sizes differ";
	}
	// With equal sizes, finding every key of A in B proves that the key sets are the same, so no
	// pass from B to A is needed.
	for (const auto& [Key, Face] : A.Faces)
	{
		const auto Found = B.Faces.find(Key);
		if (Found == B.Faces.end() || !SameFace(Face, Found->second))
		{
			return "Faces differ at key " + std::to_string(Key);
		}
	}
	return {};
}

/** Empty when every field of the two models holds the same bits. */
inline std::string FirstDifference(const FPatchModel& A, const FPatchModel& B)
{
	if (A.Width != B.Width || A.Height != B.Height || !SameBits(A.CellArea, B.CellArea) || A.bSparse != B.bSparse)
	{
		return "dimensions or mode differ";
	}
	const auto SameDouble = [](double X, double Y) { return SameBits(X, Y); };
	const auto SameIndex = [](auto X, auto Y) { return X == Y; };
	// The list is built in full before the loop starts, so all comparisons run even when the first
	// one fails. Its order decides which difference is reported.
	for (const std::string& Difference : {
			 FirstArrayDifference("Cells", A.Cells, B.Cells, SameCell),
			 FirstArrayDifference("Pending", A.Pending, B.Pending, SameDouble),
			 FirstArrayDifference("Boundaries", A.Boundaries, B.Boundaries, SameBoundary),
			 FirstFaceDifference(A, B),
			 FirstArrayDifference("Transfers", A.Transfers, B.Transfers, SameTransfer),
			 FirstArrayDifference("Active", A.Active, B.Active, SameIndex),
			 FirstArrayDifference("Touched", A.Touched, B.Touched, SameIndex),
			 FirstArrayDifference("TouchedFlags", A.TouchedFlags, B.TouchedFlags, SameIndex)})
	{
		if (!Difference.empty())
		{
			return Difference;
		}
	}
	return {};
}
} // namespace PatchModelComparison
