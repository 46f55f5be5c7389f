#pragma once

#include "PatchRecords.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

/**
 * The water of one rectangular grid of square cells. Water moves between
 * orthogonal neighbours over crests set by the beds or by face overrides and
 * exchanges with the outside through boundary cells. A sparse model visits only
 * the wet cells and those that water reaches in a step.
 *
 * Every operation checks its arguments first and changes nothing when it throws
 * std::invalid_argument or std::out_of_range.
 */
struct FPatchModel
{
	FPatchModel(std::int32_t InWidth, std::int32_t InHeight, double CellSize, bool bInSparse);

	std::int32_t CellIndex(std::int32_t X, std::int32_t Y) const;
	FPatchCell& CellRef(std::int32_t X, std::int32_t Y);
	const FPatchCell& CellRef(std::int32_t X, std::int32_t Y) const;
	/** Metres of water. */
	double Depth(std::int32_t X, std::int32_t Y) const;
	/** Water level, metres. */
	double SurfaceLevel(std::int32_t X, std::int32_t Y) const;

	void SetCell(std::int32_t X, std::int32_t Y, double Bed, double Volume);
	/** Sets the bed and keeps the volume. */
	void SetBed(std::int32_t X, std::int32_t Y, double Bed);
	/** Lowers the bed to Bed when that is lower; keeps the volume. */
	void LowerBed(std::int32_t X, std::int32_t Y, double Bed);
	/** Removes up to Amount from the cell's volume and returns what was removed. */
	double TakeVolume(std::int32_t Cell, double Amount);

	std::uint64_t FaceKey(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1) const;
	void SetFace(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1, const FPatchFace& Face);
	/** True when a face was stored and is now removed. */
	bool ClearFace(std::int32_t X0, std::int32_t Y0, std::int32_t X1, std::int32_t Y1);

	void AddBoundary(std::int32_t X, std::int32_t Y, double OuterLevel, double Sill, double Conductance);

	/** Advances the water by Dt seconds (above 0, at most 0.19). */
	void Step(double Dt);

	std::int32_t Width = 0;
	std::int32_t Height = 0;
	double CellArea = 0.0;
	std::vector<FPatchCell> Cells;
	/** Volume changes gathered during a step; all 0 between steps in sparse mode. */
	std::vector<double> Pending;
	std::vector<FPatchBoundary> Boundaries;
	std::unordered_map<std::uint64_t, FPatchFace> Faces;
	/** The last step's exchanges: faces in pass order, then boundaries in order. */
	std::vector<FPatchTransfer> Transfers;
	bool bSparse = false;
	/** Sparse mode: the wet cells, in the last step's first-touch order, newly wet cells appended. */
	std::vector<std::int32_t> Active;
	/** Sparse mode: the cells touched by the current step, in order of first touch. */
	std::vector<std::int32_t> Touched;
	/** Sparse mode: one flag per cell, set while the cell is in Touched. */
	std::vector<std::uint8_t> TouchedFlags;

private:
	void CheckCell(std::int32_t X, std::int32_t Y) const;
};

/** Destroys and frees a model; nothing for null. The deleter of the world actors' model pointers. */
void DeletePatchModel(FPatchModel* Model);

struct FPatchModelDeleter
{
	void operator()(FPatchModel* Model) const { DeletePatchModel(Model); }
};
