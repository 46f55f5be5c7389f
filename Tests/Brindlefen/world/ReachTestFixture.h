// A world with one river reach in it, as the game mode spawns it.
#pragma once

#include "Engine/World.h"
#include "NativeRiverReach.h"
#include "ReachTestAccess.h"

#include <gtest/gtest.h>

class ReachTest : public testing::Test
{
protected:
	using Access = FReachTestAccess;

	void SetUp() override
	{
		World = UWorld::CreateWorld();
		Reach = World->SpawnActor<ANativeRiverReach>();
		ASSERT_NE(Reach, nullptr);
	}

	void TearDown() override { World->DestroyWorld(); }

	/** Fills the height grid with Height(i, j), stored values. */
	template <typename HeightFunction>
	void FillHeightGrid(HeightFunction Height)
	{
		TArray<uint16>& Grid = Access::HeightGrid(*Reach);
		Grid.SetNumZeroed(1009 * 1009);
		for (int32 J = 0; J < 1009; ++J)
		{
			for (int32 I = 0; I < 1009; ++I)
			{
				Grid[I + J * 1009] = static_cast<uint16>(Height(I, J));
			}
		}
	}

	UWorld* World = nullptr;
	ANativeRiverReach* Reach = nullptr;
};
