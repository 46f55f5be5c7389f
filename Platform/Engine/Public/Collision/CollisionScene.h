// The world's registered primitives, indexed for traces.
//
// Primitives sit in the cells of a uniform grid over X and Y that their
// collision bounds cover (very large ones in a separate list), so a trace
// visits only the primitives along its path, nearest cells first, and stops
// once nothing further can be nearer than what it found.
#pragma once

#include "CoreMinimal.h"
#include "Engine/CollisionTypes.h"
#include "Math/Box.h"

#include <limits>
#include <vector>

class UPrimitiveComponent;
struct FCollisionQueryParams;
struct FCollisionResponseParams;
struct FHitResult;

class FCollisionScene
{
public:
	FCollisionScene();

	void AddPrimitive(UPrimitiveComponent* Component);
	void RemovePrimitive(UPrimitiveComponent* Component);
	// Re-reads the primitive's collision bounds after a move or a shape change.
	void UpdatePrimitive(UPrimitiveComponent* Component);
	int32 Num() const { return NumPrimitives; }

	// The nearest blocking hit; with OutHit null, whether there is any.
	bool LineTrace(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams, FHitResult* OutHit) const;

	// Whether a primitive can block a trace on this channel with these parameters.
	static bool BlocksTrace(const UPrimitiveComponent* Component, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams);

private:
	struct FEntry
	{
		UPrimitiveComponent* Component = nullptr;
		FBox Bounds;
		int64 Order = 0;
		int32 CellMinX = 0;
		int32 CellMinY = 0;
		int32 CellMaxX = -1;
		int32 CellMaxY = -1;
		bool bOversized = false;
		bool bIndexed = false;
		mutable uint32 Stamp = 0;
	};

	struct FTraceState;

	// The primitives over one cell of the grid, and the heights they span; those
	// only widen until the grid is rebuilt.
	struct FCell
	{
		std::vector<int32> Slots;
		double MinZ = std::numeric_limits<double>::infinity();
		double MaxZ = -std::numeric_limits<double>::infinity();
	};

	void Index(int32 Slot);
	void Unindex(int32 Slot);
	// Puts the slot into every cell of its range.
	void AddToCells(int32 Slot);
	void RebuildGrid(int32 NewMinX, int32 NewMinY, int32 NewMaxX, int32 NewMaxY);
	bool CellRangeOf(const FBox& Bounds, int32& OutMinX, int32& OutMinY, int32& OutMaxX, int32& OutMaxY) const;
	// Widens the heights that the entry's cells, and all cells, span to its bounds;
	// they shrink back only when the grid is rebuilt.
	void HoldHeights(int32 Slot);
	FCell* CellAt(int32 CellX, int32 CellY);
	const FCell* CellAt(int32 CellX, int32 CellY) const;
	void TestSlot(int32 Slot, FTraceState& State) const;
	void WalkCells(FTraceState& State) const;

	std::vector<FEntry> Entries;
	std::vector<int32> FreeSlots;
	std::vector<int32> Oversized;
	std::vector<FCell> Cells;
	int32 GridMinX = 0;
	int32 GridMinY = 0;
	int32 GridSizeX = 0;
	int32 GridSizeY = 0;
	// Every primitive in the cells lies within these heights.
	double CellsMinZ = std::numeric_limits<double>::infinity();
	double CellsMaxZ = -std::numeric_limits<double>::infinity();
	int32 NumPrimitives = 0;
	int64 NextOrder = 0;
	mutable uint32 CurrentStamp = 0;
};
