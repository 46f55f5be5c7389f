/*
 * Runs the complete BuildWorld on the whole valley, once as the default game does and then with
 * one thing wrong at a time. The good run is checked against rules recomputed from the model's own
 * cells and against the level file. The faulty runs show how far the build got by what exists
 * afterwards: height grid, probe traces, props, model. The last test fails late, after the paddies
 * are carved, and checks that the original landscape is in use again.
 */
#include "Engine/StaticMeshActor.h"
#include "EngineUtils.h"
#include "FaultyValleyFixture.h"
#include "LandscapeComponent.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "LandscapeProxy.h"
#include "RicePaddyShapes.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace
{
	/** The level file's deposit props: static mesh actors showing a mesh of the deposit folder. */
	int32 DepositPropsInLevel()
	{
		std::ifstream File(BRINDLEFEN_DEFAULT_PROJECT_DIR "Content/Maps/DemoValley.json");
		const nlohmann::json Level = nlohmann::json::parse(File);
		int32 Count = 0;
		for (const nlohmann::json& Actor : Level["actors"])
		{
			// The class is tested first, so the mesh entry is read just for static mesh actors.
			// rfind with position 0 tries a match at the start alone, which makes it a prefix
			// test.
			if (Actor["class"] == "AStaticMeshActor"
				&& Actor["staticMeshComponent"]["StaticMesh"].get<std::string>().rfind("/Game/Terrain/DepositsR2/", 0) == 0)
			{
				++Count;
			}
		}
		return Count;
	}

	/** The valley made again with one of the generator's faults, with the world water. */
	class WorldWaterFaultTest : public FaultyValleyTest
	{
	protected:
		void LoadFaultyValley(const std::string& Fault) { FaultyValleyTest::LoadFaultyValley(Fault, TEXT("-WorldWater")); }
	};
}

TEST_F(ValleyReachTest, TheDefaultGameSetsUpTheWholeValleysWater)
{
	LoadBuiltValley();
	ASSERT_TRUE(Reach->BuildWorld());
	const FPatchModel* Model = Access::WorldModel(*Reach).Get();
	ASSERT_NE(Model, nullptr);

	// The band of each end row around its centre column, 24 cm deep there, and every deeper cell a boundary.
	for (const int32 Row : {0, 1007})
	{
		const int32 First = Row == 0 ? 540 : 427;
		const int32 Last = Row == 0 ? 558 : 445;
		// The middle of the band is its centre column: (540 + 558) / 2 = 549 and (427 + 445) / 2 =
		// 436.
		EXPECT_NEAR(Model->Depth((First + Last) / 2, Row), 0.24, 0.01) << Row;
		for (int32 X = 0; X < 1008; ++X)
		{
			if (Model->Depth(X, Row) > 0.0)
			{
				EXPECT_TRUE(X >= First && X <= Last) << X << ", " << Row;
			}
		}
	}
	std::vector<int32> EndCells;
	for (const int32 Row : {0, 1007})
	{
		for (int32 X = 0; X < 1008; ++X)
		{
			// Boundaries need more than 0.015 of depth, so a shallower cell at the band's edge may
			// be wet without being one. Row 0 is collected before row 1007, the order expected of
			// the model.
			if (Model->Depth(X, Row) > 0.015)
			{
				EndCells.push_back(X + Row * 1008);
			}
		}
	}
	std::vector<int32> BoundaryCells;
	for (const FPatchBoundary& Boundary : Model->Boundaries)
	{
		BoundaryCells.push_back(Boundary.Cell);
	}
	EXPECT_EQ(BoundaryCells, EndCells);

	// Active holds the wet cells in row-major order; the paddies start dry.
	std::vector<int32> Wet;
	for (int32 Cell = 0; Cell < 1008 * 1008; ++Cell)
	{
		if (Model->Cells[Cell].Volume > 1e-8)
		{
			Wet.push_back(Cell);
		}
		if (RicePaddyShapes::PaddyIndexAt(Cell % 1008 + 0.5, Cell / 1008 + 0.5, 1.15) != -1)
		{
			EXPECT_EQ(Model->Cells[Cell].Volume, 0.0) << Cell % 1008 << ", " << Cell / 1008;
		}
	}
	EXPECT_EQ(Model->Active, Wet);
	TArray<bool> RowsWithWater;
	RowsWithWater.Init(false, 1008);
	for (const int32 Cell : Wet)
	{
		RowsWithWater[Cell / 1008] = true;
	}
	// Find returns the first row still marked false, so INDEX_NONE means that no row is without a
	// wet cell.
	EXPECT_EQ(RowsWithWater.Find(false), INDEX_NONE) << "the river runs the whole valley";

	EXPECT_EQ(Access::PlacedProps(*Reach).Num(), DepositPropsInLevel());
	EXPECT_NE(Access::RicePlants(*Reach), nullptr);
	EXPECT_GT(Access::HeightBaselines(*Reach).Num(), 1000);
}

TEST_F(WorldWaterFaultTest, AProbeExactlyFourCentimetresOffPasses)
{
	LoadFaultyValley("probe-off-4.0");
	// Together with the 4.01 case below this fixes the limit: a difference of exactly 4 cm is
	// still accepted.
	EXPECT_TRUE(Reach->BuildWorld());
	EXPECT_NE(Access::WorldModel(*Reach), nullptr);
}

TEST_F(WorldWaterFaultTest, AProbeMoreThanFourCentimetresOffFailsTheBuild)
{
	LoadFaultyValley("probe-off-4.01");
	EXPECT_FALSE(Reach->BuildWorld());
	EXPECT_EQ(Access::WorldModel(*Reach), nullptr);
	EXPECT_EQ(Access::HeightGrid(*Reach).Num(), 1009 * 1009) << "the grid was read before the probes";
	EXPECT_EQ(World->GetTraceCount(FName(TEXT("CheckWorldWaterBed"))), 1) << "the first probe is the one off";
	EXPECT_EQ(Access::PlacedProps(*Reach).Num(), 0) << "props are collected only after the probes";
}

TEST_F(WorldWaterFaultTest, AHeightFileOneByteShortFailsTheBuild)
{
	LoadFaultyValley("grid-short");
	EXPECT_FALSE(Reach->BuildWorld());
	EXPECT_EQ(Access::WorldModel(*Reach), nullptr);
	// The grid stays empty, since a file of the wrong size is refused before its heights are
	// stored.
	EXPECT_EQ(Access::HeightGrid(*Reach).Num(), 0);
	EXPECT_EQ(World->GetTraceCount(FName(TEXT("CheckWorldWaterBed"))), 0);
}

TEST_F(ValleyReachTest, AFailureAfterTheCarvingGivesTheLevelItsLandscapeBack)
{
	LoadBuiltValley(TEXT("-WorldWater -BasinBuild -BasinRicePaddies"));
	// The landscape of the first three rows sinks 30 cm below the grid: the traced profile
	// there falls under the grid's beds, and row 0 gets no boundary. No probe lies there.
	for (TActorIterator<ALandscapeProxy> It(World); It; ++It)
	{
		for (ULandscapeHeightfieldCollisionComponent* Collision : It->CollisionComponents)
		{
			// Rows 0 to 2 belong to the components that start at row 0; the others keep their
			// heights.
			if (Collision->SectionBaseY != 0)
			{
				continue;
			}
			TArray<double> Heights = Collision->GetHeights();
			// A component has 126 quads and so 127 vertices per side, stored row by row: the first
			// 3 * 127 values are its first three rows.
			for (int32 Index = 0; Index < 3 * 127; ++Index)
			{
				// The profile normally runs 24 cm over the ground, so it now lies 24 - 30 = -6 cm
				// against the grid's bed at the centre.
				Heights[Index] -= 30.0;
			}
			// Heights is a copy, so the lowered values take effect once they are set again.
			Collision->SetHeights(126, Heights);
		}
	}
	EXPECT_FALSE(Reach->BuildWorld());
	EXPECT_EQ(Access::WorldModel(*Reach), nullptr);
	ASSERT_EQ(Access::EditTiles(*Reach).Num(), 4) << "the carving had made the paddies' tiles";
	for (const TPair<FIntPoint, FEditTile>& Entry : Access::EditTiles(*Reach))
	{
		EXPECT_TRUE(Entry.Value.LandscapeComponent->GetVisibleFlag()) << Entry.Key.X << ", " << Entry.Key.Y;
		EXPECT_EQ(Entry.Value.CollisionComponent->GetCollisionEnabled(), Entry.Value.SavedCollision);
		// Without this check the comparison above would also pass if the saved state were already
		// switched off.
		EXPECT_NE(Entry.Value.SavedCollision, ECollisionEnabled::NoCollision);
	}
}
