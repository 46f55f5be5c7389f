#include "HeightEdit.h"
#include "NativeBedGrid.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "RicePaddy.h"

namespace
{
	/** A play edit keeps the ground within this of its baseline, cm. */
	constexpr double PlayEditBandCm = 250.0;
	/** Paddy radius within which an edit rebuilds the rice plants. */
	constexpr double PlantRebuildRadius = 1.0;

	bool IsValidEditList(TConstArrayView<FHeightEdit> Edits)
	{
		for (const FHeightEdit& Edit : Edits)
		{
			if (Edit.X < 0 || Edit.X > ReachGridCells || Edit.Y < 0 || Edit.Y > ReachGridCells
				|| !FMath::IsFinite(Edit.DeltaCm))
			{
				return false;
			}
		}
		return true;
	}

	/** Index of a grid vertex in the native-bed window, or -1 outside it. */
	int32 NativeWindowIndexOfVertex(int32 X, int32 Y)
	{
		const int32 Column = X - NativeWindowFirstColumn;
		const int32 Row = Y - NativeWindowFirstRow;
		if (Column < 0 || Column >= NativeWindowVertices || Row < 0 || Row >= NativeWindowVertices)
		{
			return -1;
		}
		return NativeWindowIndex(Column, Row);
	}
}

bool ANativeRiverReach::ApplyHeightEdits(TConstArrayView<FHeightEdit> Edits, bool bSetBaseline)
{
	if (!IsValidEditList(Edits))
	{
		return false;
	}
	TSet<FIntPoint> TouchedTiles;
	TSet<FIntPoint> TouchedCells;
	CollectTouchedTilesAndCells(Edits, TouchedTiles, TouchedCells);
	// Every tile has its edit tile before any offset of its vertices changes.
	for (const FIntPoint& Tile : TouchedTiles)
	{
		if (!RebuildEditTile(Tile))
		{
			return false;
		}
	}
	ApplyEditOffsets(Edits, bSetBaseline);
	for (const FIntPoint& Tile : TouchedTiles)
	{
		if (!WorldModel && Tile == NativeBedTile)
		{
			BuildNativeBed();
		}
		else
		{
			BuildTerrainTile(Tile);
		}
	}
	if (!WorldModel)
	{
		if (TouchedTiles.Contains(NativeBedTile))
		{
			SetNativeBedsFromEdits();
		}
		return true;
	}
	SetWorldBedsFromEdits(TouchedCells);
	MovePropsToGround();
	// Until the climate has built them, edits build no ridge casters either.
	if (!RidgeShadowCasters.IsEmpty())
	{
		for (const FIntPoint& Tile : TouchedTiles)
		{
			BuildRidgeShadowTile(Tile);
		}
	}
	RebuildRicePlantsAfterEdits(Edits);
	return true;
}

void ANativeRiverReach::CollectTouchedTilesAndCells(
	TConstArrayView<FHeightEdit> Edits, TSet<FIntPoint>& OutTiles, TSet<FIntPoint>& OutCells) const
{
	// The cells that have the vertex as a corner; a vertex on a tile border touches every tile sharing it.
	const int32 LastCell = ReachGridCells - 1;
	for (const FHeightEdit& Edit : Edits)
	{
		for (int32 Row = FMath::Max(Edit.Y - 1, 0); Row <= FMath::Min(Edit.Y, LastCell); ++Row)
		{
			for (int32 Column = FMath::Max(Edit.X - 1, 0); Column <= FMath::Min(Edit.X, LastCell); ++Column)
			{
				OutTiles.Add(ReachTileOfCell(Column, Row));
				if (WorldModel)
				{
					OutCells.Add(FIntPoint(Column, Row));
				}
			}
		}
	}
}

void ANativeRiverReach::ApplyEditOffsets(TConstArrayView<FHeightEdit> Edits, bool bSetBaseline)
{
	for (const FHeightEdit& Edit : Edits)
	{
		const FIntPoint Key(Edit.X, Edit.Y);
		double& Offset = HeightEdits.FindOrAdd(Key, 0.0);
		if (bSetBaseline)
		{
			Offset += Edit.DeltaCm;
			HeightBaselines.Add(Key, Offset);
		}
		else
		{
			const double* Found = HeightBaselines.Find(Key);
			const double Baseline = Found ? *Found : 0.0;
			Offset = Baseline + FMath::Clamp(Offset + Edit.DeltaCm - Baseline, -PlayEditBandCm, PlayEditBandCm);
		}
		// The native bed keeps its own copy, with or without the world water.
		const int32 NativeIndex = NativeWindowIndexOfVertex(Edit.X, Edit.Y);
		if (NativeEdits.IsValidIndex(NativeIndex))
		{
			NativeEdits[NativeIndex] = Offset;
		}
	}
}

void ANativeRiverReach::SetNativeBedsFromEdits()
{
	if (!NativeModel)
	{
		return;
	}
	const auto Ground = [this](int32 Column, int32 Row)
	{
		const int32 Index = NativeWindowIndex(Column, Row);
		return NativeHeights[Index] + NativeEdits[Index];
	};
	for (int32 K = 0; K < NativeModel->Height; ++K)
	{
		for (int32 L = 0; L < NativeModel->Width; ++L)
		{
			const int32 C = NativeModelFirstColumn + L;
			const int32 R = NativeModelFirstRow + K;
			NativeModel->SetBed(
				L, K, 0.0025 * (Ground(C, R) + Ground(C + 1, R) + Ground(C + 1, R + 1) + Ground(C, R + 1)));
		}
	}
	RefreshNativeWater();
}

void ANativeRiverReach::SetWorldBedsFromEdits(const TSet<FIntPoint>& Cells)
{
	// The cells keep their water: a dug cell fills from its neighbours on the next steps.
	for (const FIntPoint& Cell : Cells)
	{
		const int32 X = Cell.X;
		const int32 Y = Cell.Y;
		WorldModel->SetBed(X, Y,
			0.0025 * (VertexHeight(X, Y + 1) + VertexHeight(X + 1, Y + 1) + VertexHeight(X + 1, Y) + VertexHeight(X, Y)));
	}
}

void ANativeRiverReach::RebuildRicePlantsAfterEdits(TConstArrayView<FHeightEdit> Edits)
{
	if (!RicePlants)
	{
		return;
	}
	for (const FHeightEdit& Edit : Edits)
	{
		if (PaddyIndexAt(Edit.X, Edit.Y, PlantRebuildRadius) != -1)
		{
			BuildRicePlants();
			return;
		}
	}
}
