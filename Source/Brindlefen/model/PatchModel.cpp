/*
 * Builds a water grid and carries out the edits made to it between steps: beds, volumes, face
 * overrides and boundaries. Coordinates pass through one range check and become row-major indices
 * into Cells, the same numbers that face keys, boundaries and the Active list hold. Each edit
 * finishes its checks before its first write, so a throw leaves the model as it was. Depths and
 * levels are derived from volume and cell area when asked for, not stored.
 */
#include "PatchModel.h"

#include "PatchModelErrors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

using namespace PatchModelErrors;

namespace
{
constexpr std::int32_t MaxPatchSide = 4096;

bool IsValidSide(std::int32_t Side)
{
	return Side > 0 && Side <= MaxPatchSide;
}

std::int32_t CheckedCellCount(std::int32_t Width, std::int32_t Height, double CellSize)
{
	if (!IsValidSide(Width) || !IsValidSide(Height) || !std::isfinite(CellSize) || !(CellSize > 0.0))
	{
		throw std::invalid_argument(BadDimensions);
	}
	// Both sides are at most 4096 here, so the product is at most 16777216 and fits in 32 bits.
	return Width * Height;
}
} // namespace

FPatchModel::FPatchModel(std::int32_t InWidth, std::int32_t InHeight, double CellSize, bool bInSparse)
	: Width(InWidth)
	, Height(InHeight)
	, CellArea(CellSize * CellSize)
	, Cells(static_cast<std::size_t>(CheckedCellCount(InWidth, InHeight, CellSize)))
	, Pending(Cells.size(), 0.0)
	, bSparse(bInSparse)
{
	if (bSparse)
	{
		TouchedFlags.assign(Cells.size(), 0);
	}
}

void FPatchModel::CheckCell(std::int32_t X, std::int32_t Y) const
{
	if (X < 0 || X >= Width || Y < 0 || Y >= Height)
	{
		throw std::out_of_range(CellOutside);
	}
}

std::int32_t FPatchModel::CellIndex(std::int32_t X, std::int32_t Y) const
{
	CheckCell(X, Y);
	return X + Y * Width;
}

FPatchCell& FPatchModel::CellRef(std::int32_t X, std::int32_t Y)
{
	return Cells[static_cast<std::size_t>(CellIndex(X, Y))];
}

const FPatchCell& FPatchModel::CellRef(std::int32_t X, std::int32_t Y) const
{
	return Cells[static_cast<std::size_t>(CellIndex(X, Y))];
}

double FPatchModel::Depth(std::int32_t X, std::int32_t Y) const
{
	return CellRef(X, Y).Volume / CellArea;
}

double FPatchModel::SurfaceLevel(std::int32_t X, std::int32_t Y) const
{
	const FPatchCell& Cell = CellRef(X, Y);
	return Cell.Volume / CellArea + Cell.Bed;
}

void FPatchModel::SetCell(std::int32_t X, std::int32_t Y, double Bed, double Volume)
{
	RequireFinite(Bed);
	RequireFinite(Volume);
	if (Volume < 0.0)
	{
		throw std::invalid_argument(NegativeVolume);
	}
	const std::int32_t Index = CellIndex(X, Y);
	FPatchCell& Cell = Cells[static_cast<std::size_t>(Index)];
	// Must run before Volume is overwritten, since it compares old with new: going from 0 to 1
	// lists the cell, going from 1 to 2 does not.
	if (bSparse && Volume > PatchWetVolume && !(Cell.Volume > PatchWetVolume))
	{
		Active.push_back(Index);
	}
	Cell.Bed = Bed;
	Cell.Volume = Volume;
}

void FPatchModel::SetBed(std::int32_t X, std::int32_t Y, double Bed)
{
	RequireFinite(Bed);
	CellRef(X, Y).Bed = Bed;
}

void FPatchModel::LowerBed(std::int32_t X, std::int32_t Y, double Bed)
{
	RequireFinite(Bed);
	FPatchCell& Cell = CellRef(X, Y);
	Cell.Bed = std::min(Cell.Bed, Bed);
}

double FPatchModel::TakeVolume(std::int32_t Cell, double Amount)
{
	RequireFinite(Amount);
	if (Cell < 0 || static_cast<std::size_t>(Cell) >= Cells.size())
	{
		throw std::out_of_range(CellOutside);
	}
	FPatchCell& Target = Cells[static_cast<std::size_t>(Cell)];
	// The inner max keeps the upper bound from falling below 0, as std::clamp requires. With 2 in
	// the cell, asking for 5 takes 2 and asking for -1 takes 0.
	const double Taken = std::clamp(Amount, 0.0, std::max(Target.Volume, 0.0));
	Target.Volume -= Taken;
	return Taken;
}

std::uint64_t FPatchModel::FaceKey(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1) const
{
	const std::int32_t Cell0 = CellIndex(X0, Y0);
	const std::int32_t Cell1 = CellIndex(X1, Y1);
	// Compares coordinates because indices can be adjacent across a row end: at Width 4, (3,0) and
	// (0,1) are cells 3 and 4, but their distance is 3 + 1 = 4.
	if (std::abs(X0 - X1) + std::abs(Y0 - Y1) != 1)
	{
		throw std::invalid_argument(NotNeighbors);
	}
	return PatchFaceKey(Cell0, Cell1);
}

void FPatchModel::SetFace(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1, const FPatchFace& Face)
{
	RequireFinite(Face.CrestHigh);
	RequireFinite(Face.CrestLow);
	RequireFinite(Face.LowFraction);
	// A NaN would pass all three comparisons, so the finite checks have to come first.
	if (Face.CrestLow > Face.CrestHigh || Face.LowFraction < 0.0 || Face.LowFraction > 1.0)
	{
		throw std::invalid_argument(BadFace);
	}
	Faces.insert_or_assign(FaceKey(X0, Y0, X1, Y1), Face);
}

bool FPatchModel::ClearFace(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1)
{
	return Faces.erase(FaceKey(X0, Y0, X1, Y1)) != 0;
}

void FPatchModel::AddBoundary(std::int32_t X, std::int32_t Y, double OuterLevel, double Sill, double Conductance)
{
	RequireFinite(OuterLevel);
	RequireFinite(Sill);
	RequireFinite(Conductance);
	const std::int32_t Index = CellIndex(X, Y);
	const bool bRepeated = std::any_of(Boundaries.begin(), Boundaries.end(),
		[Index](const FPatchBoundary& Boundary) { return Boundary.Cell == Index; });
	// A cell takes one boundary at most.
	if (!(Conductance > 0.0) || Conductance > 1.0 || bRepeated)
	{
		throw std::invalid_argument(BadBoundary);
	}
	Boundaries.push_back({Index, OuterLevel, Sill, Conductance});
}

void DeletePatchModel(FPatchModel* Model)
{
	if (Model == nullptr)
	{
		return;
	}
	delete Model;
}
