/*
 * Keeps the primitives that traces can meet and answers line traces against them. Each primitive
 * holds a slot in Entries, and its bounds are binned by X and Y into a flat grid of cells; what is
 * too large or too far out goes to the Oversized list instead. A trace tests Oversized first, then
 * walks the cells along the segment, and TestSlot narrows each candidate from box to response
 * rules to real shape. Traces use the bounds stored at the last add or update, so UpdatePrimitive
 * must run after a primitive moves or changes size.
 */
#include "Collision/CollisionScene.h"

#include "Collision/SegmentTests.h"

#include "CollisionQueryParams.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/HitResult.h"
#include "GameFramework/Actor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
	// 25 m cells: a landscape component of 94.5 m covers a handful, a wall box one.
	constexpr double CellSize = 2500.0;
	constexpr double InvCellSize = 1.0 / CellSize;
	// Bounds are widened this much before they are binned, so a trace that runs
	// along a cell border still meets what touches it.
	constexpr double BinningSlack = 0.01;
	// A square of 64 by 64 cells, 1.6 km a side, just fits; anything covering more cells goes to
	// Oversized, which keeps adding and moving it cheap.
	constexpr int64 MaxCellsPerPrimitive = 4096;
	constexpr int64 MaxGridCells = 1 << 20;
	// Clamping comes before the cast, because converting a double outside the range of int32 is
	// undefined.
	constexpr int32 CellLimit = 1 << 24;
	// Far above the rounding of a segment's height where it crosses a cell, cm.
	constexpr double HeightSlack = 1.0;
	const std::vector<int32> NoSlots;

	int32 CellCoordinate(double Value)
	{
		// Floor, not truncation: -100 belongs to cell -1, while a plain cast would put it in cell
		// 0 together with +100.
		const double Cell = std::floor(Value * InvCellSize);
		return Cell < -CellLimit ? -CellLimit : (Cell > CellLimit ? CellLimit : static_cast<int32>(Cell));
	}

	bool IsFiniteBox(const FBox& Box)
	{
		return std::isfinite(Box.Min.X) && std::isfinite(Box.Min.Y) && std::isfinite(Box.Min.Z) &&
			std::isfinite(Box.Max.X) && std::isfinite(Box.Max.Y) && std::isfinite(Box.Max.Z);
	}
}

// What one trace carries from candidate to candidate. Times are fractions of the segment, 0 at
// Start and 1 at End, and the Best fields mean something only once bFound is set.
struct FCollisionScene::FTraceState
{
	FVector Start;
	FVector End;
	FVector Delta;
	FVector InvDelta;
	ECollisionChannel Channel = ECC_Visibility;
	const FCollisionQueryParams* Params = nullptr;
	const FCollisionResponseParams* ResponseParams = nullptr;
	bool bAnyHit = false;
	bool bFound = false;
	double BestTime = std::numeric_limits<double>::infinity();
	int64 BestOrder = 0;
	UPrimitiveComponent* BestComponent = nullptr;
	FPrimitiveTraceResult Best;
};

FCollisionScene::FCollisionScene() = default;

// ---- Membership ----

void FCollisionScene::AddPrimitive(UPrimitiveComponent* Component)
{
	if (!Component || Component->CollisionSceneSlot >= 0)
	{
		return;
	}
	int32 Slot;
	if (!FreeSlots.empty())
	{
		Slot = FreeSlots.back();
		FreeSlots.pop_back();
	}
	else
	{
		Slot = static_cast<int32>(Entries.size());
		Entries.emplace_back();
	}
	FEntry& Entry = Entries[Slot];
	Entry = FEntry();
	Entry.Component = Component;
	// Slots are reused but Order only grows, so it can settle ties between equally near hits in
	// favour of the primitive added first.
	Entry.Order = NextOrder++;
	Component->CollisionSceneSlot = Slot;
	++NumPrimitives;
	Index(Slot);
}

void FCollisionScene::RemovePrimitive(UPrimitiveComponent* Component)
{
	if (!Component || Component->CollisionSceneSlot < 0)
	{
		return;
	}
	const int32 Slot = Component->CollisionSceneSlot;
	// Must come before the entry is cleared, since it reads the cell range stored there.
	Unindex(Slot);
	Entries[Slot] = FEntry();
	FreeSlots.push_back(Slot);
	Component->CollisionSceneSlot = -1;
	--NumPrimitives;
}

void FCollisionScene::UpdatePrimitive(UPrimitiveComponent* Component)
{
	if (!Component || Component->CollisionSceneSlot < 0)
	{
		return;
	}
	const int32 Slot = Component->CollisionSceneSlot;
	FEntry& Entry = Entries[Slot];
	const FBox NewBounds = Component->GetCollisionBounds();
	int32 MinX, MinY, MaxX, MaxY;
	const bool bBinnable = NewBounds.IsValid && IsFiniteBox(NewBounds) && CellRangeOf(NewBounds, MinX, MinY, MaxX, MaxY);
	// A move within the same cells needs no rebinning: a box going from X 100..200 to 300..400
	// stays in cell 0, so just its bounds and the heights change.
	if (bBinnable && Entry.bIndexed && !Entry.bOversized && MinX == Entry.CellMinX && MinY == Entry.CellMinY &&
		MaxX == Entry.CellMaxX && MaxY == Entry.CellMaxY)
	{
		Entry.Bounds = NewBounds;
		HoldHeights(Slot);
		return;
	}
	Unindex(Slot);
	Index(Slot);
}

// Widens the height range of the grid and of each cell the entry covers. Nothing narrows it when a
// primitive leaves or sinks; until the next rebuild the range may be too wide, which costs some
// extra tests but loses no hit.
void FCollisionScene::HoldHeights(int32 Slot)
{
	const FEntry& Entry = Entries[Slot];
	CellsMinZ = std::min(CellsMinZ, Entry.Bounds.Min.Z);
	CellsMaxZ = std::max(CellsMaxZ, Entry.Bounds.Max.Z);
	for (int32 CellY = Entry.CellMinY; CellY <= Entry.CellMaxY; ++CellY)
	{
		for (int32 CellX = Entry.CellMinX; CellX <= Entry.CellMaxX; ++CellX)
		{
			FCell& Cell = *CellAt(CellX, CellY);
			Cell.MinZ = std::min(Cell.MinZ, Entry.Bounds.Min.Z);
			Cell.MaxZ = std::max(Cell.MaxZ, Entry.Bounds.Max.Z);
		}
	}
}

// Gives the inclusive range of cells the bounds touch, and false when there are too many. With the
// slack, a face exactly at X 2500 counts in both cell 0 and cell 1.
bool FCollisionScene::CellRangeOf(const FBox& Bounds, int32& OutMinX, int32& OutMinY, int32& OutMaxX, int32& OutMaxY) const
{
	OutMinX = CellCoordinate(Bounds.Min.X - BinningSlack);
	OutMinY = CellCoordinate(Bounds.Min.Y - BinningSlack);
	OutMaxX = CellCoordinate(Bounds.Max.X + BinningSlack);
	OutMaxY = CellCoordinate(Bounds.Max.Y + BinningSlack);
	const int64 Count = (static_cast<int64>(OutMaxX) - OutMinX + 1) * (static_cast<int64>(OutMaxY) - OutMinY + 1);
	return Count <= MaxCellsPerPrimitive;
}

void FCollisionScene::Index(int32 Slot)
{
	FEntry& Entry = Entries[Slot];
	Entry.Bounds = Entry.Component->GetCollisionBounds();
	// Without usable bounds the primitive keeps its slot but is in no list, so traces pass it by
	// until an update finds valid ones.
	if (!Entry.Bounds.IsValid || !IsFiniteBox(Entry.Bounds))
	{
		return;
	}
	Entry.bIndexed = true;
	int32 MinX, MinY, MaxX, MaxY;
	if (!CellRangeOf(Entry.Bounds, MinX, MinY, MaxX, MaxY))
	{
		Entry.bOversized = true;
		Oversized.push_back(Slot);
		return;
	}
	const bool bInside = GridSizeX > 0 && MinX >= GridMinX && MinY >= GridMinY && MaxX < GridMinX + GridSizeX &&
		MaxY < GridMinY + GridSizeY;
	if (!bInside)
	{
		const int32 NewMinX = GridSizeX > 0 ? std::min(GridMinX, MinX) : MinX;
		const int32 NewMinY = GridSizeY > 0 ? std::min(GridMinY, MinY) : MinY;
		const int32 NewMaxX = GridSizeX > 0 ? std::max(GridMinX + GridSizeX - 1, MaxX) : MaxX;
		const int32 NewMaxY = GridSizeY > 0 ? std::max(GridMinY + GridSizeY - 1, MaxY) : MaxY;
		const int64 NewCells = (static_cast<int64>(NewMaxX) - NewMinX + 1) * (static_cast<int64>(NewMaxY) - NewMinY + 1);
		// A small primitive far from the rest could stretch the grid past its limit; it goes to
		// Oversized and the grid stays as it was.
		if (NewCells > MaxGridCells)
		{
			Entry.bOversized = true;
			Oversized.push_back(Slot);
			return;
		}
		RebuildGrid(NewMinX, NewMinY, NewMaxX, NewMaxY);
	}
	Entry.CellMinX = MinX;
	Entry.CellMinY = MinY;
	Entry.CellMaxX = MaxX;
	Entry.CellMaxY = MaxY;
	AddToCells(Slot);
}

void FCollisionScene::AddToCells(int32 Slot)
{
	const FEntry& Entry = Entries[Slot];
	for (int32 CellY = Entry.CellMinY; CellY <= Entry.CellMaxY; ++CellY)
	{
		for (int32 CellX = Entry.CellMinX; CellX <= Entry.CellMaxX; ++CellX)
		{
			CellAt(CellX, CellY)->Slots.push_back(Slot);
		}
	}
	HoldHeights(Slot);
}

void FCollisionScene::Unindex(int32 Slot)
{
	FEntry& Entry = Entries[Slot];
	if (!Entry.bIndexed)
	{
		return;
	}
	if (Entry.bOversized)
	{
		Oversized.erase(std::remove(Oversized.begin(), Oversized.end(), Slot), Oversized.end());
	}
	else
	{
		for (int32 CellY = Entry.CellMinY; CellY <= Entry.CellMaxY; ++CellY)
		{
			for (int32 CellX = Entry.CellMinX; CellX <= Entry.CellMaxX; ++CellX)
			{
				std::vector<int32>& Slots = CellAt(CellX, CellY)->Slots;
				Slots.erase(std::remove(Slots.begin(), Slots.end(), Slot), Slots.end());
			}
		}
	}
	Entry.bIndexed = false;
	Entry.bOversized = false;
	// Leaves an empty range. Index sets bIndexed before it may rebuild the grid, and the rebuild
	// would otherwise add this slot to its old cells, after which Index adds it again.
	Entry.CellMaxX = Entry.CellMinX - 1;
}

void FCollisionScene::RebuildGrid(int32 NewMinX, int32 NewMinY, int32 NewMaxX, int32 NewMaxY)
{
	// Leave room to grow, so that a world filling up does not rebuild often.
	const int32 MarginX = std::max(2, (NewMaxX - NewMinX + 1) / 4);
	const int32 MarginY = std::max(2, (NewMaxY - NewMinY + 1) / 4);
	int64 SizeX = static_cast<int64>(NewMaxX) - NewMinX + 1 + 2 * MarginX;
	int64 SizeY = static_cast<int64>(NewMaxY) - NewMinY + 1 + 2 * MarginY;
	int32 UsedMarginX = MarginX;
	int32 UsedMarginY = MarginY;
	// The margins are dropped when they would break the limit; the bare range fits, as Index
	// checked it before calling.
	if (SizeX * SizeY > MaxGridCells)
	{
		UsedMarginX = 0;
		UsedMarginY = 0;
		SizeX = static_cast<int64>(NewMaxX) - NewMinX + 1;
		SizeY = static_cast<int64>(NewMaxY) - NewMinY + 1;
	}
	GridMinX = NewMinX - UsedMarginX;
	GridMinY = NewMinY - UsedMarginY;
	GridSizeX = static_cast<int32>(SizeX);
	GridSizeY = static_cast<int32>(SizeY);
	// This empties every cell, so all binned entries are added again below, which also shrinks the
	// heights to what is there now.
	Cells.assign(static_cast<size_t>(SizeX * SizeY), FCell());
	CellsMinZ = std::numeric_limits<double>::infinity();
	CellsMaxZ = -std::numeric_limits<double>::infinity();
	for (int32 Slot = 0; Slot < static_cast<int32>(Entries.size()); ++Slot)
	{
		const FEntry& Entry = Entries[Slot];
		if (Entry.Component && Entry.bIndexed && !Entry.bOversized)
		{
			AddToCells(Slot);
		}
	}
}

// Cells are stored row by row. With the grid starting at (-2, -2) and 6 cells wide, cell (1, 0) is
// at 2 * 6 + 3 = 15. There is no range check: the caller must stay inside the grid.
FCollisionScene::FCell* FCollisionScene::CellAt(int32 CellX, int32 CellY)
{
	return &Cells[static_cast<size_t>(CellY - GridMinY) * GridSizeX + (CellX - GridMinX)];
}

const FCollisionScene::FCell* FCollisionScene::CellAt(int32 CellX, int32 CellY) const
{
	return &Cells[static_cast<size_t>(CellY - GridMinY) * GridSizeX + (CellX - GridMinX)];
}

// ---- Queries ----

bool FCollisionScene::BlocksTrace(const UPrimitiveComponent* Component, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams)
{
	if (!IsValid(Component) || !Component->IsRegistered())
	{
		return false;
	}
	const AActor* Owner = Component->GetOwner();
	if (Owner && (Owner->IsGarbage() || !Owner->GetActorEnableCollision()))
	{
		return false;
	}
	if (!CollisionEnabledHasQuery(Component->GetCollisionEnabled()))
	{
		return false;
	}
	const ECollisionResponse Own = Component->GetCollisionResponseToChannel(TraceChannel);
	const ECollisionResponse Trace = ResponseParams.CollisionResponse.GetResponse(Component->GetCollisionObjectType());
	// The weaker of the two responses wins, so both the component and the trace must say block.
	if (std::min(Own, Trace) != ECR_Block)
	{
		return false;
	}
	return !Params.IsComponentIgnored(Component) && !Params.IsActorIgnored(Owner);
}

void FCollisionScene::TestSlot(int32 Slot, FTraceState& State) const
{
	const FEntry& Entry = Entries[Slot];
	// A primitive spanning several cells is met several times in a walk; the stamp lets it be
	// tested once per trace. Since this writes to the scene from a const method, two threads must
	// not trace the same scene at once.
	if (Entry.Stamp == CurrentStamp)
	{
		return;
	}
	Entry.Stamp = CurrentStamp;
	// Once something is hit at 0.4, boxes the segment enters later than 0.4 are dropped without a
	// shape test.
	const double MaxTime = State.bFound ? State.BestTime : 1.0;
	double TimeMin = 0.0;
	double TimeMax = MaxTime;
	if (!UE::Collision::ClipSegmentToBox(
			State.Start, State.Delta, State.InvDelta, Entry.Bounds.Min, Entry.Bounds.Max, TimeMin, TimeMax))
	{
		return;
	}
	if (!BlocksTrace(Entry.Component, State.Channel, *State.Params, *State.ResponseParams))
	{
		return;
	}
	FPrimitiveTraceResult Result;
	if (!Entry.Component->TraceLineSegment(State.Start, State.End, MaxTime, State.Params->bTraceComplex, Result))
	{
		return;
	}
	const bool bNearer = !State.bFound || Result.Time < State.BestTime ||
		(Result.Time == State.BestTime && Entry.Order < State.BestOrder);
	if (bNearer)
	{
		State.bFound = true;
		State.BestTime = Result.Time;
		State.BestOrder = Entry.Order;
		State.BestComponent = Entry.Component;
		State.Best = Result;
	}
}

void FCollisionScene::WalkCells(FTraceState& State) const
{
	if (GridSizeX <= 0 || GridSizeY <= 0)
	{
		return;
	}
	// Nothing in the cells lies above or below the heights they hold, so the walk ends where the segment leaves them.
	const FVector GridMin(GridMinX * CellSize, GridMinY * CellSize, CellsMinZ - BinningSlack);
	const FVector GridMax((GridMinX + GridSizeX) * CellSize, (GridMinY + GridSizeY) * CellSize, CellsMaxZ + BinningSlack);
	double TimeIn = 0.0;
	double TimeOut = 1.0;
	if (!UE::Collision::ClipSegmentToBox(State.Start, State.Delta, State.InvDelta, GridMin, GridMax, TimeIn, TimeOut))
	{
		return;
	}
	const UE::Collision::FGridCells Grid{
		0.0, 0.0, CellSize, CellSize, GridMinX, GridMinY, GridMinX + GridSizeX - 1, GridMinY + GridSizeY - 1};
	// Returning true ends the walk. The last test is strict, so a hit exactly where the segment
	// leaves a cell still lets the next cell offer an equal time with a lower Order.
	UE::Collision::WalkGridCells(State.Start, State.Delta, TimeIn, TimeOut, Grid,
		[&](int32 CellX, int32 CellY, double CellEnter, double CellExit) {
			const FCell& Cell = *CellAt(CellX, CellY);
			// A segment that passes over or under everything in the cell meets none of it here.
			const double EnterZ = State.Start.Z + State.Delta.Z * CellEnter;
			const double ExitZ = State.Start.Z + State.Delta.Z * CellExit;
			const bool bMissesHeights =
				std::min(EnterZ, ExitZ) > Cell.MaxZ + HeightSlack || std::max(EnterZ, ExitZ) < Cell.MinZ - HeightSlack;
			for (const int32 Slot : bMissesHeights ? NoSlots : Cell.Slots)
			{
				TestSlot(Slot, State);
				if (State.bFound && State.bAnyHit)
				{
					return true;
				}
			}
			// Whatever lies beyond this cell is farther than a hit inside it.
			return State.bFound && State.BestTime < CellExit;
		});
}

bool FCollisionScene::LineTrace(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParams, FHitResult* OutHit) const
{
	if (!UE::Collision::IsTraceableSegment(Start, End))
	{
		if (OutHit)
		{
			*OutHit = FHitResult(Start, End);
		}
		return false;
	}
	// Zero after an increment means the counter wrapped. Old stamps could then match new ones and
	// hide primitives, so all are cleared and counting restarts at 1.
	if (++CurrentStamp == 0)
	{
		for (const FEntry& Entry : Entries)
		{
			Entry.Stamp = 0;
		}
		CurrentStamp = 1;
	}
	FTraceState State;
	State.Start = Start;
	State.End = End;
	State.Delta = End - Start;
	State.InvDelta = UE::Collision::InverseOf(State.Delta);
	State.Channel = TraceChannel;
	State.Params = &Params;
	State.ResponseParams = &ResponseParams;
	// With no OutHit the caller just wants yes or no, so the first blocker found ends the search.
	State.bAnyHit = OutHit == nullptr;
	// These are in no cell, so every trace must test them; a hit here also shortens the walk that
	// follows.
	for (const int32 Slot : Oversized)
	{
		TestSlot(Slot, State);
	}
	if (!(State.bFound && State.bAnyHit))
	{
		WalkCells(State);
	}
	if (!OutHit)
	{
		return State.bFound;
	}
	if (!State.bFound)
	{
		*OutHit = FHitResult(Start, End);
		return false;
	}
	*OutHit = MakeBlockingHit(State.Best, State.BestComponent, Start, End);
	return true;
}
