#include "WaterPolygonClip.h"
#include "WaterSurfaceTestScene.h"

#include <cmath>

namespace
{
	/** World x or y of grid vertex I, cm. */
	double V(int32 I)
	{
		return I * 75.0 - 37800.0;
	}

	double TriangleArea(const FVector& P0, const FVector& P1, const FVector& P2)
	{
		return 0.5 * std::abs((P1.X - P0.X) * (P2.Y - P0.Y) - (P1.Y - P0.Y) * (P2.X - P0.X));
	}

	class PieceCutTest : public WaterSurfaceTest
	{
	protected:
		FPieceCutMap Cuts()
		{
			FPieceCutMap PieceCuts;
			Access::BuildPieceCuts(*Reach, PieceCuts);
			return PieceCuts;
		}

		/** Cell (100, 100)'s cut of a wall along x, 30 cm into the cell, whose blocked face leads to (100, 99). */
		static FPieceCut CutAlongRow()
		{
			FPieceCut Cut;
			Cut.Start = FVector2D(V(100) - 100.0, V(100) + 30.0);
			Cut.Direction = FVector2D(1.0, 0.0);
			Cut.Normal = FVector2D(0.0, 1.0);
			Cut.Length = 300.0;
			Cut.TopCm = -540.0;
			Cut.HalfWidth = 17.5;
			Cut.NeighbourCell = FIntPoint(100, 99);
			return Cut;
		}

		/** The same for a wall along y, X cm into the cell, whose blocked face leads to (99, 100). */
		static FPieceCut CutAlongColumn(double X)
		{
			FPieceCut Cut;
			Cut.Start = FVector2D(V(100) + X, V(100) - 100.0);
			Cut.Direction = FVector2D(0.0, 1.0);
			Cut.Normal = FVector2D(-1.0, 0.0);
			Cut.Length = 300.0;
			Cut.TopCm = -540.0;
			Cut.Side = -1.0;
			Cut.HalfWidth = 17.5;
			Cut.NeighbourCell = FIntPoint(99, 100);
			return Cut;
		}

		/** The patches of cell (100, 100) for these cuts alone. */
		FMeshSectionBuffers Patches(std::initializer_list<FPieceCut> Cuts)
		{
			FWaterEmitContext Context;
			Context.PieceCuts.FindOrAdd(100 * 1008 + 100).Append(Cuts);
			Access::FillPieceCutPatches(*Reach, Context, Flow);
			return Context.SurfaceBuffers;
		}

		/** The wall along x at 30 cm into cell row 100, from vertex column 100 to 102, on the faces to row 99. */
		FBarrierKey PlaceWallAlongRow(double TopCm = -540.0)
		{
			return PlaceFreePiece(FVector2D(V(100), V(100) + 30.0), FVector2D(V(102), V(100) + 30.0), TopCm,
				{{100, 100, 0}, {101, 100, 0}});
		}
	};
}

TEST_F(PieceCutTest, EveryCellNearAClosedFreePieceGetsItsSideAndNeighbour)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	const FBarrierKey Wall = PlaceWallAlongRow();
	// A face square to the piece line never decides a side.
	Access::BarrierPieces(*Reach).FindChecked(Wall).BlockedFaces.Add({101, 100, 1});
	const FPieceCutMap PieceCuts = Cuts();

	// Columns 99 to 103 and rows 99 to 101, rows first.
	ASSERT_EQ(PieceCuts.Num(), 15);
	int32 Order = 0;
	for (const auto& Pair : PieceCuts)
	{
		EXPECT_EQ(Pair.Key, (99 + Order / 5) * 1008 + 99 + Order % 5);
		++Order;
		ASSERT_EQ(Pair.Value.Num(), 1);
		const FPieceCut& Cut = Pair.Value[0];
		EXPECT_EQ(Cut.Start, FVector2D(V(100), V(100) + 30.0));
		EXPECT_EQ(Cut.Direction, FVector2D(1.0, 0.0));
		EXPECT_EQ(Cut.Normal, FVector2D(-0.0, 1.0));
		EXPECT_EQ(Cut.Length, 150.0);
		EXPECT_EQ(Cut.TopCm, -540.0);
		EXPECT_EQ(Cut.HalfWidth, 17.5);
	}
	struct FCase
	{
		int32 Col, Row;
		double Side;
		FIntPoint Neighbour;
	};
	const FCase Cases[] = {
		{100, 100, 1.0, {100, 99}},	 // over the face {100, 100, 0}, on its own side
		{101, 100, 1.0, {101, 99}},
		{100, 99, -1.0, {100, 100}}, // across that face
		{101, 99, -1.0, {101, 100}},
		{99, 100, 1.0, {-1, -1}},	 // no face touches: the centre, 7.5 cm over the line, decides
		{102, 101, 1.0, {-1, -1}},
		{103, 99, -1.0, {-1, -1}},
	};
	for (const FCase& Case : Cases)
	{
		const FPieceCut& Cut = PieceCuts.FindChecked(Case.Row * 1008 + Case.Col)[0];
		EXPECT_EQ(Cut.Side, Case.Side) << Case.Col << ", " << Case.Row;
		EXPECT_EQ(Cut.NeighbourCell, Case.Neighbour) << Case.Col << ", " << Case.Row;
	}
}

TEST_F(PieceCutTest, OnlyClosedUncoveredFreePiecesWithFacesAreCut)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	PlaceGridPiece(300, 300, 301, 300);
	PlaceFreePiece(FVector2D(V(200), V(200) + 30.0), FVector2D(V(201), V(200) + 30.0), -540.0, {{200, 200, 0}},
		true, true);
	PlaceFreePiece(FVector2D(V(400), V(400) + 30.0), FVector2D(V(401), V(400) + 30.0), -540.0, {});
	EXPECT_TRUE(Cuts().IsEmpty()) << "a grid piece, an open sluice and a piece without faces";

	const FBarrierKey Bottom = PlaceFreePiece(
		FVector2D(V(500), V(500) + 30.0), FVector2D(V(501), V(500) + 30.0), -540.0, {{500, 500, 0}});
	StackOn(Bottom);
	const FPieceCutMap PieceCuts = Cuts();
	EXPECT_EQ(PieceCuts.Num(), 3 * 4) << "the top of the stack, over columns 499 to 502 and rows 499 to 501";
	for (const auto& Pair : PieceCuts)
	{
		ASSERT_EQ(Pair.Value.Num(), 1) << "the piece below is not cut";
		EXPECT_EQ(Pair.Value[0].TopCm, -450.0);
	}

	// A sluice near the grid's corner: its cells are clamped into the grid, and its cut is thinner.
	Access::BarrierPieces(*Reach).Reset();
	Access::StackLinks(*Reach).Reset();
	PlaceFreePiece(FVector2D(V(0) + 10.0, V(0) + 30.0), FVector2D(V(1), V(0) + 30.0), -540.0, {{0, 0, 0}}, true);
	const FPieceCutMap Corner = Cuts();
	EXPECT_EQ(Corner.Num(), 3 * 2) << "columns 0 to 2, rows 0 and 1";
	EXPECT_TRUE(Corner.Contains(0));
	EXPECT_EQ(Corner.FindChecked(0)[0].HalfWidth, 9.0);

	// And near the far corner, where the cells stop at column and row 1007.
	Access::BarrierPieces(*Reach).Reset();
	PlaceFreePiece(FVector2D(V(1007), V(1007) + 45.0), FVector2D(V(1008) - 10.0, V(1007) + 45.0), -540.0,
		{{1007, 1007, 0}});
	const FPieceCutMap FarCorner = Cuts();
	EXPECT_EQ(FarCorner.Num(), 2 * 2) << "columns and rows 1006 and 1007";
	EXPECT_TRUE(FarCorner.Contains(1007 * 1008 + 1007));
}

TEST_F(PieceCutTest, TheFaceNearestThePieceMiddleDecidesAndTheFirstOfEqualsWins)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	// A diagonal wall whose middle lies as near the bottom face of cell (100, 100)
	// as its east face: both are 18.75 cm off in x and in y.
	const FVector2D Middle(V(100) + 56.25, V(100) + 18.75);
	const FVector2D Half(30.0, 30.0);
	const FBarrierKey BottomFirst = PlaceFreePiece(Middle - Half, Middle + Half, -540.0, {{100, 100, 0}, {101, 100, 1}});
	EXPECT_EQ(Cuts().FindChecked(100 * 1008 + 100)[0].NeighbourCell, FIntPoint(100, 99));

	Access::BarrierPieces(*Reach).Remove(BottomFirst);
	PlaceFreePiece(Middle - Half, Middle + Half, -540.0, {{101, 100, 1}, {100, 100, 0}});
	const FPieceCutMap EastFirst = Cuts();
	const FPieceCut& Cut = EastFirst.FindChecked(100 * 1008 + 100)[0];
	EXPECT_EQ(Cut.NeighbourCell, FIntPoint(101, 100));
	EXPECT_EQ(Cut.Side, 1.0) << "the cell lies on the Normal side, (-1, 1), of the line";

	// A middle 22.5 and 10 cm off the bottom face's middle, 15 and 27.5 cm off the east face's: the bottom face
	// decides, though listed second.
	Access::BarrierPieces(*Reach).Reset();
	const FVector2D NearerBottom(V(100) + 60.0, V(100) + 10.0);
	PlaceFreePiece(NearerBottom - Half, NearerBottom + Half, -540.0, {{101, 100, 1}, {100, 100, 0}});
	EXPECT_EQ(Cuts().FindChecked(100 * 1008 + 100)[0].NeighbourCell, FIntPoint(100, 99));

	// A centre exactly on the line counts as the Normal side.
	Access::BarrierPieces(*Reach).Reset();
	PlaceFreePiece(FVector2D(V(100), V(100) + 37.5), FVector2D(V(101), V(100) + 37.5), -540.0, {{100, 100, 0}});
	const FPieceCutMap OnLine = Cuts();
	EXPECT_EQ(OnLine.FindChecked(100 * 1008 + 99)[0].Side, 1.0);
	EXPECT_EQ(OnLine.FindChecked(99 * 1008 + 99)[0].Side, -1.0);
}

TEST_F(PieceCutTest, AFaceDecidesOnlyWhenItTouchesTheCellAndFacesTheLine)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	// A wall along y, 30 cm into column 100, over the faces to column 99 in rows 100 and 101 (normal (-1, 0)).
	PlaceFreePiece(FVector2D(V(100) + 30.0, V(100)), FVector2D(V(100) + 30.0, V(102)), -540.0,
		{{100, 100, 1}, {100, 101, 1}});
	struct FCase
	{
		int32 Col, Row;
		double Side;
		FIntPoint Neighbour;
	};
	const FCase Cases[] = {
		{100, 100, -1.0, {99, 100}},  // on the face's own side
		{99, 100, 1.0, {100, 100}},	  // across it
		{101, 100, -1.0, {-1, -1}},	  // in the face's row but touching no face: its centre decides
		{99, 103, 1.0, {-1, -1}},	  // in the column across the faces, in another row
	};
	const FPieceCutMap PieceCuts = Cuts();
	for (const FCase& Case : Cases)
	{
		const FPieceCut& Cut = PieceCuts.FindChecked(Case.Row * 1008 + Case.Col)[0];
		EXPECT_EQ(Cut.Side, Case.Side) << Case.Col << ", " << Case.Row;
		EXPECT_EQ(Cut.NeighbourCell, Case.Neighbour) << Case.Col << ", " << Case.Row;
	}

	// A steep wall over a face between rows: the face's normal meets the piece's at 0.0995, short of 0.1, and
	// never decides; at exactly 0.1 it does. (28.718955571031984, 285.75) has a direction whose x is exactly 0.1.
	struct FSteepCase
	{
		FVector2D Along;
		double Facing;
		FIntPoint Neighbour;
	};
	const FSteepCase Steep[] = {
		{{7.5, 75.0}, 1.0 / std::sqrt(101.0), {-1, -1}},
		{{28.718955571031984, 285.75}, 0.1, {100, 100}},
	};
	for (const FSteepCase& Case : Steep)
	{
		Access::BarrierPieces(*Reach).Reset();
		Access::FaceOwners(*Reach).Reset();
		const FVector2D Start(V(100), V(99));
		PlaceFreePiece(Start, Start + Case.Along, -540.0, {{100, 101, 0}});
		const FPieceCutMap SteepCuts = Cuts();
		const FPieceCut& Cut = SteepCuts.FindChecked(101 * 1008 + 100)[0];
		EXPECT_NEAR(Cut.Normal.Y, Case.Facing, 1e-15);
		EXPECT_EQ(Cut.NeighbourCell, Case.Neighbour) << Case.Facing;
	}

	// A piece 0.0008 mm long, its squared length under 1e-8, has no direction.
	Access::BarrierPieces(*Reach).Reset();
	PlaceFreePiece(FVector2D(V(300), V(300)), FVector2D(V(300) + 8e-5, V(300)), -540.0, {{300, 300, 0}});
	const FPieceCutMap ShortCuts = Cuts();
	const FPieceCut& Short = ShortCuts.FindChecked(300 * 1008 + 300)[0];
	EXPECT_EQ(Short.Direction, FVector2D(0.0, 0.0));
	EXPECT_NEAR(Short.Length, 8e-5, 1e-11);

	// Nor has one whose squared length is exactly 1e-8 in single precision (from x = 0 the length is exact).
	constexpr double LimitLength = 9.999999969612645e-5;
	ASSERT_EQ(LimitLength * LimitLength, static_cast<double>(1e-8f));
	Access::BarrierPieces(*Reach).Reset();
	PlaceFreePiece(FVector2D(V(504), V(300)), FVector2D(V(504) + LimitLength, V(300)), -540.0, {{504, 300, 0}});
	EXPECT_EQ(Cuts().FindChecked(300 * 1008 + 504)[0].Direction, FVector2D(0.0, 0.0));
}

TEST_F(PieceCutTest, TrianglesLoseThePartBeyondTheNearFaceAtEveryAngle)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	struct FCase
	{
		double Degrees;
		/** Where the line passes, from the cell's corner (100, 100), cm. */
		FVector2D Through;
		/** How far the piece runs each way from there, cm. */
		double Back, Ahead;
		double Side;
	};
	const FCase Cases[] = {
		{0.0, {0.0, 30.0}, 200.0, 200.0, 1.0},
		{30.0, {37.5, 37.5}, 200.0, 200.0, -1.0},
		{45.0, {20.0, 50.0}, 200.0, 200.0, 1.0},
		{100.0, {40.0, 10.0}, 200.0, 200.0, 1.0},
		// Ending inside the cell: the water past the end stays.
		{60.0, {30.0, 30.0}, 200.0, 20.0, -1.0},
	};
	for (const FCase& Case : Cases)
	{
		const double Radians = Case.Degrees * UE_PI / 180.0;
		const FVector2D Direction(std::cos(Radians), std::sin(Radians));
		FPieceCut Cut;
		Cut.Start = FVector2D(V(100), V(100)) + Case.Through - Direction * Case.Back;
		Cut.Direction = Direction;
		Cut.Normal = FVector2D(-Direction.Y, Direction.X);
		Cut.Length = Case.Back + Case.Ahead;
		Cut.TopCm = -500.0;
		Cut.Side = Case.Side;
		Cut.HalfWidth = 17.5;
		FWaterEmitContext Context;
		Context.PieceCuts.FindOrAdd(100 * 1008 + 100).Add(Cut);

		const auto Corner = [](int32 I, int32 J) { return FWaterVertex{V(I), V(J), -590.0, 8.5, 0.0, 0.0, 0.0}; };
		Access::EmitWaterTriangle(*Reach, Context, Corner(100, 100), Corner(101, 101), Corner(101, 100), 100, 100);
		Access::EmitWaterTriangle(*Reach, Context, Corner(100, 100), Corner(100, 101), Corner(101, 101), 100, 100);

		// What the cut should remove, by sampling the cell on a fine grid.
		const auto Removed = [&Cut](double X, double Y)
		{
			const double Along = (X - Cut.Start.X) * Cut.Direction.X + (Y - Cut.Start.Y) * Cut.Direction.Y;
			const double Across = (X - Cut.Start.X) * Cut.Normal.X + (Y - Cut.Start.Y) * Cut.Normal.Y;
			return Along >= 0.0 && Along <= Cut.Length && Cut.Side * Across <= Cut.HalfWidth;
		};
		constexpr int32 Samples = 600;
		int32 Kept = 0;
		for (int32 A = 0; A < Samples; ++A)
		{
			for (int32 B = 0; B < Samples; ++B)
			{
				Kept += Removed(V(100) + (A + 0.5) * 75.0 / Samples, V(100) + (B + 0.5) * 75.0 / Samples) ? 0 : 1;
			}
		}
		const double ExpectedArea = 5625.0 * Kept / (Samples * Samples);

		const FMeshSectionBuffers& Out = Context.SurfaceBuffers;
		double Area = 0.0;
		for (int32 T = 0; T < Out.Triangles.Num(); T += 3)
		{
			const FVector& P0 = Out.Vertices[Out.Triangles[T]];
			const FVector& P1 = Out.Vertices[Out.Triangles[T + 1]];
			const FVector& P2 = Out.Vertices[Out.Triangles[T + 2]];
			Area += TriangleArea(P0, P1, P2);
			// No part of a triangle lies strictly inside the removed region.
			const FVector Centre = (P0 + P1 + P2) / 3.0;
			EXPECT_FALSE(TriangleArea(P0, P1, P2) > 1e-6 && Removed(Centre.X, Centre.Y))
				<< Case.Degrees << " degrees: a sliver beyond the near face";
		}
		EXPECT_NEAR(Area, ExpectedArea, 3.0) << Case.Degrees << " degrees";
		EXPECT_TRUE(IsWellFormed(Out)) << Case.Degrees << " degrees";
		EXPECT_TRUE(WindsUpward(Out)) << Case.Degrees << " degrees";
		int32 Outlines = 0;
		TArray<FVector2D> Outlined;
		for (const FWaterOutline& Outline : Context.EmittedOutlines.FindChecked(100 * 1008 + 100))
		{
			++Outlines;
			EXPECT_LT(ShoelaceSum(Outline), 1e-9) << "outlines keep the triangles' winding";
			Outlined.Append(Outline);
		}
		EXPECT_GE(Outlines, 1) << Case.Degrees << " degrees: one outline per emitted polygon";
		// The outlines one after another are the emitted vertices, in order.
		ASSERT_EQ(Outlined.Num(), Out.Vertices.Num()) << Case.Degrees << " degrees";
		for (int32 Index = 0; Index < Outlined.Num(); ++Index)
		{
			EXPECT_EQ(Outlined[Index], FVector2D(Out.Vertices[Index].X, Out.Vertices[Index].Y)) << Case.Degrees;
		}
	}
}

TEST_F(PieceCutTest, TheFarSideOfACutCellTakesTheWaterAcrossTheBlockedFace)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	PlaceWallAlongRow(-540.0);
	for (int32 X = 100; X <= 101; ++X)
	{
		SetWater(X, 99, 0.6);  // at -550 cm, behind the wall
		SetWater(X, 100, 0.3); // at -580 cm, in front of it
	}
	Access::RebuildWaterSurface(*Reach);
	const FProcMeshSectionData* Surface = Section(0);
	ASSERT_NE(Surface, nullptr);

	// Cell (100, 100): its own water beyond the wall's near face, 47.5 cm from its
	// south edge on, and the water from behind the wall up to the far face, 12.5 cm.
	double OwnArea = 0.0;
	double PatchArea = 0.0;
	for (int32 T = 0; T < Surface->Triangles.Num(); T += 3)
	{
		const FVector& P0 = Surface->Vertices[Surface->Triangles[T]];
		const FVector& P1 = Surface->Vertices[Surface->Triangles[T + 1]];
		const FVector& P2 = Surface->Vertices[Surface->Triangles[T + 2]];
		const FVector Centre = (P0 + P1 + P2) / 3.0;
		if (Centre.X < V(100) || Centre.X > V(101) || Centre.Y < V(100) || Centre.Y > V(101))
		{
			continue;
		}
		const double Local = Centre.Y - V(100);
		EXPECT_FALSE(Local > 12.5 && Local < 47.5) << "water inside the wall";
		if (Centre.Z > -565.0)
		{
			EXPECT_LE(std::max({P0.Y, P1.Y, P2.Y}) - V(100), 12.5 + 1e-9);
			PatchArea += TriangleArea(P0, P1, P2);
		}
		else
		{
			EXPECT_GE(std::min({P0.Y, P1.Y, P2.Y}) - V(100), 47.5 - 1e-9);
			OwnArea += TriangleArea(P0, P1, P2);
		}
	}
	EXPECT_NEAR(OwnArea, 27.5 * 75.0, 1e-6);
	EXPECT_NEAR(PatchArea, 12.5 * 75.0, 1e-6);
	EXPECT_TRUE(WindsUpward(Access::WaterSurfaceTables(*Reach).Emit.SurfaceBuffers));
	EXPECT_TRUE(IsWellFormed(Access::WaterSurfaceTables(*Reach).Emit.SurfaceBuffers));

	// Too little water behind the wall gives no patch.
	for (int32 X = 100; X <= 101; ++X)
	{
		SetWater(X, 99, 0.0029);
	}
	Access::RebuildWaterSurface(*Reach);
	double Area = 0.0;
	for (int32 T = 0; T < Section(0)->Triangles.Num(); T += 3)
	{
		Area += TriangleArea(Section(0)->Vertices[Section(0)->Triangles[T]],
			Section(0)->Vertices[Section(0)->Triangles[T + 1]], Section(0)->Vertices[Section(0)->Triangles[T + 2]]);
	}
	EXPECT_NEAR(Area, 2.0 * 27.5 * 75.0, 1e-6) << "only the two cells' own water";
}

TEST_F(PieceCutTest, PatchesTakeTheNeighboursWaterAtEachEndOfTheFace)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	// Behind a wall along the row (neighbour south) or along the column (neighbour west), water at -550 cm with a
	// pool 10 cm higher beside one end of the face: that end's sample averages it, the other's does not, and the
	// patch runs straight from the one to the other across the cell.
	SetWater(99, 99, 0.6, -6.0);
	const struct
	{
		const char* Name;
		FPieceCut Cut;
		FIntPoint Behind;
		/** The vertex at the face's far end. */
		FIntPoint FarEnd;
		bool bAlongX;
	} Cases[] = {
		{"south", CutAlongRow(), {100, 99}, {101, 100}, true},
		{"west", CutAlongColumn(30.0), {99, 100}, {100, 101}, false},
	};
	for (const auto& Case : Cases)
	{
		SetWater(Case.Behind.X, Case.Behind.Y, 0.5, -6.0);
		const double Near = Vertex(100, 100, Case.Behind.X, Case.Behind.Y).Z;
		const double Far = Vertex(Case.FarEnd.X, Case.FarEnd.Y, Case.Behind.X, Case.Behind.Y).Z;
		ASSERT_EQ(Near, -545.0) << Case.Name;
		ASSERT_EQ(Far, -550.0) << Case.Name;
		const FMeshSectionBuffers Out = Patches({Case.Cut});
		ASSERT_FALSE(Out.Vertices.IsEmpty()) << Case.Name;
		for (const FVector& P : Out.Vertices)
		{
			const double Share = ((Case.bAlongX ? P.X : P.Y) - V(100)) / 75.0;
			EXPECT_NEAR(P.Z, Near + (Far - Near) * Share, 1e-9) << Case.Name;
		}
		SetWater(Case.Behind.X, Case.Behind.Y, 0.0);
	}

	// Only the south water now, flat at -550 cm; the face's ends at these heights, its far corners at -600 cm.
	SetWater(99, 99, 0.0);
	SetWater(100, 99, 0.5, -6.0);
	const struct
	{
		double NearGroundCm, FarGroundCm;
		bool bPatch;
	} Grounds[] = {
		{-551.0, -551.0, false}, // both samples 0.5 cm under the ground
		{-551.5, -551.5, false}, // both exactly at it
		{-552.0, -551.0, true},	 // one 0.5 cm over it
		{-551.0, -552.0, true},
	};
	for (const auto& Case : Grounds)
	{
		SetGround(100, 100, Case.NearGroundCm);
		SetGround(101, 100, Case.FarGroundCm);
		EXPECT_EQ(Patches({CutAlongRow()}).Vertices.IsEmpty(), !Case.bPatch)
			<< Case.NearGroundCm << ", " << Case.FarGroundCm;
	}
}

TEST_F(PieceCutTest, PatchesStayClearOfOtherPiecesCrestsAndEachOther)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	// Only the cell behind the wall holds water, so no piece is needed to keep it apart.
	SetWater(100, 99, 0.6);
	// The wall along the row, as the cell sees it, and a second wall along y at 20
	// cm into the cell, with no face of its own here.
	const FPieceCut AlongRow = CutAlongRow();
	FPieceCut AcrossRow = CutAlongColumn(20.0);
	AcrossRow.TopCm = -500.0;
	AcrossRow.Side = 1.0;
	AcrossRow.NeighbourCell = FIntPoint(-1, -1);

	// The same wall, its slab from 3e-5 cm into the cell on: it leaves a sliver 3e-5 cm wide in the west.
	FPieceCut NearWestEdge = AcrossRow;
	NearWestEdge.Start.X = V(100) + 3e-5 + 17.5;
	const int32 Cell = 100 * 1008 + 100;
	const FWaterOutline WestSquare({{V(100), V(100)}, {V(100) + 30.0, V(100)}, {V(100) + 30.0, V(101)}, {V(100), V(101)}});
	const FWaterOutline WestTriangle({{V(100), V(100)}, {V(100) + 30.0, V(100)}, {V(100), V(101)}});
	const FWaterOutline Speck({{V(100) + 10.0, V(100)}, {V(100) + 10.5, V(100)}, {V(100) + 10.5, V(100) + 0.8},
		{V(100) + 10.0, V(100) + 0.8}});

	struct FCase
	{
		const char* Name;
		TArray<FPieceCut> Cuts;
		bool bCrest;
		/** Water already drawn in the cell, if any. */
		FWaterOutline Earlier;
		/** The patch's area: the strip 12.5 cm deep along the cell's south edge, less what stands on it. */
		double Area;
	};
	const FCase Cases[] = {
		{"alone", {AlongRow}, false, {}, 12.5 * 75.0},
		{"crossed by another wall", {AlongRow, AcrossRow}, false, {}, 12.5 * (75.0 - 35.0)},
		{"crossed by another wall listed before it", {AcrossRow, AlongRow}, false, {}, 12.5 * (75.0 - 35.0)},
		{"crossed by another wall that leaves a sliver too thin to draw", {AlongRow, NearWestEdge}, false, {},
			12.5 * (75.0 - 35.0 - 3e-5)},
		{"under a spill crest over the east 25 cm", {AlongRow}, true, {}, 12.5 * 50.0},
		{"beside water already drawn in its west 30 cm", {AlongRow}, false, WestSquare, 12.5 * 45.0},
		// The triangle covers 30 (1 - y / 75) of the strip at y: 30 (12.5 - 12.5^2 / 150) in all.
		{"beside a triangle already drawn", {AlongRow}, false, WestTriangle, 12.5 * 75.0 - 343.75},
		{"beside a speck of 0.4 cm2 already drawn", {AlongRow}, false, Speck, 12.5 * 75.0 - 0.4},
	};
	for (const FCase& Case : Cases)
	{
		FWaterEmitContext Context;
		TArray<FPieceCut, TInlineAllocator<2>>& Cuts = Context.PieceCuts.FindOrAdd(Cell);
		Cuts.Append(Case.Cuts);
		if (Case.bCrest)
		{
			Context.SpillCrestCells.FindOrAdd(Cell).Add(
				{{V(101) - 25.0, V(100)}, {V(101) - 25.0, V(101)}, {V(101), V(101)}, {V(101), V(100)}, -560.0});
		}
		if (!Case.Earlier.IsEmpty())
		{
			Context.EmittedOutlines.FindOrAdd(Cell).Add(Case.Earlier);
		}
		Access::FillPieceCutPatches(*Reach, Context, Flow);
		double Area = 0.0;
		const FMeshSectionBuffers& Out = Context.SurfaceBuffers;
		for (int32 T = 0; T < Out.Triangles.Num(); T += 3)
		{
			Area += TriangleArea(
				Out.Vertices[Out.Triangles[T]], Out.Vertices[Out.Triangles[T + 1]], Out.Vertices[Out.Triangles[T + 2]]);
		}
		EXPECT_NEAR(Area, Case.Area, 1e-6) << Case.Name;
		for (const FVector& Normal : Out.Normals)
		{
			EXPECT_EQ(Normal, FVector(0.0, 0.0, 1.0)) << Case.Name;
		}
		for (const FVector& P : Out.Vertices)
		{
			EXPECT_NEAR(P.Z, -550.0, 1e-9) << Case.Name << ": flat at the level behind the wall";
		}
		EXPECT_TRUE(WindsUpward(Out)) << Case.Name;
		// Each emitted part's outline joins the cell's, after any that were there.
		const int32 Earlier = Case.Earlier.IsEmpty() ? 0 : 1;
		EXPECT_GT(Context.EmittedOutlines.FindChecked(Cell).Num(), Earlier) << Case.Name;
	}
}
