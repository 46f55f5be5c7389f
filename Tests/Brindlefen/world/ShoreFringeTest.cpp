#include "WaterSurfaceTestScene.h"

#include <map>
#include <set>
#include <utility>

namespace
{
	class ShoreFringeTest : public WaterSurfaceTest
	{
	protected:
		/** Runs the fringe over these cells alone, into fresh buffers. */
		const FMeshSectionBuffers& Fringe(std::initializer_list<FIntPoint> Cells)
		{
			Context = FWaterEmitContext();
			TSet<int32> FringeCells;
			for (const FIntPoint& Cell : Cells)
			{
				FringeCells.Add(Cell.X + Cell.Y * 1008);
			}
			Access::EmitShoreFringe(*Reach, Context, Flow, FringeCells);
			return Context.SurfaceBuffers;
		}

		/** The emitted vertices standing at grid vertex (I, J). */
		static TArray<FVector> VerticesAt(const TArray<FVector>& Vertices, int32 I, int32 J)
		{
			TArray<FVector> Found;
			for (const FVector& V : Vertices)
			{
				if (V.X == I * 75.0 - 37800.0 && V.Y == J * 75.0 - 37800.0)
				{
					Found.Add(V);
				}
			}
			return Found;
		}

		double Level(int32 X, int32 Y) { return Model().SurfaceLevel(X, Y) * 100.0; }

		FWaterEmitContext Context;
	};
}

TEST_F(ShoreFringeTest, PlainFringeIsAFlatSheetAtTheNeighboursLevel)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterShoreFringe")));
	SetWater(100, 99, 0.3);
	const double L = Level(100, 99);

	// Every corner under water: both triangles, flat at L.
	const FMeshSectionBuffers& All = Fringe({{100, 100}});
	ASSERT_EQ(All.Vertices.Num(), 6);
	for (const FVector& V : All.Vertices)
	{
		EXPECT_EQ(V.Z, L);
	}
	EXPECT_EQ(All.Vertices[0], FVector(100 * 75.0 - 37800.0, 100 * 75.0 - 37800.0, L));
	EXPECT_EQ(All.Vertices[1], FVector(101 * 75.0 - 37800.0, 101 * 75.0 - 37800.0, L));
	EXPECT_EQ(All.Vertices[2], FVector(101 * 75.0 - 37800.0, 100 * 75.0 - 37800.0, L)) << "corner 1";
	EXPECT_EQ(All.Vertices[4], FVector(100 * 75.0 - 37800.0, 101 * 75.0 - 37800.0, L)) << "corner 3";
	EXPECT_TRUE(WindsUpward(All));

	// Only the corners shared with the wet neighbour under water: the first triangle loses its dry corner, and
	// the second still comes (corner 0 is under water) as a sliver at corner 0.
	SetGround(100, 101, L + 10.0);
	SetGround(101, 101, L + 10.0);
	EXPECT_EQ(Fringe({{100, 100}}).Vertices.Num(), 4 + 3);

	// A neighbour whose level stands no more than 1.5 cm over its lower shared corner sets no level.
	SetGround(100, 100, L - 1.4);
	SetGround(101, 100, L - 1.3);
	EXPECT_TRUE(Fringe({{100, 100}}).Vertices.IsEmpty());
	SetGround(100, 100, L - 1.6);
	EXPECT_EQ(Fringe({{100, 100}}).Vertices.Num(), 3 + 3) << "a sliver at corner 0 from each triangle";
}

TEST_F(ShoreFringeTest, PlainFringeTakesTheLowerLevelAndOnlyAgreeingSidesDecide)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterShoreFringe")));
	// Corners 1 and 3 low, 0 and 2 high; water south (neighbour 0) and north (neighbour 2) of the fringe cell.
	SetGround(100, 100, -570.0);
	SetGround(101, 100, -600.0);
	SetGround(101, 101, -570.0);
	SetGround(100, 101, -600.0);
	SetWater(100, 99, 0.3);
	SetWater(100, 101, 0.4);
	ASSERT_NEAR(Level(100, 101) - Level(100, 99), 10.0, 1e-9);

	// L is the south level; the north water is 10 cm higher and does not decide: one triangle, its corner 1.
	const FMeshSectionBuffers& One = Fringe({{100, 100}});
	ASSERT_EQ(One.Vertices.Num(), 3);
	for (const FVector& V : One.Vertices)
	{
		EXPECT_EQ(V.Z, Level(100, 99));
	}

	// North water 2 cm lower: it sets L and agrees, so both sides decide.
	SetWater(100, 101, 0.28);
	const FMeshSectionBuffers& Both = Fringe({{100, 100}});
	EXPECT_EQ(Both.Vertices.Num(), 6);
	EXPECT_EQ(Both.Vertices[0].Z, Level(100, 101));

	// North water exactly 4 cm higher does not agree either (corners 0 and 2 over both levels).
	SetGround(100, 100, -540.0);
	SetGround(101, 101, -540.0);
	SetWater(100, 99, 0.5, -6.0);
	SetWater(100, 101, 0.54, -6.0);
	ASSERT_EQ(Level(100, 101) - Level(100, 99), 4.0);
	EXPECT_EQ(Fringe({{100, 100}}).Vertices.Num(), 3);
}

TEST_F(ShoreFringeTest, PlainFringeLevelComesOnlyFromWaterClearOfItsCorners)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterShoreFringe")));
	// South water at exactly -550 cm, north water at exactly -540 cm over corners 2 and 3 at -600 cm.
	SetWater(100, 99, 0.5, -6.0);
	SetWater(100, 101, 0.6, -6.0);
	ASSERT_EQ(Level(100, 99), -550.0);
	ASSERT_EQ(Level(100, 101), -540.0);
	const struct
	{
		double SouthCornersCm;
		double Expected;
	} Cases[] = {
		{-551.4, -540.0},
		{-551.5, -540.0}, // exactly 1.5 cm under the south water: still not clear of it
		{-551.6, -550.0},
	};
	for (const auto& Case : Cases)
	{
		SetGround(100, 100, Case.SouthCornersCm);
		SetGround(101, 100, Case.SouthCornersCm);
		const FMeshSectionBuffers& Out = Fringe({{100, 100}});
		ASSERT_FALSE(Out.Vertices.IsEmpty()) << Case.SouthCornersCm;
		for (const FVector& V : Out.Vertices)
		{
			EXPECT_EQ(V.Z, Case.Expected) << Case.SouthCornersCm;
		}
	}
}

TEST_F(ShoreFringeTest, PlainFringeCornersUnderWaterByMoreThanAThousandthOfAMillimetre)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterShoreFringe")));
	// Only the east neighbour is wet and it sets the level; corners 0 and 3 lie 10 cm under it, and its own
	// corners 1 and 2 only just: the sheet reaches toward it only when they count as under water.
	SetWater(101, 100, 0.5, -6.0);
	SetGround(100, 100, -561.5);
	SetGround(100, 101, -561.5);
	const struct
	{
		double Depth;
		bool bSheet;
	} Cases[] = {{0.00007, false}, {0.0002, true}};
	for (const auto& Case : Cases)
	{
		SetGround(101, 100, -551.5 - Case.Depth);
		SetGround(101, 101, -551.5 - Case.Depth);
		EXPECT_EQ(Fringe({{100, 100}}).Vertices.IsEmpty(), !Case.bSheet) << Case.Depth;
	}
}

TEST_F(ShoreFringeTest, PlainFringeCarriesNoFlowOrFoam)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterShoreFringe -BasinFlowLook")));
	SetWater(100, 99, 0.3);
	Flow.Reset(1008 * 1008);
	Flow.FindOrAdd(100 + 99 * 1008) = {0.01, 0.01, 1.0};
	const FMeshSectionBuffers& Out = Fringe({{100, 100}});
	ASSERT_EQ(Out.VertexColors.Num(), 6);
	for (const FLinearColor& Colour : Out.VertexColors)
	{
		EXPECT_EQ(FLinearColor(Colour.R, Colour.G, Colour.B, 1.0f), FLinearColor(0.5f, 0.5f, 0.0f, 1.0f));
	}
}

TEST_F(ShoreFringeTest, NoFringeAcrossAClosedPieceOrTheClosedDemoDam)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterShoreFringe")));
	SetWater(100, 99, 0.3);
	const FBarrierKey Sluice = PlaceGridPiece(100, 99, 100, 100, true);
	EXPECT_TRUE(Fringe({{100, 100}}).Vertices.IsEmpty());
	SetPieceOpen(Sluice, true);
	EXPECT_EQ(Fringe({{100, 100}}).Vertices.Num(), 6);

	for (int32 X = 496; X <= 510; ++X)
	{
		SetWater(X, 254, 0.3);
	}
	PlaceDemoGate(false);
	for (const int32 X : {497, 502, 508})
	{
		EXPECT_TRUE(Fringe({{X, 255}}).Vertices.IsEmpty()) << X;
	}
	EXPECT_EQ(Fringe({{496, 255}}).Vertices.Num(), 6);
	EXPECT_EQ(Fringe({{509, 255}}).Vertices.Num(), 6);
	Access::bDemoGateOpen(*Reach) = true;
	EXPECT_EQ(Fringe({{502, 255}}).Vertices.Num(), 6) << "the open gate cell";
	EXPECT_TRUE(Fringe({{501, 255}}).Vertices.IsEmpty());
	EXPECT_TRUE(Fringe({{503, 255}}).Vertices.IsEmpty());
}

TEST_F(ShoreFringeTest, StitchedEdgesAreTheNeighboursOwnVertices)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterStitchedShore")));
	// A pond over rows 95 to 99, columns 98 to 102, its depths within a centimetre or two.
	for (int32 Y = 95; Y <= 99; ++Y)
	{
		for (int32 X = 98; X <= 102; ++X)
		{
			SetWater(X, Y, 0.3 + 0.004 * ((X * 7 + Y * 3) % 5), -6.1 + 0.001 * (X - 100));
		}
	}
	const FMeshSectionBuffers& Alone = Fringe({{100, 100}});
	const double West = Vertex(100, 100, 100, 99).Z;
	const double East = Vertex(101, 100, 100, 99).Z;
	ASSERT_FALSE(VerticesAt(Alone.Vertices, 100, 100).IsEmpty());
	for (const FVector& V : VerticesAt(Alone.Vertices, 100, 100))
	{
		EXPECT_EQ(V.Z, West);
	}
	for (const FVector& V : VerticesAt(Alone.Vertices, 101, 100))
	{
		EXPECT_EQ(V.Z, East);
	}

	// In the whole surface every vertex on the pond's north edge has exactly one height.
	Access::RebuildWaterSurface(*Reach);
	const TArray<FVector>& Surface = Section(0)->Vertices;
	for (int32 I = 98; I <= 103; ++I)
	{
		const TArray<FVector> Here = VerticesAt(Surface, I, 100);
		ASSERT_FALSE(Here.IsEmpty()) << I;
		const double Expected = Vertex(I, 100, FMath::Clamp(I, 98, 102), 99).Z;
		for (const FVector& V : Here)
		{
			EXPECT_EQ(V.Z, Expected) << "vertex " << I;
		}
	}
	EXPECT_TRUE(WindsUpward(Access::WaterSurfaceTables(*Reach).Emit.SurfaceBuffers));
}

TEST_F(ShoreFringeTest, StitchedTrianglesFollowTheSidesInUse)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterStitchedShore")));
	// Water on any one side puts its two corners under water, and corner 0 or 2 with them: a part of each
	// triangle, one of them cut to its wet corner.
	for (const FIntPoint& Neighbour : {FIntPoint(100, 99), FIntPoint(101, 100), FIntPoint(100, 101), FIntPoint(99, 100)})
	{
		SetWater(Neighbour.X, Neighbour.Y, 0.3);
		EXPECT_EQ(Fringe({{100, 100}}).Vertices.Num(), 4 + 3) << Neighbour.X << ", " << Neighbour.Y;
		SetWater(Neighbour.X, Neighbour.Y, 0.0);
	}

	// From two opposite sides every corner is under water: both triangles whole, over the diagonal from corner 0.
	SetWater(100, 99, 0.3);
	SetWater(100, 101, 0.3);
	const auto At = [](int32 I, int32 J) { return FVector2D(I * 75.0 - 37800.0, J * 75.0 - 37800.0); };
	const FMeshSectionBuffers& Both = Fringe({{100, 100}});
	TArray<FVector2D> Corners;
	for (const FVector& V : Both.Vertices)
	{
		Corners.Add(FVector2D(V.X, V.Y));
	}
	EXPECT_EQ(Corners, (TArray<FVector2D>{At(100, 100), At(101, 101), At(101, 100), At(100, 100), At(100, 101),
						   At(101, 101)}));

	// North water that reaches only corner 3, corner 2 standing dry, and a pool beyond corner 1: corners 0 and 2
	// are dry, so only the second triangle comes, though the pool puts corner 1 under water.
	SetWater(100, 99, 0.0);
	SetGround(101, 101, -570.0);
	SetWater(101, 99, 0.3);
	ASSERT_GT(Vertex(101, 100, 100, 100).DepthAboveGround, 0.0);
	EXPECT_EQ(Fringe({{100, 100}}).Vertices.Num(), 3);

	// The same turned round: south water that reaches only corner 1, and a pool beyond corner 3.
	SetWater(100, 101, 0.0);
	SetWater(101, 99, 0.0);
	SetGround(101, 101, BaseGroundCm);
	SetWater(100, 99, 0.3);
	SetGround(100, 100, -570.0);
	SetWater(99, 101, 0.3);
	ASSERT_GT(Vertex(100, 101, 100, 100).DepthAboveGround, 0.0);
	EXPECT_EQ(Fringe({{100, 100}}).Vertices.Num(), 3);
}

TEST_F(ShoreFringeTest, StitchedFringeGivesWayWhereTheNeighboursDisagree)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterStitchedShore")));
	SetWater(100, 99, 0.3);
	EXPECT_EQ(Fringe({{100, 100}}).Vertices.Num(), 4 + 3) << "corners 2 and 3 lie under the ground";

	// The shared corner also averages a cell 10 cm higher: 5 cm over the neighbour's level.
	SetWater(99, 99, 0.4);
	ASSERT_GT(Vertex(100, 100, 100, 99).Z, Level(100, 99) + 4.0);
	EXPECT_TRUE(Fringe({{100, 100}}).Vertices.IsEmpty());
	SetWater(99, 99, 0.0);

	// A wet neighbour cut off by a wall borders corner 1, which the south water put under water.
	SetWater(101, 100, 0.3);
	EXPECT_FALSE(Fringe({{100, 100}}).Vertices.IsEmpty());
	PlaceGridPiece(100, 100, 101, 100);
	EXPECT_TRUE(Fringe({{100, 100}}).Vertices.IsEmpty());

	// The same from the other side: west water puts corner 0 under water, and the south water is walled off.
	Access::BarrierPieces(*Reach).Reset();
	SetWater(101, 100, 0.0);
	SetWater(99, 100, 0.3);
	EXPECT_FALSE(Fringe({{100, 100}}).Vertices.IsEmpty());
	PlaceGridPiece(100, 99, 100, 100);
	EXPECT_TRUE(Fringe({{100, 100}}).Vertices.IsEmpty());
}

TEST_F(ShoreFringeTest, StitchedCornersAgreeWithinAQuarterMillimetreAndFourCentimetresOverTheLevel)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterStitchedShore")));
	// Water at -550 cm south and east of the fringe cell and, behind a wall, south-east of it. Seen from the
	// south, corner 1 also averages the south-east cell; seen from the east it does not, so the two sides
	// put it a third of the south-east cell's extra height apart.
	SetWater(100, 99, 0.5, -6.0);
	SetWater(101, 100, 0.5, -6.0);
	PlaceGridPiece(101, 99, 101, 100);
	const struct
	{
		double ExtraCm;
		bool bFringe;
	} Apart[] = {{0.06, true}, {0.12, false}};
	for (const auto& Case : Apart)
	{
		SetWater(101, 99, 0.5 + Case.ExtraCm / 100.0, -6.0);
		ASSERT_NEAR(Vertex(101, 100, 100, 99).Z - Vertex(101, 100, 101, 100).Z, Case.ExtraCm / 3.0, 1e-9);
		EXPECT_EQ(Fringe({{100, 100}}).Vertices.IsEmpty(), !Case.bFringe) << Case.ExtraCm;
	}

	// Corner 0 seen from the south averages a cell 8 cm higher: exactly 4 cm over the south water, still drawn.
	Access::BarrierPieces(*Reach).Reset();
	SetWater(101, 99, 0.0);
	SetWater(101, 100, 0.0);
	SetWater(99, 99, 0.58, -6.0);
	ASSERT_EQ(Vertex(100, 100, 100, 99).Z, Level(100, 99) + 4.0);
	EXPECT_FALSE(Fringe({{100, 100}}).Vertices.IsEmpty());
}

TEST_F(ShoreFringeTest, StitchedCornersOfTheFringeCellItselfStayAtTheLevelWithoutFlow)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterStitchedShore -BasinFlowLook")));
	SetWater(100, 99, 0.3);
	// Higher, flowing water on the far diagonal of the fringe cell.
	SetWater(101, 101, 0.4);
	Flow.Reset(1008 * 1008);
	Flow.FindOrAdd(101 + 101 * 1008) = {0.01, 0.0, 1.0};
	ASSERT_GT(Vertex(101, 101, 100, 100).Z, Level(100, 99));

	Access::WaterSurfaceTables(*Reach).bUseShortcuts = true;
	const FMeshSectionBuffers& Out = Fringe({{100, 100}});
	bool bFound = false;
	for (int32 Index = 0; Index < Out.Vertices.Num(); ++Index)
	{
		if (Out.Vertices[Index].X == 101 * 75.0 - 37800.0 && Out.Vertices[Index].Y == 101 * 75.0 - 37800.0)
		{
			bFound = true;
			EXPECT_EQ(Out.Vertices[Index].Z, Level(100, 99));
			EXPECT_EQ(Out.VertexColors[Index].R, 0.5f) << "no flow";
			EXPECT_EQ(Out.VertexColors[Index].G, 0.5f) << "no flow";
			EXPECT_EQ(Out.VertexColors[Index].B, 0.0f) << "no foam";
		}
	}
	EXPECT_TRUE(bFound);
}
