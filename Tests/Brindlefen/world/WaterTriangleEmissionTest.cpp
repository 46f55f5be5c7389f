#include "WaterSurfaceTestScene.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
	FWaterVertex At(double X, double Y, double Z, double DepthAboveGround, double FlowX = 0.0, double FlowY = 0.0,
		double Foam = 0.0)
	{
		return {X, Y, Z, DepthAboveGround, FlowX, FlowY, Foam};
	}

	/** The water vertex of grid vertex (I, J) at height Z with DepthAboveGround D. */
	FWaterVertex AtVertex(int32 I, int32 J, double Z, double D)
	{
		// Grid vertices stand 75 apart and vertex 504 lies at 0, because 504 * 75 = 37800. Vertex
		// 100 is therefore at -30300.
		return At(I * 75.0 - 37800.0, J * 75.0 - 37800.0, Z, D);
	}

	FVector Position(const FWaterVertex& V)
	{
		return FVector(V.X, V.Y, V.Z);
	}

	FWaterVertex Lerp(const FWaterVertex& P, const FWaterVertex& Q, double T)
	{
		// All seven fields take the same weight, so a crossing gets its depth, flow and foam from
		// the same place on the edge as its position.
		return {P.X + (Q.X - P.X) * T, P.Y + (Q.Y - P.Y) * T, P.Z + (Q.Z - P.Z) * T,
			P.DepthAboveGround + (Q.DepthAboveGround - P.DepthAboveGround) * T, P.FlowX + (Q.FlowX - P.FlowX) * T,
			P.FlowY + (Q.FlowY - P.FlowY) * T, P.Foam + (Q.Foam - P.Foam) * T};
	}

	/** The unit normal of (V2 - V0) x (V1 - V0), worked out component by component. */
	FVector FaceNormal(const FWaterVertex& V0, const FWaterVertex& V1, const FWaterVertex& V2)
	{
		// V2 comes before V1 in the cross product, which makes the normal point up for the winding
		// used in these tests. The triangle needs an area: with its corners on one line Length is
		// 0 and the division gives no usable normal.
		const double Ax = V2.X - V0.X, Ay = V2.Y - V0.Y, Az = V2.Z - V0.Z;
		const double Bx = V1.X - V0.X, By = V1.Y - V0.Y, Bz = V1.Z - V0.Z;
		const FVector N(Ay * Bz - Az * By, Az * Bx - Ax * Bz, Ax * By - Ay * Bx);
		const double Length = std::sqrt(N.X * N.X + N.Y * N.Y + N.Z * N.Z);
		return FVector(N.X / Length, N.Y / Length, N.Z / Length);
	}

	class WaterTriangleEmissionTest : public WaterSurfaceTest
	{
	protected:
		void Emit(const FWaterVertex& V0, const FWaterVertex& V1, const FWaterVertex& V2, int32 Col = 100,
			int32 Row = 100)
		{
			Access::EmitWaterTriangle(*Reach, Context, V0, V1, V2, Col, Row);
		}

		// Col and Row have no defaults here, because the cell decides whether a triangle beside a
		// barrier is refined.
		void Refine(const FWaterVertex& V0, const FWaterVertex& V1, const FWaterVertex& V2, int32 Col, int32 Row)
		{
			Access::RefineShoreTriangle(*Reach, Context, V0, V1, V2, Col, Row);
		}

		void Clear() { Context = FWaterEmitContext(); }

		const FMeshSectionBuffers& Out() const { return Context.SurfaceBuffers; }
		int32 TriangleCount() const { return Out().Triangles.Num() / 3; }

		/** The two main triangles' corners of a cell whose corners stand D over the ground. */
		void CellCorners(int32 C, int32 R, double D, FWaterVertex (&Corners)[4])
		{
			// The corners run around the cell, so corners 0, 2, 1 form a triangle that winds
			// upward and whose first edge is the cell's diagonal. The midpoint of that edge is the
			// cell's centre.
			Corners[0] = AtVertex(C, R, -590.0, D);
			Corners[1] = AtVertex(C + 1, R, -590.0, D);
			Corners[2] = AtVertex(C + 1, R + 1, -590.0, D);
			Corners[3] = AtVertex(C, R + 1, -590.0, D);
		}

		FWaterEmitContext Context;
	};
}

TEST_F(WaterTriangleEmissionTest, GroundClipKeepsThePartAboveTheGround)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	const FWaterVertex A = At(0.0, 0.0, 10.0, 10.0);
	const FWaterVertex B = At(80.0, 80.0, 12.0, -10.0);
	const FWaterVertex C = At(80.0, 0.0, 14.0, -30.0);

	Emit(At(0, 0, 0, 0.0), At(80, 80, 0, -1.0), At(80, 0, 0, 0.0));
	EXPECT_TRUE(Out().Vertices.IsEmpty()) << "a depth of exactly 0 is dry";

	// One wet corner: it and the two crossings, which lie on the ground.
	Emit(A, B, C);
	ASSERT_EQ(Out().Vertices.Num(), 3);
	EXPECT_EQ(Out().Vertices[0], Position(A));
	EXPECT_EQ(Out().Vertices[1], Position(Lerp(A, B, 0.5)));
	EXPECT_EQ(Out().Vertices[2], Position(Lerp(C, A, 0.75)));
	EXPECT_FLOAT_EQ(Out().VertexColors[0].A, static_cast<float>(10.0 / 90.0));
	EXPECT_EQ(Out().VertexColors[1].A, 0.0f);
	EXPECT_EQ(Out().VertexColors[2].A, 0.0f);
	EXPECT_EQ(Out().Triangles, (TArray<int32>{0, 1, 2}));

	// Two wet corners: a quadrilateral as a fan of two.
	Clear();
	Emit(A, At(80.0, 80.0, 12.0, 20.0), C);
	ASSERT_EQ(Out().Vertices.Num(), 4);
	EXPECT_EQ(Out().Triangles, (TArray<int32>{0, 1, 2, 0, 2, 3}));

	// Fans continue from the vertices already there.
	Emit(A, At(80.0, 80.0, 12.0, 95.0), At(80.0, 0.0, 14.0, 180.0));
	ASSERT_EQ(Out().Vertices.Num(), 7);
	EXPECT_EQ(Out().Triangles.Num(), 9);
	EXPECT_EQ(Out().Triangles[6], 4);
	EXPECT_EQ(Out().Triangles[8], 6);
	EXPECT_FLOAT_EQ(Out().VertexColors[5].A, 95.0f / 90.0f > 1.0f ? 1.0f : 95.0f / 90.0f);
	EXPECT_EQ(Out().VertexColors[6].A, 1.0f);
	EXPECT_TRUE(IsWellFormed(Out()));
	EXPECT_TRUE(WindsUpward(Out()));

	// A corner exactly on the ground between two wet ones ends both of its edges: it comes twice, wherever it is.
	const FVector G(80.0, 80.0, 12.0);
	const FVector W(80.0, 0.0, 14.0);
	const FWaterVertex OnGround = At(G.X, G.Y, G.Z, 0.0);
	const FWaterVertex Wet = At(W.X, W.Y, W.Z, 20.0);
	const FVector P = Position(A);
	const struct
	{
		FWaterVertex V0, V1, V2;
		TArray<FVector> Expected;
	} Rotations[] = {
		{A, OnGround, Wet, {P, G, G, W}},
		{OnGround, Wet, A, {G, W, P, G}},
		{Wet, A, OnGround, {W, P, G, G}},
	};
	for (const auto& Rotation : Rotations)
	{
		Clear();
		Emit(Rotation.V0, Rotation.V1, Rotation.V2);
		EXPECT_EQ(Out().Vertices, Rotation.Expected);
		EXPECT_EQ(Out().Triangles, (TArray<int32>{0, 1, 2, 0, 2, 3}));
	}
}

TEST_F(WaterTriangleEmissionTest, FaceNormalPlainColourAndTextureCoordinatesWithoutTheLooks)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	const FWaterVertex V0 = At(-750.0, 1500.0, 100.0, 45.0);
	const FWaterVertex V1 = At(-675.0, 1575.0, 130.0, 45.0);
	const FWaterVertex V2 = At(-675.0, 1500.0, 110.0, 45.0);
	Emit(V0, V1, V2);
	ASSERT_EQ(Out().Normals.Num(), 3);
	// V2 - V0 = (75, 0, 10) and V1 - V0 = (75, 75, 30) give (-750, -1500, 5625) before scaling, so
	// Z ends up at about 0.96.
	const FVector Expected = FaceNormal(V0, V1, V2);
	for (const FVector& Normal : Out().Normals)
	{
		EXPECT_NEAR(Normal.X, Expected.X, 1e-15);
		EXPECT_NEAR(Normal.Y, Expected.Y, 1e-15);
		EXPECT_NEAR(Normal.Z, Expected.Z, 1e-15);
	}
	EXPECT_GT(Expected.Z, 0.0);
	EXPECT_EQ(Out().UV0[1], FVector2D(-675.0 * 0.001, 1575.0 * 0.001));
	EXPECT_EQ(Out().VertexColors[0], FLinearColor(0.08f, 0.45f, 0.57f, 0.5f));
	EXPECT_TRUE(Out().UV1.IsEmpty());
	EXPECT_TRUE(Out().UV2.IsEmpty());

	// A triangle without area has no normal.
	Clear();
	Emit(At(0, 0, 0, 5.0), At(10, 10, 0, 5.0), At(20, 20, 0, 5.0));
	ASSERT_EQ(Out().Normals.Num(), 3);
	EXPECT_EQ(Out().Normals[0], FVector(0.0, 0.0, 0.0));
}

TEST_F(WaterTriangleEmissionTest, FlowLookBendsNormalsUpAndColoursByFlow)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	const FWaterVertex V0 = At(-750.0, 1500.0, 100.0, 45.0, 0.5, -0.25, 0.7);
	const FWaterVertex V1 = At(-675.0, 1575.0, 130.0, 45.0);
	const FWaterVertex V2 = At(-675.0, 1500.0, 110.0, 45.0);
	Emit(V0, V1, V2);
	const FVector Face = FaceNormal(V0, V1, V2);
	// Bent is up + 0.22 * (Face - up): the look keeps 22 percent of the face normal's lean, then
	// scales back to length 1.
	const FVector Bent(0.22 * Face.X, 0.22 * Face.Y, 1.0 + 0.22 * (Face.Z - 1.0));
	const FVector Expected = Bent / std::sqrt(Bent.X * Bent.X + Bent.Y * Bent.Y + Bent.Z * Bent.Z);
	EXPECT_NEAR(Out().Normals[0].X, Expected.X, 1e-15);
	EXPECT_NEAR(Out().Normals[0].Y, Expected.Y, 1e-15);
	EXPECT_NEAR(Out().Normals[0].Z, Expected.Z, 1e-15);
	// Red and green hold the flow moved from -1..1 to 0..1: 0.5 + 0.5 * 0.5 = 0.75 and 0.5 - 0.5 *
	// 0.25 = 0.375. Blue is the foam, and alpha is still the depth over 90.
	EXPECT_EQ(Out().VertexColors[0], FLinearColor(0.75f, 0.375f, 0.7f, 0.5f));
	EXPECT_EQ(Out().VertexColors[1], FLinearColor(0.5f, 0.5f, 0.0f, 0.5f));

	Clear();
	Emit(At(0, 0, 0, 5.0), At(10, 10, 0, 5.0), At(20, 20, 0, 5.0));
	EXPECT_EQ(Out().Normals[0], FVector(0.0, 0.0, 1.0)) << "a triangle without area faces straight up";
}

TEST_F(WaterTriangleEmissionTest, DepthLookBendsNormalsButKeepsThePlainColour)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterDepthLook")));
	Emit(At(0, 0, 0, 5.0), At(10, 10, 0, 5.0), At(20, 20, 0, 5.0));
	EXPECT_EQ(Out().Normals[0], FVector(0.0, 0.0, 1.0));
	EXPECT_EQ(Out().VertexColors[0], FLinearColor(0.08f, 0.45f, 0.57f, 5.0f / 90.0f));
}

TEST_F(WaterTriangleEmissionTest, WetFractionIsTheBilinearShareOfWetCells)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	SetWater(200, 200, 0.2);
	const auto Fraction = [this](double I, double J)
	{
		return Access::WetFractionAt(*Reach, I * 75.0 - 37800.0, J * 75.0 - 37800.0);
	};
	EXPECT_NEAR(Fraction(200.5, 200.5), 1.0, 1e-12) << "the centre of a wet cell among dry ones";
	EXPECT_NEAR(Fraction(200.0, 200.5), 0.5, 1e-12);
	EXPECT_NEAR(Fraction(200.0, 200.0), 0.25, 1e-12);
	EXPECT_NEAR(Fraction(200.25, 200.5), 0.75, 1e-12) << "a quarter cell from the wet centre toward the dry one";
	SetWater(199, 199, 0.2);
	SetWater(200, 199, 0.0029);
	EXPECT_NEAR(Fraction(200.0, 200.0), 0.5, 1e-12) << "too shallow a cell counts as dry";
	SetWater(200, 199, 0.003);
	EXPECT_NEAR(Fraction(200.0, 200.0), 0.75, 1e-12);

	// Beyond the grid's edge the missing cells count as dry.
	SetWater(0, 500, 0.2);
	EXPECT_NEAR(Fraction(0.0, 500.5), 0.5, 1e-12);
	EXPECT_EQ(Fraction(-30.0, 500.5), 0.0);
	SetWater(1007, 1007, 0.2);
	EXPECT_NEAR(Fraction(1008.0, 1008.0), 0.25, 1e-12);
}

TEST_F(WaterTriangleEmissionTest, FineShoreKeepsThePartsOverWetEnoughCells)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterStitchedShore -WorldWaterFineShore")));
	// A lone wet cell: its corners have a wet fraction of 0.25, its edge midpoints 0.5, its centre 1.
	SetWater(100, 100, 0.2);
	FWaterVertex V[4];
	CellCorners(100, 100, 5.0, V);
	V[0].DepthAboveGround = 4.0;
	V[2].DepthAboveGround = 8.0;
	Refine(V[0], V[2], V[1], 100, 100);
	// Sub-triangles cut at 0.4 give 4, 4, 4 and 3 corners: fans of 2, 2, 2 and 1.
	EXPECT_EQ(TriangleCount(), 7);
	EXPECT_EQ(Out().Vertices.Num(), 21);
	EXPECT_TRUE(IsWellFormed(Out()));
	EXPECT_TRUE(WindsUpward(Out()));
	// The first part starts where the edge from corner 0 to the centre crosses 0.4.
	const FWaterVertex Centre = Lerp(V[0], V[2], 0.5);
	const FWaterVertex Crossing = Lerp(V[0], Centre, (0.4 - 0.25) / (1.0 - 0.25));
	EXPECT_NEAR(Out().Vertices[0].X, Crossing.X, 1e-9);
	EXPECT_NEAR(Out().Vertices[0].Y, Crossing.Y, 1e-9);
	EXPECT_NEAR(Out().VertexColors[0].A, Crossing.DepthAboveGround / 90.0, 1e-6)
		<< "the crossing's depth is interpolated, not set to 0";
	// The other parts, in order: from the centre, from the midpoint of the edge from corner 1 to corner 0, and the
	// middle one from the centre again; each part's first kept point starts its fan.
	const FWaterVertex Midpoint = Lerp(V[1], V[0], 0.5);
	for (const auto& [Index, Start] : {std::pair(6, Centre), std::pair(12, Midpoint), std::pair(18, Centre)})
	{
		EXPECT_NEAR(Out().Vertices[Index].X, Start.X, 1e-9) << Index;
		EXPECT_NEAR(Out().Vertices[Index].Y, Start.Y, 1e-9) << Index;
	}
}

TEST_F(WaterTriangleEmissionTest, FineShoreLeavesSomeTrianglesWhole)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterStitchedShore -WorldWaterFineShore")));
	const auto RefinedTriangles = [this](int32 C, int32 R, double D)
	{
		Clear();
		SetWater(C, R, 0.2);
		FWaterVertex V[4];
		CellCorners(C, R, D, V);
		Refine(V[0], V[2], V[1], C, R);
		return TriangleCount();
	};
	EXPECT_EQ(RefinedTriangles(100, 100, 5.0), 7);
	EXPECT_EQ(RefinedTriangles(120, 100, 20.0), 7) << "20 cm is still shallow";
	EXPECT_EQ(RefinedTriangles(140, 100, 20.5), 1) << "deeper than 20 cm: whole";

	// Every point wet enough: whole, not as four parts.
	for (int32 X = 199; X <= 201; ++X)
	{
		for (int32 Y = 99; Y <= 101; ++Y)
		{
			SetWater(X, Y, 0.2);
		}
	}
	EXPECT_EQ(RefinedTriangles(200, 100, 5.0), 1);

	// A block of 2 x 2 cells, the triangle in its south-west cell: only the first corner, at 0.25, is below 0.4.
	// Its sub-triangle loses that corner (a fan of 2) and the other three stay whole.
	for (const FIntPoint& Cell : {FIntPoint(600, 100), FIntPoint(601, 100), FIntPoint(600, 101), FIntPoint(601, 101)})
	{
		SetWater(Cell.X, Cell.Y, 0.2);
	}
	EXPECT_EQ(RefinedTriangles(600, 100, 5.0), 2 + 1 + 1 + 1);
	// The same block, the triangle in the cell north-east of it: only the far corner, at 0.25, is below 0.4, and
	// the first corner lies amid the block.
	for (const FIntPoint& Cell : {FIntPoint(699, 99), FIntPoint(700, 99), FIntPoint(699, 100)})
	{
		SetWater(Cell.X, Cell.Y, 0.2);
	}
	EXPECT_EQ(RefinedTriangles(700, 100, 5.0), 1 + 2 + 1 + 1);

	// Far from any water every part lies below 0.4 and nothing is emitted.
	Clear();
	FWaterVertex Far[4];
	CellCorners(300, 300, 5.0, Far);
	Refine(Far[0], Far[2], Far[1], 300, 300);
	EXPECT_EQ(TriangleCount(), 0);

	// Beside a closed piece: whole; beside an open sluice: refined.
	const FBarrierKey Sluice = PlaceGridPiece(400, 100, 400, 101, true);
	EXPECT_EQ(RefinedTriangles(400, 100, 5.0), 1);
	SetPieceOpen(Sluice, true);
	EXPECT_EQ(RefinedTriangles(400, 100, 5.0), 7);
	PlaceGridPiece(420, 100, 419, 100);
	EXPECT_EQ(RefinedTriangles(420, 100, 5.0), 1);
	PlaceGridPiece(441, 100, 440, 100);
	EXPECT_EQ(RefinedTriangles(440, 100, 5.0), 1);

	// Around the demo dam: whole on rows 254 to 256, columns 496 to 509.
	PlaceDemoGate(false);
	EXPECT_EQ(RefinedTriangles(496, 254, 5.0), 1);
	EXPECT_EQ(RefinedTriangles(509, 256, 5.0), 1);
	EXPECT_EQ(RefinedTriangles(503, 255, 5.0), 1);
	EXPECT_EQ(RefinedTriangles(495, 256, 5.0), 7);
	EXPECT_EQ(RefinedTriangles(510, 254, 5.0), 7);
	EXPECT_EQ(RefinedTriangles(503, 257, 5.0), 7);
	EXPECT_EQ(RefinedTriangles(506, 253, 5.0), 7);
}

TEST_F(WaterTriangleEmissionTest, WithoutFineShoreEveryTriangleIsWhole)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterFineShore")));
	SetWater(100, 100, 0.2);
	FWaterVertex V[4];
	CellCorners(100, 100, 5.0, V);
	Refine(V[0], V[2], V[1], 100, 100);
	EXPECT_EQ(TriangleCount(), 1) << "the fine shore needs the stitched shore";
}
