#include "CollisionQueryParams.h"
#include "Engine/World.h"
#include "LandscapeGridBuilder.h"
#include "ProceduralMeshComponent.h"
#include "ReachTestFixture.h"
#include "TraceObstacle.h"

#include <functional>

#include <gtest/gtest.h>

namespace
{
	// Ramp levels of model rows 0, 6 and 11 at the middle of the row, m.
	constexpr double LevelRow0 = 7.621991666666667;
	constexpr double LevelRow6 = 7.621991666666667 + 6 * 0.02018333333333326;
	constexpr double LevelRow11 = 7.621991666666667 + 11 * 0.02018333333333326;

	// The native-bed window alone: one landscape component of tile (3, 2), its
	// local vertex (m, i) being window vertex (m, i), grid vertex (378 + m, 252 + i).
	class NativeBedTest : public ReachTest
	{
	protected:
		void MakeWindow(std::function<double(int32 M, int32 I)> Height)
		{
			FLandscapeGridDesc Desc;
			Desc.Location = FVector(-9450.0, -18900.0, 0.0);
			Desc.ComponentsX = 1;
			Desc.ComponentsY = 1;
			Desc.HeightAt = Height;
			ASSERT_NE(SpawnLandscapeGrid(World, Desc), nullptr);
		}

		bool TraceWindow()
		{
			const FCollisionQueryParams Params(FName(TEXT("ReachSample")), false, Reach);
			return Access::TraceNativeWindow(*Reach, Params);
		}

		bool TraceAndBuildModel() { return TraceWindow() && Access::BuildNativeModel(*Reach); }

		FPatchModel& Model() { return *Access::NativeModel(*Reach); }

		const FProcMeshSectionData* Section(UProceduralMeshComponent* Mesh, int32 Index)
		{
			return Mesh->GetSectionData(Index);
		}

		bool HasVertexAt(const FProcMeshSectionData& Data, double X, double Y)
		{
			for (const FVector& Vertex : Data.Vertices)
			{
				if (FMath::Abs(Vertex.X - X) < 1e-6 && FMath::Abs(Vertex.Y - Y) < 1e-6)
				{
					return true;
				}
			}
			return false;
		}

	};

	// Flat ground at 740 cm; grid row 284 (window row 32, the south edge of model
	// row 0) raised to 860 cm from window column 116 (grid 494) eastward.
	double RaisedSouthEdge(int32 M, int32 I)
	{
		return I == 32 && M >= 116 ? 860.0 : 740.0;
	}
}

TEST_F(NativeBedTest, WindowHoldsTracedHeightsAndZeroEdits)
{
	MakeWindow([](int32 M, int32 I) { return 700.0 + 0.5 * M + 0.25 * I; });
	ASSERT_TRUE(TraceAndBuildModel());
	const TArray<double>& Heights = Access::NativeHeights(*Reach);
	ASSERT_EQ(Heights.Num(), 127 * 127);
	EXPECT_EQ(Heights[0], 700.0);
	EXPECT_EQ(Heights[40 * 127 + 123], 700.0 + 61.5 + 10.0);
	EXPECT_EQ(Heights[127 * 127 - 1], 700.0 + 63.0 + 31.5);
	const TArray<double>& Edits = Access::NativeEdits(*Reach);
	ASSERT_EQ(Edits.Num(), 127 * 127);
	for (double Edit : Edits)
	{
		ASSERT_EQ(Edit, 0.0);
	}
}

TEST_F(NativeBedTest, ModelCellsAreTheCornerMeansFilledToTheRampWithBoundariesAtBothEnds)
{
	MakeWindow(RaisedSouthEdge);
	ASSERT_TRUE(TraceAndBuildModel());
	FPatchModel& M = Model();
	EXPECT_EQ(M.Width, 20);
	EXPECT_EQ(M.Height, 12);
	EXPECT_DOUBLE_EQ(M.CellArea, 0.5625);
	EXPECT_FALSE(M.bSparse);

	struct FCase
	{
		int32 L, K;
		double Bed, Volume;
	};
	const FCase Cases[] = {
		{0, 0, 7.4, (LevelRow0 - 7.4) * 0.5625},
		{8, 0, 7.4, (LevelRow0 - 7.4) * 0.5625},
		{9, 0, 7.7, 0.0}, // two corners raised: above the level
		{10, 0, 8.0, 0.0},
		{19, 0, 8.0, 0.0},
		{10, 1, 7.4, (LevelRow0 + 0.02018333333333326 - 7.4) * 0.5625},
		{19, 11, 7.4, (LevelRow11 - 7.4) * 0.5625},
	};
	for (const FCase& Case : Cases)
	{
		const FPatchCell& Cell = M.CellRef(Case.L, Case.K);
		EXPECT_NEAR(Cell.Bed, Case.Bed, 1e-12) << Case.L << ", " << Case.K;
		EXPECT_NEAR(Cell.Volume, Case.Volume, 1e-12) << Case.L << ", " << Case.K;
	}

	// Every wet cell of the two end rows, row 0 first, against the ramp's end heights.
	ASSERT_EQ(M.Boundaries.size(), 9u + 20u);
	for (int32 L = 0; L < 9; ++L)
	{
		const FPatchBoundary& Boundary = M.Boundaries[L];
		EXPECT_EQ(Boundary.Cell, L);
		EXPECT_EQ(Boundary.OuterLevel, 7.6119);
		EXPECT_NEAR(Boundary.Sill, 7.4, 1e-12);
		EXPECT_EQ(Boundary.Conductance, 1.0);
	}
	for (int32 L = 0; L < 20; ++L)
	{
		const FPatchBoundary& Boundary = M.Boundaries[9 + L];
		EXPECT_EQ(Boundary.Cell, 11 * 20 + L);
		EXPECT_EQ(Boundary.OuterLevel, 7.8541);
	}
}

TEST_F(NativeBedTest, NoWaterOnModelRowZeroDropsTheModel)
{
	// Window row 32, the south edge of model row 0, above the ramp all across.
	MakeWindow([](int32, int32 I) { return I == 32 ? 900.0 : 740.0; });
	EXPECT_FALSE(TraceAndBuildModel());
	EXPECT_FALSE(Access::NativeModel(*Reach));
}

TEST_F(NativeBedTest, NoWaterOnModelRowElevenDropsTheModel)
{
	// Window row 44, the north edge of model row 11.
	MakeWindow([](int32, int32 I) { return I == 44 ? 900.0 : 740.0; });
	EXPECT_FALSE(TraceAndBuildModel());
	EXPECT_FALSE(Access::NativeModel(*Reach));
}

TEST_F(NativeBedTest, ABedExactlyAtTheLevelHoldsNoWater)
{
	// Window rows 43 and 44 at 784.4008333333333 cm put every bed of model row 11
	// exactly at its level, 7.844008333333333 m.
	MakeWindow([](int32, int32 I) { return I >= 43 ? 784.4008333333333 : 740.0; });
	EXPECT_FALSE(TraceAndBuildModel());
	EXPECT_FALSE(Access::NativeModel(*Reach));
}

TEST_F(NativeBedTest, WindowTraceThatMissesFails)
{
	// No landscape under the window at all.
	EXPECT_FALSE(TraceWindow());
}

TEST_F(NativeBedTest, WindowTraceThatHitsAnythingButTheLandscapeFails)
{
	MakeWindow([](int32, int32) { return 740.0; });
	const FVector Above(60 * 75 - 9450.0, 60 * 75 - 18900.0, 1000.0);
	ASSERT_NE(World->SpawnActor<ATraceObstacle>(Above, FRotator(0.0, 0.0, 0.0)), nullptr);
	EXPECT_FALSE(TraceWindow());
}

TEST_F(NativeBedTest, GroundMeshFollowsTheWindowWithItsEditsAndCollides)
{
	// Rising 2 cm per column eastward.
	MakeWindow([](int32 M, int32) { return 740.0 + 2.0 * M; });
	ASSERT_TRUE(TraceWindow());
	Access::NativeEdits(*Reach)[5 * 127 + 7] = -25.0;
	Access::BuildNativeBed(*Reach);

	const FProcMeshSectionData* Data = Section(Access::Ground(*Reach), 0);
	ASSERT_NE(Data, nullptr);
	EXPECT_TRUE(Data->bCreateCollision);
	ASSERT_EQ(Data->Vertices.Num(), 127 * 127);
	ASSERT_EQ(Data->Triangles.Num(), 126 * 126 * 6);
	EXPECT_EQ(Data->Vertices[0], FVector(-9450.0, -18900.0, 740.0));
	EXPECT_EQ(Data->Vertices[5 * 127 + 7], FVector(-9450.0 + 7 * 75, -18900.0 + 5 * 75, 740.0 + 14.0 - 25.0));
	EXPECT_EQ(Data->Vertices[127 * 127 - 1], FVector(0.0, -9450.0, 740.0 + 252.0));
	// The first quad: (0, 128, 1) and (0, 127, 128).
	EXPECT_EQ(Data->Triangles[0], 0);
	EXPECT_EQ(Data->Triangles[1], 128);
	EXPECT_EQ(Data->Triangles[2], 1);
	EXPECT_EQ(Data->Triangles[3], 0);
	EXPECT_EQ(Data->Triangles[4], 127);
	EXPECT_EQ(Data->Triangles[5], 128);

	// Inside: neighbours 150 cm apart differ by 4 cm; on the west edge the
	// clamped neighbour is the vertex itself, 75 cm from the other.
	const double Inner = FMath::Sqrt(4.0 * 4.0 + 150.0 * 150.0);
	const double Edge = FMath::Sqrt(2.0 * 2.0 + 150.0 * 150.0);
	struct FCase
	{
		int32 Index;
		FVector Normal;
	};
	const FCase Cases[] = {
		{60 * 127 + 60, FVector(-4.0 / Inner, 0.0, 150.0 / Inner)},
		{60 * 127 + 0, FVector(-2.0 / Edge, 0.0, 150.0 / Edge)},
		{0, FVector(-2.0 / Edge, 0.0, 150.0 / Edge)},
	};
	for (const FCase& Case : Cases)
	{
		const FVector& Normal = Data->Normals[Case.Index];
		EXPECT_NEAR(Normal.X, Case.Normal.X, 1e-12);
		EXPECT_NEAR(Normal.Y, Case.Normal.Y, 1e-12);
		EXPECT_NEAR(Normal.Z, Case.Normal.Z, 1e-12);
		const float S = static_cast<float>(1.0 - Case.Normal.Z);
		const FLinearColor& Colour = Data->VertexColors[Case.Index];
		EXPECT_FLOAT_EQ(Colour.R, 0.27f + 0.09f * S);
		EXPECT_FLOAT_EQ(Colour.G, 0.31f - 0.06f * S);
		EXPECT_FLOAT_EQ(Colour.B, 0.18f - 0.02f * S);
		EXPECT_EQ(Colour.A, 1.0f);
	}
	EXPECT_NEAR(Data->UV0[5 * 127 + 7].X, 0.56, 1e-12);
	EXPECT_NEAR(Data->UV0[5 * 127 + 7].Y, 0.40, 1e-12);
}

TEST_F(NativeBedTest, WaterSamplesBlendTheWetCellsOverTheGroundOfTheWindow)
{
	// A bumpy window, so that every corner of a quad tells: H(m, i) = 680 + 3 (m - 106)
	// + 2 (i - 32) + 1.5 ((m m + 3 i) mod 5) cm; every bed at 7 m.
	TArray<double>& Heights = Access::NativeHeights(*Reach);
	Heights.SetNum(127 * 127);
	for (int32 I = 0; I < 127; ++I)
	{
		for (int32 M = 0; M < 127; ++M)
		{
			Heights[I * 127 + M] = 680.0 + 3.0 * (M - 106) + 2.0 * (I - 32) + 1.5 * ((M * M + 3 * I) % 5);
		}
	}
	Access::NativeEdits(*Reach).Init(0.0, 127 * 127);
	FPatchModel* Bed = new FPatchModel(20, 12, 0.75, false);
	struct FWetCell
	{
		int32 L, K;
		double Depth;
	};
	const FWetCell WetCells[] = {{9, 6, 0.1}, {10, 6, 0.2}, {9, 7, 0.3}, {10, 7, 0.4}, {4, 3, 0.005}, {4, 8, 0.0001},
		{0, 5, 0.3}, {18, 5, 0.1}, {19, 5, 0.3}, {19, 11, 0.2}, {6, 0, 0.1}, {12, 2, 0.5}};
	for (int32 K = 0; K < 12; ++K)
	{
		for (int32 L = 0; L < 20; ++L)
		{
			Bed->SetCell(L, K, 7.0, 0.0);
		}
	}
	for (const FWetCell& Cell : WetCells)
	{
		Bed->SetCell(Cell.L, Cell.K, 7.0, Cell.Depth * 0.5625);
	}
	Access::NativeModel(*Reach) = TUniquePtr<FPatchModel, FPatchModelDeleter>(Bed);

	struct FCase
	{
		const char* Name;
		double G, B; // model cells
		bool bEndRow;
		double Z, DepthCm;
	};
	// Worked out from the cell-centre weights and the window quad's two triangles.
	const double RampTop = 12.0 * 2.018333333333326 + 761.19;
	const FCase Cases[] = {
		// Weights 0.1875, 0.5625, 0.0625 and 0.1875; ground 726.875 on the quad's north-west triangle.
		{"four wet cells", 10.25, 6.75, false, 722.5, 722.5 - 726.875 - 1.5},
		// A wet weight of 0.5625; ground 725.75 on the quad's south-east triangle.
		{"one wet cell of four", 12.75, 2.25, false, 750.0, 750.0 - 725.75 - 1.5},
		{"a film shows 2 cm deep", 4.5, 3.5, false, 702.0, 702.0 - 703.5 - 1.5},
		{"a tenth of a millimetre is dry", 4.5, 8.5, false, 713.5 - 1.5, -0.12 * 75.0},
		{"the west edge holds its cell's water", 0.25, 5.5, false, 730.0, 730.0 - 694.375 - 1.5},
		{"the east edge blends the last two columns", 19.25, 5.5, false, 725.0, 725.0 - 751.0 - 1.5},
		{"the north edge blends the last two rows", 19.5, 11.25, false, 720.0, 720.0 - 765.125 - 1.5},
		// The last quad of the window: ground 766.25.
		{"the north end on the ramp", 19.5, 12.0, true, RampTop, RampTop - 766.25 - 1.5},
		{"the south end on the ramp", 6.5, 0.0, true, 761.19, 761.19 - 699.5 - 1.5},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FNativeWaterPoint Point = Access::SampleNativeWater(*Reach, Case.G, Case.B, Case.bEndRow);
		EXPECT_EQ(Point.X, Case.G * 75.0 - 1500.0);
		EXPECT_EQ(Point.Y, Case.B * 75.0 - 16500.0);
		EXPECT_NEAR(Point.Z, Case.Z, 1e-9);
		EXPECT_NEAR(Point.DepthCm, Case.DepthCm, 1e-9);
	}
}

TEST_F(NativeBedTest, GroundNormalsTiltAlongTheRowsToo)
{
	// Rising 3 cm per row northward.
	MakeWindow([](int32, int32 I) { return 740.0 + 3.0 * I; });
	ASSERT_TRUE(TraceWindow());
	Access::BuildNativeBed(*Reach);
	const FProcMeshSectionData* Data = Section(Access::Ground(*Reach), 0);
	ASSERT_NE(Data, nullptr);

	// Inside the neighbours differ by 6 cm; on the south and north edges the clamped
	// neighbour is the vertex itself.
	const double Inner = FMath::Sqrt(6.0 * 6.0 + 150.0 * 150.0);
	const double Edge = FMath::Sqrt(3.0 * 3.0 + 150.0 * 150.0);
	struct FCase
	{
		int32 Index;
		FVector Normal;
	};
	const FCase Cases[] = {
		{60 * 127 + 60, FVector(0.0, -6.0 / Inner, 150.0 / Inner)},
		{0 * 127 + 60, FVector(0.0, -3.0 / Edge, 150.0 / Edge)},
		{126 * 127 + 60, FVector(0.0, -3.0 / Edge, 150.0 / Edge)},
	};
	for (const FCase& Case : Cases)
	{
		const FVector& Normal = Data->Normals[Case.Index];
		EXPECT_NEAR(Normal.X, Case.Normal.X, 1e-12) << Case.Index;
		EXPECT_NEAR(Normal.Y, Case.Normal.Y, 1e-12) << Case.Index;
		EXPECT_NEAR(Normal.Z, Case.Normal.Z, 1e-12) << Case.Index;
	}
}

TEST_F(NativeBedTest, WaterMeshIsEmptyWhenEveryCellIsAtMostATenthOfAMillimetreDeep)
{
	MakeWindow([](int32, int32) { return 740.0; });
	ASSERT_TRUE(TraceAndBuildModel());
	for (int32 K = 0; K < 12; ++K)
	{
		for (int32 L = 0; L < 20; ++L)
		{
			Model().SetCell(L, K, 7.4, L % 2 ? 0.0 : 0.00005 * 0.5625);
		}
	}
	Access::RefreshNativeWater(*Reach);
	const FProcMeshSectionData* Data = Section(Access::Water(*Reach), 0);
	EXPECT_TRUE(Data == nullptr || Data->Vertices.IsEmpty());
	EXPECT_TRUE(Data == nullptr || Data->Triangles.IsEmpty());
}

TEST_F(NativeBedTest, WaterMeshOfAWetBedCoversItWholeAtTheBlendedLevels)
{
	MakeWindow([](int32, int32) { return 740.0; });
	ASSERT_TRUE(TraceAndBuildModel());
	Access::RefreshNativeWater(*Reach);
	const FProcMeshSectionData* Data = Section(Access::Water(*Reach), 0);
	ASSERT_NE(Data, nullptr);
	EXPECT_FALSE(Data->bCreateCollision);
	// Every sample is deep enough: each of the 2 x 80 x 48 triangles whole.
	ASSERT_EQ(Data->Triangles.Num(), 2 * 80 * 48 * 3);
	ASSERT_EQ(Data->Vertices.Num(), 2 * 80 * 48 * 3);

	// The first corner of the first triangle of sample row q is sample (0, q).
	auto FirstCornerOfRow = [&](int32 Q) { return Data->Vertices[3 * 2 * 80 * Q]; };
	// Row 24 (b = 6 cells) lies between the centres of model rows 5 and 6.
	const FVector Middle = FirstCornerOfRow(24);
	EXPECT_EQ(Middle.X, -1500.0);
	EXPECT_EQ(Middle.Y, -16500.0 + 6 * 75);
	const double Level5 = 7.621991666666667 + 5 * 0.02018333333333326;
	EXPECT_NEAR(Middle.Z, 50.0 * (Level5 + LevelRow6), 1e-9);
	// Row 2 (b = 0.5) is model row 0's centre.
	EXPECT_NEAR(FirstCornerOfRow(2).Z, 100.0 * LevelRow0, 1e-9);
	// The first sample row is held at the ramp's start, the last at its top: the second
	// corner of the first triangle of quad row 47 is sample (1, 48).
	EXPECT_NEAR(FirstCornerOfRow(0).Z, 761.19, 1e-9);
	EXPECT_NEAR(Data->Vertices[3 * 2 * 80 * 47 + 1].Z, 785.41, 1e-9);
	EXPECT_NEAR(FirstCornerOfRow(47).Z, 100.0 * LevelRow11, 1e-9) << "the row before the last blends the cells";
	// The first quad's triangles: samples (0, 0), (1, 1), (1, 0), then (0, 0), (0, 1), (1, 1).
	const FVector2D FirstQuad[6] = {{0, 0}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}};
	for (int32 Corner = 0; Corner < 6; ++Corner)
	{
		EXPECT_EQ(Data->Vertices[Corner].X, -1500.0 + 18.75 * FirstQuad[Corner].X) << Corner;
		EXPECT_EQ(Data->Vertices[Corner].Y, -16500.0 + 18.75 * FirstQuad[Corner].Y) << Corner;
	}
}

TEST_F(NativeBedTest, WaterMeshStopsWhereTheWetWeightFallsBelowAnEighth)
{
	// One wet cell, (10, 6), in a dry bed.
	MakeWindow([](int32, int32) { return 740.0; });
	ASSERT_TRUE(TraceAndBuildModel());
	for (int32 K = 0; K < 12; ++K)
	{
		for (int32 L = 0; L < 20; ++L)
		{
			Model().SetCell(L, K, 7.4, L == 10 && K == 6 ? (LevelRow6 - 7.4) * 0.5625 : 0.0);
		}
	}
	Access::RefreshNativeWater(*Reach);
	const FProcMeshSectionData* Data = Section(Access::Water(*Reach), 0);
	ASSERT_NE(Data, nullptr);
	ASSERT_FALSE(Data->Triangles.IsEmpty());

	// Samples at quarter cells: the wet cell's weight there and whether the
	// water reaches the sample (DepthCm = (W - 0.12) * 75 at most).
	struct FCase
	{
		double G, B; // model cells
		bool bWater;
	};
	const FCase Cases[] = {
		{10.5, 6.5, true},   // the cell's centre: weight 1
		{11.0, 6.5, true},   // half the weight
		{11.25, 6.75, true}, // 1/4 x 3/4 = 0.1875
		{11.25, 7.0, true},  // 1/4 x 1/2 = 0.125
		{11.25, 7.25, false}, // 1/4 x 1/4 = 0.0625: wet weight, but below 0.12
		{12.0, 6.5, false},  // dry cells only
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(HasVertexAt(*Data, Case.G * 75 - 1500, Case.B * 75 - 16500), Case.bWater) << Case.G << ", " << Case.B;
	}
	// Nothing far from the wet cell.
	for (const FVector& Vertex : Data->Vertices)
	{
		EXPECT_GT(Vertex.X, -1500.0 + 9.0 * 75);
		EXPECT_LT(Vertex.X, -1500.0 + 12.0 * 75);
		EXPECT_GT(Vertex.Y, -16500.0 + 5.0 * 75);
		EXPECT_LT(Vertex.Y, -16500.0 + 8.0 * 75);
	}
}
