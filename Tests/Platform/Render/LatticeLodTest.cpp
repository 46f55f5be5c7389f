// Height-field meshes are recognised and drawn in chunks whose detail falls
// with distance, never above the full lattice, without gaps where neighbouring
// chunks differ.

#include "RenderTestSupport.h"

#include "LatticeMesh.h"
#include "MeshPass.h"

#include <algorithm>
#include <cmath>

namespace
{
/** A row-major lattice of Width x Height vertices at Spacing, split as the engine's terrain is. */
FRenderMeshData Lattice(int Width, int Height, float Spacing, float (*HeightAt)(float, float))
{
	FRenderMeshData Mesh;
	for (int R = 0; R < Height; ++R)
	{
		for (int C = 0; C < Width; ++C)
		{
			const float X = C * Spacing - 4725.f, Y = R * Spacing - 4725.f;
			Mesh.Positions.push_back({X, Y, HeightAt(X, Y)});
			Mesh.Normals.push_back({0.f, 0.f, 1.f});
		}
	}
	for (int R = 1; R < Height; ++R)
	{
		for (int C = 1; C < Width; ++C)
		{
			const std::uint32_t M = static_cast<std::uint32_t>(R * Width + C), W = static_cast<std::uint32_t>(Width);
			Mesh.Indices.insert(Mesh.Indices.end(), {M - W - 1, M, M - W, M - W - 1, M - 1, M});
		}
	}
	return Mesh;
}

float Flat(float, float)
{
	return 0.f;
}

float Hills(float X, float Y)
{
	return 900.f * std::sin(X / 1300.f) * std::cos(Y / 1700.f);
}

float Slope(float X, float Y)
{
	return 0.3f * X - 0.2f * Y + 50.f;
}

/** A plain with a river bed 150 cm wide and 60 cm deep winding across the lattices of 41 columns below. */
float Trench(float X, float Y)
{
	const float Centre = -3225.f + 900.f * std::sin(Y / 1100.f);
	return std::fabs(X - Centre) < 75.f ? -60.f : 0.f;
}

/** Height of a step's block of a chunk at full lattice vertex (C, R), split as the blocks' triangles are. */
float BlockHeightAt(const FLatticeLayout& Layout, const FLatticeChunk& Chunk, int Step, int LatticeWidth, int C, int R)
{
	const int Stride = LatticeLod::Steps[Step];
	const int QX = LatticeLod::SampleQuads(Chunk.QuadsX, Stride), QY = LatticeLod::SampleQuads(Chunk.QuadsY, Stride);
	const auto Vertex = [&](int BC, int BR) { return static_cast<std::size_t>(Chunk.FirstVertex[Step] + BR * (QX + 1) + BC); };
	const auto Column = [&](int BC) { return static_cast<int>(Layout.SourceVertex[Vertex(BC, 0)] % LatticeWidth); };
	const auto Row = [&](int BR) { return static_cast<int>(Layout.SourceVertex[Vertex(0, BR)] / LatticeWidth); };
	int BC = 0, BR = 0;
	while (BC + 1 < QX && Column(BC + 1) <= C) ++BC;
	while (BR + 1 < QY && Row(BR + 1) <= R) ++BR;
	const float FX = float(C - Column(BC)) / float(Column(BC + 1) - Column(BC));
	const float FY = float(R - Row(BR)) / float(Row(BR + 1) - Row(BR));
	const float H00 = Layout.Z[Vertex(BC, BR)], H10 = Layout.Z[Vertex(BC + 1, BR)];
	const float H01 = Layout.Z[Vertex(BC, BR + 1)], H11 = Layout.Z[Vertex(BC + 1, BR + 1)];
	return FX >= FY ? H00 + (H10 - H00) * FX + (H11 - H10) * FY : H00 + (H01 - H00) * FY + (H11 - H01) * FX;
}
}

TEST(LatticeDetection, AcceptsOnlyRegularTwoTriangleGrids)
{
	FLatticeShape Shape;
	const FRenderMeshData Grid = Lattice(5, 4, 75.f, Hills);
	ASSERT_TRUE(DetectLattice(Grid, Shape));
	EXPECT_EQ(Shape.Width, 5);
	EXPECT_EQ(Shape.Height, 4);
	EXPECT_FLOAT_EQ(Shape.SpacingX, 75.f);

	struct FCase
	{
		const char* What;
		void (*Break)(FRenderMeshData&);
	};
	const FCase Cases[] = {
		{"a missing triangle", [](FRenderMeshData& M) { M.Indices.resize(M.Indices.size() - 3); }},
		{"a triangle across two quads", [](FRenderMeshData& M) { M.Indices[2] = 4; }},
		{"a vertex off the grid", [](FRenderMeshData& M) { M.Positions[7].X += 10.f; }},
		{"rows running the other way", [](FRenderMeshData& M) { for (auto& P : M.Positions) P.Y = -P.Y; }},
		{"an index beyond the vertices", [](FRenderMeshData& M) { M.Indices[0] = 999; }},
		{"a single row", [](FRenderMeshData& M) { M.Positions.resize(5); M.Indices.clear(); }},
	};
	for (const FCase& Case : Cases)
	{
		FRenderMeshData Broken = Grid;
		Case.Break(Broken);
		EXPECT_FALSE(DetectLattice(Broken, Shape)) << Case.What;
	}
}

TEST(LatticeDetection, ChunksCoverTheLatticeAndMeasureTheirError)
{
	// 40 x 20 quads: chunks of 18, 18 and 4 columns, 18 and 2 rows.
	FRenderMeshData Grid = Lattice(41, 21, 75.f, Flat);
	// One raised vertex that only the finest step keeps.
	Grid.Positions[1 * 41 + 1].Z = 100.f;
	FLatticeShape Shape;
	ASSERT_TRUE(DetectLattice(Grid, Shape));
	FLatticeLayout Layout;
	Layout.Build(Grid, Shape);
	ASSERT_EQ(Layout.Chunks.size(), 6u);
	EXPECT_EQ(Layout.Chunks[2].QuadsX, 4);
	EXPECT_EQ(Layout.Chunks[5].QuadsY, 2);
	const FLatticeChunk& First = Layout.Chunks[0];
	EXPECT_FLOAT_EQ(First.Error[0], 0.f);
	// Step 2 samples columns 0, 2, ...: vertex (1, 1) lies on the diagonal of the
	// coarse quad from (0, 0) to (2, 2), where both corners are 0.
	EXPECT_FLOAT_EQ(First.Error[1], 100.f);
	EXPECT_FLOAT_EQ(Layout.Chunks[1].Error[5], 0.f);
}

TEST(LatticeDetection, CoarseStepsNeverStandAboveTheFullLattice)
{
	struct FCase
	{
		const char* What;
		float (*HeightAt)(float, float);
		bool bPlane;
	};
	const FCase Cases[] = {{"a tilted plane", Slope, true}, {"a river bed", Trench, false}, {"hills", Hills, false}};
	for (const FCase& Case : Cases)
	{
		// 40 x 37 quads: full chunks and partial ones at the far edges.
		const FRenderMeshData Grid = Lattice(41, 38, 75.f, Case.HeightAt);
		FLatticeShape Shape;
		ASSERT_TRUE(DetectLattice(Grid, Shape));
		FLatticeLayout Layout;
		Layout.Build(Grid, Shape);
		float Lowest = 0.f;
		for (const FLatticeChunk& Chunk : Layout.Chunks)
		{
			for (int Step = 0; Step < LatticeLod::StepCount; ++Step)
			{
				float Worst = 0.f;
				for (int R = Chunk.ChunkY * 18; R <= Chunk.ChunkY * 18 + Chunk.QuadsY; ++R)
				{
					for (int C = Chunk.ChunkX * 18; C <= Chunk.ChunkX * 18 + Chunk.QuadsX; ++C)
					{
						const float Full = Grid.Positions[static_cast<std::size_t>(R * 41 + C)].Z;
						const float Drawn = BlockHeightAt(Layout, Chunk, Step, 41, C, R);
						ASSERT_LE(Drawn, Full + 0.01f) << Case.What << ", step " << LatticeLod::Steps[Step] << " at " << C << ", " << R;
						Worst = std::max(Worst, Full - Drawn);
					}
				}
				EXPECT_LE(Worst, Chunk.Error[Step] + 0.01f) << Case.What << ": the error counts the lowering";
				Lowest = std::min(Lowest, -Worst);
			}
		}
		if (Case.bPlane)
		{
			EXPECT_GT(Lowest, -0.01f) << Case.What << " is kept as it is";
		}
		else
		{
			EXPECT_LT(Lowest, -1.f) << Case.What << " is lowered where coarse triangles would span its dips";
		}
	}
}

TEST(LatticeDetection, NeighbouringChunksOfOneStepShareTheirEdges)
{
	const FRenderMeshData Grid = Lattice(41, 38, 75.f, Trench);
	FLatticeShape Shape;
	ASSERT_TRUE(DetectLattice(Grid, Shape));
	FLatticeLayout Layout;
	Layout.Build(Grid, Shape);
	ASSERT_EQ(Layout.ChunksX, 3);
	for (const FLatticeChunk& Left : Layout.Chunks)
	{
		if (Left.ChunkX + 1 >= Layout.ChunksX)
		{
			continue;
		}
		const FLatticeChunk& Right = Layout.Chunks[static_cast<std::size_t>(Left.ChunkY * Layout.ChunksX + Left.ChunkX + 1)];
		for (int Step = 0; Step < LatticeLod::StepCount; ++Step)
		{
			const int C = Right.ChunkX * 18;
			for (int R = Left.ChunkY * 18; R <= Left.ChunkY * 18 + Left.QuadsY; ++R)
			{
				EXPECT_FLOAT_EQ(BlockHeightAt(Layout, Left, Step, 41, C, R), BlockHeightAt(Layout, Right, Step, 41, C, R))
					<< "step " << LatticeLod::Steps[Step] << " at row " << R;
			}
		}
	}
}

TEST(LatticeDetection, StepFollowsScreenErrorAndQuadSize)
{
	FLatticeChunk Chunk;
	Chunk.Error = {0.f, 1.f, 2.f, 4.f, 8.f, 16.f};
	const FLatticeLodSettings Settings{1.f, 40.f};
	// One cm at one cm covers 640 pixels (1280 wide, 90 degrees): step index s is
	// allowed from 640 Error[s] and from 1200 Steps[s] centimetres on.
	struct FCase
	{
		float Distance;
		int Step;
	};
	const FCase Cases[] = {{100.f, 0}, {2390.f, 0}, {2410.f, 1}, {5000.f, 2}, {7190.f, 2}, {7210.f, 3}, {21700.f, 5}, {1e6f, 5}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ChooseLatticeStep(Chunk, 75.f, Case.Distance, 640.f, Settings), Case.Step) << Case.Distance;
	}
}

TEST_F(FRenderTest, LatticeDrawsCoarserFarAwayWithoutGaps)
{
	FTestMeshSource Source;
	Source.Meshes[1] = Lattice(127, 127, 75.f, Hills);
	FRenderScene Scene;
	Scene.Source = &Source;
	FRenderMaterial Ground;
	Ground.bUnlit = true;
	Ground.BaseColor = {0.f, 0.f, 0.f, 1.f};
	Scene.Materials = {Ground};
	Scene.Meshes = {{1, 1, {}, 0}};
	// A high sun makes a bright sky behind every gap.
	FRenderDirectionalLight Sun;
	Sun.Direction = {0.f, 0.f, -1.f};
	Sun.Intensity = 10000.f;
	Sun.bAtmosphereSunLight = true;
	Scene.DirectionalLights = {Sun};
	Scene.Exposure.MinBrightness = Scene.Exposure.MaxBrightness = 11.f;
	Scene.Exposure.Bias = -6.f;
	Scene.Camera.Location = {-2500.f, -2500.f, 2500.f};
	Scene.Camera.Yaw = 45.f;
	Scene.Camera.Pitch = -30.f;

	// Coarse enough that neighbouring chunks part visibly unless skirts close the gaps.
	Renderer->SetTerrainDetail(20.f, 120.f);
	constexpr int Width = 640, Height = 360;
	const auto Image = Render(Scene, Width, Height);
	const FRenderStats Stats = Renderer->LastStats();
	EXPECT_LT(Stats.Triangles, 126 * 126 * 2 * 6 / 10);
	EXPECT_GT(Stats.Triangles, 0);
	// The lower half looks down onto the hills within 60 m: nothing but ground.
	int Bright = 0;
	for (int Y = Height / 2; Y < Height; ++Y)
	{
		for (int X = 0; X < Width; ++X)
		{
			Bright += PixelAt(Image, Width, X, Y).B > 40 ? 1 : 0;
		}
	}
	EXPECT_EQ(Bright, 0);
	// The sky shows above.
	EXPECT_GT(PixelAt(Image, Width, Width / 2, 5).B, 100);

	// From far above, the whole tile is at its coarsest.
	Scene.Camera.Location = {0.f, 0.f, 500000.f};
	Scene.Camera.Pitch = -90.f;
	Render(Scene, Width, Height);
	EXPECT_LT(Renderer->LastStats().Triangles, 49 * 2 * 12);
}
