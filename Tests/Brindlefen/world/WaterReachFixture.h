// A river reach over a whole 8 x 8 landscape, set up the way the world water
// build leaves it, without the level: the height grid and the landscape come
// from one function, so traced and grid heights agree exactly.
#pragma once

#include "LandscapeComponent.h"
#include "LandscapeGridBuilder.h"
#include "LandscapeProxy.h"
#include "ReachTestFixture.h"

#include <functional>

class WaterReachTest : public ReachTest
{
protected:
	using FStoredHeight = std::function<int32(int32 I, int32 J)>;

	/** The height in cm of a stored grid value. */
	static double GridCm(int32 Stored) { return Stored * 0.3906309605554284 - 600.0; }

	/** A gentle slope, different at every vertex. */
	static int32 GentleSlope(int32 I, int32 J) { return 3000 + I + 2 * J; }

	/** Grid, landscape and tiles from Stored; a world model with dry cells on their mean corner heights. */
	void BuildReach(const FStoredHeight& Stored, bool bWorldModel = true)
	{
		FillHeightGrid(Stored);
		FLandscapeGridDesc Desc;
		Desc.HeightAt = [Stored](int32 I, int32 J) { return GridCm(Stored(I, J)); };
		Landscape = SpawnLandscapeGrid(World, Desc);
		ASSERT_NE(Landscape, nullptr);
		for (ULandscapeComponent* Component : Landscape->LandscapeComponents)
		{
			Access::LandscapeTiles(*Reach).Add(
				FIntPoint(Component->SectionBaseX / 126, Component->SectionBaseY / 126), Component);
		}
		Access::NativeEdits(*Reach).SetNumZeroed(127 * 127);
		if (bWorldModel)
		{
			Access::WorldModel(*Reach).Reset(new FPatchModel(1008, 1008, 0.75, true));
			for (int32 Y = 0; Y < 1008; ++Y)
			{
				for (int32 X = 0; X < 1008; ++X)
				{
					Access::WorldModel(*Reach)->SetCell(X, Y, CellBed(X, Y), 0.0);
				}
			}
		}
		Access::bWorldBuilt(*Reach) = true;
		World->NotifyBeginPlay();
	}

	/** The mean of a cell's corner heights as the reach sees them now, m. */
	double CellBed(int32 X, int32 Y) const
	{
		return 0.0025
			* (Access::VertexHeight(*Reach, X, Y + 1) + Access::VertexHeight(*Reach, X + 1, Y + 1)
				+ Access::VertexHeight(*Reach, X + 1, Y) + Access::VertexHeight(*Reach, X, Y));
	}

	bool Apply(std::initializer_list<FHeightEdit> Edits, bool bSetBaseline = false)
	{
		const TArray<FHeightEdit> List(Edits);
		return Access::ApplyHeightEdits(*Reach, List, bSetBaseline);
	}

	double Offset(int32 X, int32 Y) const
	{
		const double* Found = Access::HeightEdits(*Reach).Find(FIntPoint(X, Y));
		return Found ? *Found : 0.0;
	}

	TArray<FIntPoint> EditTileKeys() const
	{
		TArray<FIntPoint> Keys;
		for (const TPair<FIntPoint, FEditTile>& Entry : Access::EditTiles(*Reach))
		{
			Keys.Add(Entry.Key);
		}
		return Keys;
	}

	ALandscapeProxy* Landscape = nullptr;
};
