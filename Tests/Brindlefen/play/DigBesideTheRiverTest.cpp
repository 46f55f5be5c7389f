#include "PatchWaterBalance.h"
#include "ValleyReachFixture.h"

#include <cmath>

namespace
{
	/** The first dry cell east of the water on a row, with water at least MinDepth deep beside it. */
	FIntPoint DryCellBesideTheWater(const FPatchModel& Model, int32 Row, double MinDepth)
	{
		for (int32 X = 400; X < 700; ++X)
		{
			if (Model.Depth(X - 1, Row) >= MinDepth && Model.Depth(X, Row) == 0.0)
			{
				return FIntPoint(X, Row);
			}
		}
		return FIntPoint(-1, -1);
	}
}

TEST_F(ValleyReachTest, ADigBesideTheRiverFillsWithWaterWhileTheWaterOnlyChangesAtTheEnds)
{
	LoadBuiltValley();
	ASSERT_TRUE(Reach->BuildWorld());
	World->NotifyBeginPlay();
	FPatchModel& Model = *Access::WorldModel(*Reach);
	const FIntPoint Cell = DryCellBesideTheWater(Model, 150, 0.1);
	ASSERT_GE(Cell.X, 0);
	const FVector Point((Cell.X + 0.5) * 75.0 - 37800.0, (Cell.Y + 0.5) * 75.0 - 37800.0, 0.0);
	const double BedBefore = Model.CellRef(Cell.X, Cell.Y).Bed;
	ASSERT_TRUE(Reach->DigAt(Point));
	ASSERT_TRUE(Reach->DigAt(Point));
	EXPECT_NEAR(Model.CellRef(Cell.X, Cell.Y).Bed, BedBefore - 0.5, 1e-9) << "two digs of all four corners";
	ASSERT_LT(Model.CellRef(Cell.X, Cell.Y).Bed, Model.SurfaceLevel(Cell.X - 1, Cell.Y))
		<< "the dug cell now lies under its neighbour's water";

	// Two seconds of the reach's schedule, four steps of 0.1 s per 0.1 s, step by step.
	for (int32 Step = 0; Step < 80; ++Step)
	{
		const double Before = TotalVolume(Model);
		Model.Step(0.1);
		EXPECT_NEAR(TotalVolume(Model) - Before, NetInflow(Model), 1e-9 * Before) << Step;
	}
	const double AfterSteps = Model.Depth(Cell.X, Cell.Y);
	EXPECT_GT(AfterSteps, 0.05);

	// And through the reach's own ticks the water keeps settling into it.
	for (int32 Frame = 0; Frame < 10; ++Frame)
	{
		World->Tick(LEVELTICK_All, 0.1f);
	}
	EXPECT_GT(Model.Depth(Cell.X, Cell.Y), 0.05);
	EXPECT_NEAR(Model.SurfaceLevel(Cell.X, Cell.Y), Model.SurfaceLevel(Cell.X - 1, Cell.Y), 0.05);
}
