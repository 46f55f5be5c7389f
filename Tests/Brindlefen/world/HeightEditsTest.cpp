/*
 * Checks how a list of ground height edits is applied to a reach, from refusal of the list to the
 * stored offsets, cell beds and tile meshes. Edits go in through Apply or
 * Access::ApplyHeightEdits, and the tests then read the reach's own maps, models and meshes
 * through Access. A list is applied whole or refused whole, and play edits are clamped to a band
 * around a baseline that carving edits move. The first fixture builds the reach with the world
 * water, where every edited tile gets an edit tile. The second builds it without, so that tile (3,
 * 2) is served by the native bed and its 20 x 12 cell model instead.
 */
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "ProceduralMeshComponent.h"
#include "ReachGrid.h"
#include "UObject/LoadableAssets.h"
#include "WaterReachFixture.h"

#include <limits>

namespace
{
	class HeightEditsTest : public WaterReachTest
	{
	protected:
		// Each test starts from a freshly built reach with no edits, so offsets and upload counts
		// begin at nothing. The base set-up has to run before BuildReach.
		void SetUp() override
		{
			WaterReachTest::SetUp();
			BuildReach(GentleSlope);
		}
	};
}

TEST_F(HeightEditsTest, OneBadEditRefusesTheWholeListAndChangesNothing)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	// Vertices run from 0 to 1008, so -1 and 1009 are the nearest indices outside on each axis.
	// The deltas that are not finite need a check of their own: every comparison with NaN is
	// false, and a clamp would turn an infinite delta into an ordinary offset at the edge of the
	// band.
	const FHeightEdit BadEdits[] = {
		{-1, 40, -25.0}, {1009, 40, -25.0}, {40, -1, -25.0}, {40, 1009, -25.0}, {40, 40, NaN}, {40, 40, Inf},
		{40, 40, -Inf}};
	// Cell (40, 40) has both good vertices as corners. Had they been applied, its bed would have
	// moved by (-25 + 10) / 4 = -3.75 cm.
	const double BedBefore = Access::WorldModel(*Reach)->CellRef(40, 40).Bed;
	for (const FHeightEdit& Bad : BadEdits)
	{
		// The good edits come first, so a list checked edit by edit would have changed them.
		const TArray<FHeightEdit> List = {{40, 40, -25.0}, {41, 40, 10.0}, Bad};
		EXPECT_FALSE(Access::ApplyHeightEdits(*Reach, List, false)) << Bad.X << ", " << Bad.Y << ", " << Bad.DeltaCm;
		EXPECT_FALSE(Access::ApplyHeightEdits(*Reach, List, true)) << "with the baseline as well";
	}
	EXPECT_EQ(Access::HeightEdits(*Reach).Num(), 0);
	EXPECT_EQ(Access::HeightBaselines(*Reach).Num(), 0);
	EXPECT_EQ(Access::EditTiles(*Reach).Num(), 0) << "no tile was traced";
	EXPECT_EQ(Access::WorldModel(*Reach)->CellRef(40, 40).Bed, BedBefore);
}

TEST_F(HeightEditsTest, AnEmptyListSucceedsAndChangesNothing)
{
	EXPECT_TRUE(Apply({}));
	EXPECT_EQ(Access::HeightEdits(*Reach).Num(), 0);
	EXPECT_EQ(Access::EditTiles(*Reach).Num(), 0);
}

TEST_F(HeightEditsTest, AVertexRebuildsTheTileOfEveryCellItIsACornerOf)
{
	struct FCase
	{
		FIntPoint Vertex;
		TArray<FIntPoint> Tiles;
	};
	// A tile is 126 cells wide, and vertex x is a corner of cells x - 1 and x. Vertex 126 touches
	// cells 125 and 126, hence tiles 0 and 1; vertex 1008 touches only cell 1007, in tile 7, as
	// there is no cell 1008.
	const FCase Cases[] = {
		{{0, 0}, {{0, 0}}},
		{{126, 40}, {{0, 0}, {1, 0}}},
		{{126, 126}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
		{{1008, 1008}, {{7, 7}}},
		{{1008, 0}, {{7, 0}}},
		// One past a tile border: only the cells east of it, or north of it.
		{{127, 40}, {{1, 0}}},
		{{40, 127}, {{0, 1}}},
	};
	// Upload counts of section 0 last seen for each tile. It outlives the cases because the
	// meshes' counts keep growing: a tile was rebuilt by this case only if its count differs from
	// the one seen after the case before.
	TMap<FIntPoint, int32> Uploads;
	for (const FCase& Case : Cases)
	{
		ASSERT_TRUE(Apply({{Case.Vertex.X, Case.Vertex.Y, -25.0}})) << Case.Vertex.X << ", " << Case.Vertex.Y;
		TArray<FIntPoint> Rebuilt;
		for (const TPair<FIntPoint, FEditTile>& Entry : Access::EditTiles(*Reach))
		{
			const FProcMeshSectionCallCounts Counts = Entry.Value.Mesh->GetSectionCallCounts(0);
			int32& Seen = Uploads.FindOrAdd(Entry.Key, 0);
			if (Counts.Creates + Counts.Updates != Seen)
			{
				Rebuilt.Add(Entry.Key);
				Seen = Counts.Creates + Counts.Updates;
			}
		}
		// Puts the tiles in row order, as the cases list them; the map yields them in the order
		// they were made, which depends on earlier cases.
		Rebuilt.Sort([](const FIntPoint& A, const FIntPoint& B) { return A.Y != B.Y ? A.Y < B.Y : A.X < B.X; });
		EXPECT_EQ(Rebuilt, Case.Tiles) << Case.Vertex.X << ", " << Case.Vertex.Y;
	}
	// The tiles were made in the order they were first touched.
	const TArray<FIntPoint> Made = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {7, 7}, {7, 0}};
	EXPECT_EQ(EditTileKeys(), Made);
	for (const TPair<FIntPoint, FEditTile>& Entry : Access::EditTiles(*Reach))
	{
		// The tile's mesh has taken over from the landscape, so the landscape component must
		// neither show nor collide, or the old ground would remain beside the edited one.
		EXPECT_FALSE(Entry.Value.LandscapeComponent->GetVisibleFlag()) << Entry.Key.X << ", " << Entry.Key.Y;
		EXPECT_EQ(Entry.Value.CollisionComponent->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	}
}

TEST_F(HeightEditsTest, TheCornerCellsOfAnEditedVertexGetNewBedsAndKeepTheirWater)
{
	FPatchModel& Model = *Access::WorldModel(*Reach);
	// Water in the four cells around vertex (300, 200) and one beyond them.
	const FIntPoint Wet[] = {{299, 199}, {300, 199}, {299, 200}, {300, 200}, {301, 200}};
	for (const FIntPoint& Cell : Wet)
	{
		Model.SetCell(Cell.X, Cell.Y, Model.CellRef(Cell.X, Cell.Y).Bed, 0.2);
	}
	// A copy, since Model refers to the live model that the edit is about to change.
	const std::vector<int32> ActiveBefore = Model.Active;
	double BedsBefore[5];
	for (int32 Index = 0; Index < 5; ++Index)
	{
		BedsBefore[Index] = Model.CellRef(Wet[Index].X, Wet[Index].Y).Bed;
	}

	ASSERT_TRUE(Apply({{300, 200, -25.0}}));

	for (const FIntPoint& Cell : Wet)
	{
		EXPECT_EQ(Model.CellRef(Cell.X, Cell.Y).Volume, 0.2) << Cell.X << ", " << Cell.Y;
	}
	// Only the first four entries of Wet have vertex (300, 200) as a corner; the fifth is the
	// control checked below.
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// One corner of four went down 25 cm: the mean by a quarter of that, in metres.
		const FIntPoint Cell = Wet[Index];
		EXPECT_NEAR(Model.CellRef(Cell.X, Cell.Y).Bed, BedsBefore[Index] - 0.0625, 1e-12) << Cell.X << ", " << Cell.Y;
		EXPECT_EQ(Model.CellRef(Cell.X, Cell.Y).Bed, CellBed(Cell.X, Cell.Y)) << Cell.X << ", " << Cell.Y;
	}
	EXPECT_EQ(Model.CellRef(301, 200).Bed, BedsBefore[4]) << "a cell without the vertex as a corner is left alone";
	EXPECT_EQ(Model.Active, ActiveBefore) << "the edit does not touch the active list";
}

TEST_F(HeightEditsTest, PlayEditsStopAtTheBandAroundTheBaseline)
{
	for (int32 Dig = 0; Dig < 10; ++Dig)
	{
		ASSERT_TRUE(Apply({{500, 500, -25.0}}));
	}
	EXPECT_EQ(Offset(500, 500), -250.0);
	ASSERT_TRUE(Apply({{500, 500, -25.0}}));
	EXPECT_EQ(Offset(500, 500), -250.0) << "an eleventh dig changes nothing";
	ASSERT_TRUE(Apply({{500, 500, 25.0}}));
	EXPECT_EQ(Offset(500, 500), -225.0) << "a fill raises it again from the clamp";

	// An edit list that names a vertex twice clamps each time.
	ASSERT_TRUE(Apply({{600, 600, 240.0}, {600, 600, 20.0}, {600, 600, -30.0}}));
	// 240 + 20 = 260 is clamped to 250, and 250 - 30 gives 220. Adding up the deltas before
	// clamping would give 230.
	EXPECT_EQ(Offset(600, 600), 220.0);
}

TEST_F(HeightEditsTest, ACarvedBaselineMovesTheBandAndAddsUpWithoutAClamp)
{
	// The running sum passes through -400, outside the play band. A clamp at each step would give
	// -250 + 340 = 90 instead of -60.
	ASSERT_TRUE(Apply({{510, 260, -400.0}, {510, 260, 340.0}, {511, 260, -35.0}}, true));
	EXPECT_EQ(Offset(510, 260), -60.0);
	EXPECT_EQ(Access::HeightBaselines(*Reach)[FIntPoint(510, 260)], -60.0) << "the sum, not the first delta";
	EXPECT_EQ(Access::HeightBaselines(*Reach)[FIntPoint(511, 260)], -35.0);

	// With the baseline at -60 the band runs from -310 to 190. The dig aims at -360 and stops at
	// -310; the fill after it aims at 290 and stops at 190.
	ASSERT_TRUE(Apply({{510, 260, -300.0}}));
	EXPECT_EQ(Offset(510, 260), -310.0);
	ASSERT_TRUE(Apply({{510, 260, 600.0}}));
	EXPECT_EQ(Offset(510, 260), 190.0);
	EXPECT_EQ(Access::HeightBaselines(*Reach)[FIntPoint(510, 260)], -60.0) << "play edits leave the baseline";
}

TEST_F(HeightEditsTest, VerticesOfTheNativeBedTileKeepTheirOwnCopyOfTheOffset)
{
	// Vertices 377 and 505 lie one column outside the tile, beside its rows.
	ASSERT_TRUE(Apply({{378, 252, -25.0}, {504, 378, 12.5}, {377, 252, -5.0}, {440, 300, -25.0}, {440, 300, -25.0},
		{377, 300, -5.0}, {505, 300, -5.0}}));
	// The copy is indexed (Y - 252) * 127 + (X - 378), so vertex (440, 300) is row 48, column 62,
	// and its two digs add up to -50. Without a column check, (505, 300) would land on the first
	// vertex of row 49, and (377, 300) on the last of row 47; the sum below would then show it.
	const TArray<double>& NativeEdits = Access::NativeEdits(*Reach);
	EXPECT_EQ(NativeEdits[0], -25.0);
	EXPECT_EQ(NativeEdits[126 * 127 + 126], 12.5);
	EXPECT_EQ(NativeEdits[48 * 127 + 62], -50.0);
	double Sum = 0.0;
	for (const double Value : NativeEdits)
	{
		Sum += Value;
	}
	EXPECT_EQ(Sum, -62.5) << "the vertices beside the tile have no copy";
	EXPECT_TRUE(Access::EditTiles(*Reach).Contains(NativeBedTile)) << "with the world water the tile is edited as any";
}

TEST_F(HeightEditsTest, ATileThatCannotBeTracedFailsTheListBeforeAnyGroundChanges)
{
	// A level block with collision stands over tile (2, 2); its traces hit the block, not the ground.
	const FVector Centre(-37800.0 + 2.5 * 9450.0, -37800.0 + 2.5 * 9450.0, 2000.0);
	AStaticMeshActor* Block = World->SpawnActor<AStaticMeshActor>(Centre, FRotator::ZeroRotator);
	Block->GetStaticMeshComponent()->SetStaticMesh(FLoadableAssets::Add<UStaticMesh>(TEXT("/Game/Test/SM_Block.SM_Block")));
	// Column 252 is the border between tiles (1, 2) and (2, 2), so the edit needs both. Tile (1,
	// 2) is traced first and succeeds, which leaves a half-prepared list when the blocked tile
	// fails. Cell (251, 299) lies in the tile that succeeded, where a change made too early would
	// show.
	const FIntPoint Vertex(252, 300);
	const double BedBefore = Access::WorldModel(*Reach)->CellRef(251, 299).Bed;

	EXPECT_FALSE(Apply({{Vertex.X, Vertex.Y, -25.0}}));

	EXPECT_EQ(Offset(Vertex.X, Vertex.Y), 0.0);
	EXPECT_EQ(Access::WorldModel(*Reach)->CellRef(251, 299).Bed, BedBefore);
	const TArray<FIntPoint> Made = {{1, 2}};
	ASSERT_EQ(EditTileKeys(), Made) << "the tile before the failing one keeps its record; the failing one has none";
	const FEditTile& Kept = Access::EditTiles(*Reach)[FIntPoint(1, 2)];
	EXPECT_EQ(Kept.Mesh->GetProcMeshSection(0), nullptr) << "no mesh section yet";
	EXPECT_TRUE(Kept.LandscapeComponent->GetVisibleFlag()) << "the landscape still shows and collides";
	EXPECT_NE(Kept.CollisionComponent->GetCollisionEnabled(), ECollisionEnabled::NoCollision);

	// Once the block is gone the same edit completes both tiles.
	Block->Destroy();
	// The retry must finish tile (1, 2) from the record it kept, as well as make the tile that
	// failed.
	EXPECT_TRUE(Apply({{Vertex.X, Vertex.Y, -25.0}}));
	EXPECT_EQ(Offset(Vertex.X, Vertex.Y), -25.0);
	EXPECT_NE(Kept.Mesh->GetProcMeshSection(0), nullptr);
	EXPECT_FALSE(Kept.LandscapeComponent->GetVisibleFlag());
}

namespace
{
	/** A reach without the world water: its native bed stands in for tile (3, 2). */
	class NativeBedEditsTest : public WaterReachTest
	{
	protected:
		void SetUp() override
		{
			WaterReachTest::SetUp();
			BuildReach(GentleSlope, false);
			// The window is filled by hand here rather than traced: 127 x 127 vertices, row by
			// row, starting at grid vertex (378, 252). The array starts uninitialized, so the
			// loops must write every entry.
			TArray<double>& Heights = Access::NativeHeights(*Reach);
			Heights.SetNumUninitialized(127 * 127);
			for (int32 R = 0; R < 127; ++R)
			{
				for (int32 C = 0; C < 127; ++C)
				{
					Heights[R * 127 + C] = GridCm(GentleSlope(378 + C, 252 + R));
				}
			}
			// Every bed starts at a flat 1 m, a marker that shows whether the beds were recomputed
			// from the window. The water differs by column, so volumes moved between columns would
			// be noticed.
			Access::NativeModel(*Reach).Reset(new FPatchModel(20, 12, 0.75, false));
			for (int32 K = 0; K < 12; ++K)
			{
				for (int32 L = 0; L < 20; ++L)
				{
					Access::NativeModel(*Reach)->SetCell(L, K, 1.0, 0.05 * (L + 1));
				}
			}
		}

		/** The mean of a native cell's corners in the window, m. */
		double NativeBed(int32 L, int32 K) const
		{
			// Height plus edit at a window vertex, in cm. The factor 0.0025 below takes the mean
			// of four corners and turns cm into m.
			const auto H = [this](int32 C, int32 R)
			{ return Access::NativeHeights(*Reach)[R * 127 + C] + Access::NativeEdits(*Reach)[R * 127 + C]; };
			// Model cell (0, 0) has its south-west corner at window vertex (106, 32). The last
			// cell, (19, 11), reaches vertex (126, 44), on the tile's east edge.
			const int32 C = 106 + L;
			const int32 R = 32 + K;
			return 0.0025 * (H(C, R) + H(C + 1, R) + H(C + 1, R + 1) + H(C, R + 1));
		}
	};
}

TEST_F(NativeBedEditsTest, AnEditOfTheNativeBedTileRebuildsItsMeshAndEveryBedOfItsModel)
{
	// Vertex (484, 284) is window vertex (106, 32), a corner of native cell (0, 0).
	ASSERT_TRUE(Apply({{440, 300, -25.0}, {484, 284, -10.0}}));

	EXPECT_EQ(Access::EditTiles(*Reach).Num(), 0) << "the native bed's tile gets no edit tile";
	EXPECT_EQ(Access::NativeEdits(*Reach)[32 * 127 + 106], -10.0);
	const FPatchModel& Model = *Access::NativeModel(*Reach);
	for (int32 K = 0; K < 12; ++K)
	{
		for (int32 L = 0; L < 20; ++L)
		{
			// The comparison is exact, so NativeBed has to add the corners in an order that rounds
			// the same as the model's beds. The check after the loop adds the 10 cm dig last and
			// therefore allows a tolerance.
			EXPECT_EQ(Model.CellRef(L, K).Bed, NativeBed(L, K)) << L << ", " << K;
			EXPECT_EQ(Model.CellRef(L, K).Volume, 0.05 * (L + 1)) << "the water stays";
		}
	}
	EXPECT_NEAR(Model.CellRef(0, 0).Bed, 0.0025 * (GridCm(GentleSlope(484, 284)) + GridCm(GentleSlope(485, 284))
										   + GridCm(GentleSlope(485, 285)) + GridCm(GentleSlope(484, 285)) - 10.0),
		1e-12);
	// The set-up creates no ground section, so the single creation comes from this list, although
	// it holds two edits.
	EXPECT_EQ(Access::Ground(*Reach)->GetSectionCallCounts(0).Creates, 1) << "the native ground is rebuilt";
}

TEST_F(NativeBedEditsTest, AnEditElsewhereLeavesTheNativeBedAlone)
{
	// Vertex (100, 100) is inside tile (0, 0), far from the native bed, so the 1 m marker from the
	// set-up must survive.
	ASSERT_TRUE(Apply({{100, 100, -25.0}}));
	const TArray<FIntPoint> Made = {{0, 0}};
	EXPECT_EQ(EditTileKeys(), Made);
	EXPECT_EQ(Access::NativeModel(*Reach)->CellRef(3, 4).Bed, 1.0);
	EXPECT_EQ(Access::Ground(*Reach)->GetSectionCallCounts(0).Creates, 0);
}
