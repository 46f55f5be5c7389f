/*
 * Checks the reach's geometry lookups: terrain height from stored 16-bit values plus edits, the
 * river's centre column, the end points of barrier pieces and whether a face between two cells is
 * closed. The height tests fill the grid from a function of column and row, add edits in cm, then
 * compare against values worked out by hand. Vertices are 75 cm apart and vertex 504 lies at world
 * 0, so the grid runs from -37800 to 37800 cm.
 */
#include "ReachTestFixture.h"
#include "RiverCentreline.h"

namespace
{
	/** World x or y of a vertex coordinate, cm. */
	double WorldCm(double Vertex)
	{
		return Vertex * 75.0 - 37800.0;
	}

	/** A stored height that differs between neighbouring vertices in both directions. */
	int32 Bumpy(int32 I, int32 J)
	{
		// The remainder keeps the sum below 60000, so it fits the 16 bits of a stored height even
		// at the far corner.
		return (I * 37 + J * 101 + (I * J) % 17 * 300) % 60000;
	}
}

TEST_F(ReachTest, VertexHeightScalesTheStoredValueAndAddsItsEditOnce)
{
	FillHeightGrid([](int32 I, int32 J) { return I == 0 && J == 0 ? 0x1234 : (I == 1 ? 65535 : 0); });
	// 0x1234 is 4660, and 4660 * 0.3906309605554284 - 600 gives this height. The largest stored
	// value, 65535, gives 25000.
	EXPECT_DOUBLE_EQ(Access::VertexHeight(*Reach, 0, 0), 1220.3402761882962);
	EXPECT_DOUBLE_EQ(Access::VertexHeight(*Reach, 1, 5), 25000.0);
	EXPECT_DOUBLE_EQ(Access::VertexHeight(*Reach, 7, 9), -600.0);

	Access::HeightEdits(*Reach).Add(FIntPoint(7, 9), 30.0);
	EXPECT_DOUBLE_EQ(Access::VertexHeight(*Reach, 7, 9), -570.0);
	EXPECT_DOUBLE_EQ(Access::VertexHeight(*Reach, 8, 9), -600.0) << "a vertex without an edit reads the file";
	EXPECT_DOUBLE_EQ(Access::VertexHeight(*Reach, 9, 7), -600.0) << "edits are keyed by column, then row";
}

TEST_F(ReachTest, TerrainHeightAtAVertexIsThatVertexsHeight)
{
	FillHeightGrid(Bumpy);
	Access::HeightEdits(*Reach).Add(FIntPoint(500, 300), -42.5);
	// No vertex here is on column or row 1008, because a point there is pulled back to 1007.9999
	// and would not read one vertex exactly.
	for (const FIntPoint Vertex : {FIntPoint(0, 0), FIntPoint(500, 300), FIntPoint(1, 1007), FIntPoint(1007, 2)})
	{
		const FVector Point(WorldCm(Vertex.X), WorldCm(Vertex.Y), 12345.0);
		EXPECT_EQ(Access::TerrainHeightAt(*Reach, Point), Access::VertexHeight(*Reach, Vertex.X, Vertex.Y))
			<< Vertex.X << ", " << Vertex.Y;
	}
}

TEST_F(ReachTest, TerrainHeightAtSplitsTheCellAlongItsRisingDiagonal)
{
	FillHeightGrid([](int32, int32) { return 2000; });
	// Corners of cell (40, 60): h00 = base, h10 = +80, h01 = -40, h11 = +20.
	const double Base = 2000 * 0.3906309605554284 - 600.0;
	// The stored grid is flat, so the edits alone make the corners differ and each expected height
	// is Base plus weighted edits.
	TMap<FIntPoint, double>& Edits = Access::HeightEdits(*Reach);
	Edits.Add(FIntPoint(41, 60), 80.0);
	Edits.Add(FIntPoint(40, 61), -40.0);
	Edits.Add(FIntPoint(41, 61), 20.0);

	struct FCase
	{
		double Fx;
		double Fy;
		double Expected;
	};
	// Below the diagonal the corner weights are 1 - fx, fx - fy and fy. At (0.5, 0.25) that is
	// 0.25 * 80 + 0.25 * 20, or 25 cm over Base. Above it fx and fy swap roles and h01 replaces
	// h10, which gives -10 + 5 = -5 cm.
	const FCase Cases[] = {
		// fx >= fy: the triangle (0,0), (1,0), (1,1).
		{0.5, 0.25, Base + 0.25 * 80.0 + 0.25 * 20.0},
		// fy > fx: the triangle (0,0), (0,1), (1,1).
		{0.25, 0.5, Base + 0.25 * -40.0 + 0.25 * 20.0},
		// On the diagonal neither h10 nor h01 counts.
		{0.25, 0.25, Base + 0.25 * 20.0},
		{0.75, 0.75, Base + 0.75 * 20.0},
	};
	for (const FCase& Case : Cases)
	{
		const FVector Point(WorldCm(40 + Case.Fx), WorldCm(60 + Case.Fy), 0.0);
		EXPECT_NEAR(Access::TerrainHeightAt(*Reach, Point), Case.Expected, 1e-9) << Case.Fx << ", " << Case.Fy;
	}
}

TEST_F(ReachTest, TerrainHeightAtClampsPointsOntoTheGrid)
{
	// Rising by one stored step per column, so the height tells the clamped column.
	FillHeightGrid([](int32 I, int32) { return I * 60; });
	// A column adds 60 stored steps, about 23.4 cm. Stopping at 1007.9999 instead of 1008
	// therefore changes the height by about 0.002 cm, well over the 1e-6 tolerance below.
	const auto Linear = [](double U) { return U * 60.0 * 0.3906309605554284 - 600.0; };

	EXPECT_NEAR(Access::TerrainHeightAt(*Reach, FVector(40000.0, 100.0, 0.0)), Linear(1007.9999), 1e-6);
	EXPECT_NEAR(Access::TerrainHeightAt(*Reach, FVector(40000.0, 40000.0, 0.0)), Linear(1007.9999), 1e-6);
	// This point is at column -162.7 before clamping, so it reads column 0.
	EXPECT_NEAR(Access::TerrainHeightAt(*Reach, FVector(-50000.0, -50000.0, 0.0)), Linear(0.0), 1e-9);
	EXPECT_NEAR(Access::TerrainHeightAt(*Reach, FVector(37800.0, 0.0, 0.0)), Linear(1007.9999), 1e-6)
		<< "the grid's far edge reads inside its last cell";
}

TEST_F(ReachTest, RiverCentreColumnSmoothsTheCentrelineAndInterpolatesRows)
{
	// Rows 323 to 374 all lie at entry -18, rows 0 to 3 at 45.
	EXPECT_DOUBLE_EQ(Access::RiverCentreColumn(350.0), 486.0);
	// Half a row on blends the smoothed rows 350 and 351, which use entries 349 to 352. All are
	// -18, so the result stays 504 - 18 = 486.
	EXPECT_DOUBLE_EQ(Access::RiverCentreColumn(350.5), 486.0);
	EXPECT_DOUBLE_EQ(Access::RiverCentreColumn(2.0), 549.0);

	// The weights 1/4, 1/2 and 1/4 add up to 1, so a straight stretch is not shifted. Entries are
	// offsets from column 504.
	const auto Smoothed = [](int32 Row)
	{ return 504 + 0.25 * RiverCentreline[Row - 1] + 0.5 * RiverCentreline[Row] + 0.25 * RiverCentreline[Row + 1]; };
	EXPECT_DOUBLE_EQ(Access::RiverCentreColumn(300.5), (Smoothed(300) + Smoothed(301)) / 2.0);
	EXPECT_DOUBLE_EQ(Access::RiverCentreColumn(284.0), Smoothed(284));
}

TEST(ReachPieceEnds, EndsAreTheFacesVerticesOrAFreePiecesEnds)
{
	struct FCase
	{
		FBarrierKey Key;
		int32 End;
		FVector Expected;
	};
	// Dir 0 steps one vertex along x to its second end and Dir 1 one along y. Dir 2 takes no step,
	// so end 1 is the key's own vertex: 10 * 75 - 37800 = -37050.
	const FCase Cases[] = {
		{{10, 20, 0}, 0, FVector(-37050.0, -36300.0, 5.0)},
		{{10, 20, 0}, 1, FVector(-36975.0, -36300.0, 5.0)},
		{{10, 20, 1}, 1, FVector(-37050.0, -36225.0, 5.0)},
		{{10, 20, 2}, 1, FVector(-37050.0, -36300.0, 5.0)},
		{{1008, 1008, 0}, 0, FVector(37800.0, 37800.0, 5.0)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FReachTestAccess::GridPieceEndPoint(Case.Key, Case.End, 5.0), Case.Expected)
			<< Case.Key.X << ", " << Case.Key.Y << ", " << Case.Key.Dir << " end " << Case.End;
		FBarrierPiece Grid;
		Grid.Key = Case.Key;
		EXPECT_EQ(FReachTestAccess::PieceEndPoint(Grid, Case.End, 5.0), Case.Expected);
	}

	FBarrierPiece Free;
	// Read as a grid position this key would put the piece at x -37575, so the ends below can only
	// come from EndA and EndB.
	Free.Key = {3, 0, 2};
	Free.bFree = true;
	Free.EndA = FVector2D(10.0, 20.0);
	Free.EndB = FVector2D(-30.0, 40.0);
	EXPECT_EQ(FReachTestAccess::PieceEndPoint(Free, 0, 7.0), FVector(10.0, 20.0, 7.0));
	EXPECT_EQ(FReachTestAccess::PieceEndPoint(Free, 1, 7.0), FVector(-30.0, 40.0, 7.0));
}

TEST_F(ReachTest, IsFaceClosedAsksTheFaceBetweenTheTwoCells)
{
	FBarrierPiece Sluice;
	Sluice.Key = {5, 7, 0};
	Sluice.bSluice = true;
	Access::BarrierPieces(*Reach).Add(Sluice.Key, Sluice);
	// A face is keyed by the higher of its two cells: {5, 7, 0} parts rows 6 and 7, and {5, 7, 1}
	// parts columns 4 and 5.
	EXPECT_TRUE(Access::IsFaceClosed(*Reach, 5, 7, 5, 6));
	EXPECT_TRUE(Access::IsFaceClosed(*Reach, 5, 6, 5, 7)) << "either order";
	EXPECT_FALSE(Access::IsFaceClosed(*Reach, 5, 8, 5, 7)) << "the next face along";
	EXPECT_FALSE(Access::IsFaceClosed(*Reach, 4, 7, 5, 7)) << "the Dir 1 face of the same cell";

	// The map holds its own copy, so the piece has to be opened there; changing the local Sluice
	// would do nothing.
	Access::BarrierPieces(*Reach).Find(Sluice.Key)->bOpen = true;
	EXPECT_FALSE(Access::IsFaceClosed(*Reach, 5, 7, 5, 6)) << "an open sluice does not close its face";

	FBarrierPiece Wall;
	Wall.Key = {5, 7, 1};
	Access::BarrierPieces(*Reach).Add(Wall.Key, Wall);
	EXPECT_TRUE(Access::IsFaceClosed(*Reach, 4, 7, 5, 7));
}
