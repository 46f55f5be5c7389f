#pragma once

#include <algorithm>
#include <cstdint>

/** One model cell: bed elevation (m) and water volume (m^3, never negative). */
struct FPatchCell
{
	double Bed = 0.0;
	double Volume = 0.0;
};

/**
 * An override of the face between two orthogonal neighbours. LowFraction of the
 * face width lies at CrestLow, the rest at CrestHigh (m). A closed wall is
 * {top, top, 0}, an open gate {top, -100, 1}.
 */
struct FPatchFace
{
	double CrestHigh = 0.0;
	double CrestLow = 0.0;
	double LowFraction = 0.0;
};

/** An exchange of one cell with the water level outside the grid. */
struct FPatchBoundary
{
	std::int32_t Cell = 0;
	double OuterLevel = 0.0;
	double Sill = 0.0;
	double Conductance = 0.0;
};

/** One volume exchange of the last step; -1 stands for outside the grid. */
struct FPatchTransfer
{
	std::int32_t From = -1;
	std::int32_t To = -1;
	double Volume = 0.0;
};

/** A cell holding more than this many cubic metres is wet. */
inline constexpr double PatchWetVolume = 1e-8;

/** The key of the face between two neighbouring cell indices, the same from either side. */
constexpr std::uint64_t PatchFaceKey(std::int32_t CellA, std::int32_t CellB)
{
	const std::uint32_t Low = static_cast<std::uint32_t>(std::min(CellA, CellB));
	const std::uint32_t High = static_cast<std::uint32_t>(std::max(CellA, CellB));
	return (static_cast<std::uint64_t>(Low) << 32) | High;
}
