// The demo basin's ground and water meshes.
#include "DemoBasinTestLevel.h"

#include "PatchTestAccess.h"
#include "ProceduralMeshComponent.h"
#include "QuillmoorPatch.h"

#include <cmath>

namespace
{
	// The basin has 15 by 9 cells of 100 cm and the ground grid has a vertex every 25 cm, which
	// gives 15 * 4 + 1 = 61 columns, 9 * 4 + 1 = 37 rows and 2257 vertices.
	constexpr int32 Columns = 61;
	constexpr int32 Rows = 37;
	constexpr int32 GridVertices = Columns * Rows;
	// Two triangles for each of the 60 by 36 quads between the vertices, 4320 in all. The skirts'
	// triangles come after them in the same section.
	constexpr int32 GridTriangles = 2 * 60 * 36;

	// The result is a reference, so there is nothing to return when the section is missing. The
	// failure is recorded first; abort then ends the whole test program, not just the current
	// test.
	const FProcMeshSectionData& SectionOf(UProceduralMeshComponent* Mesh)
	{
		const FProcMeshSectionData* Data = Mesh->GetSectionData(0);
		if (!Data)
		{
			ADD_FAILURE() << "no section 0";
			std::abort();
		}
		return *Data;
	}

	// Tests that change the ground call this after the rebuild they look at, so that they read the
	// new section.
	const FProcMeshSectionData& GroundOf(AQuillmoorPatch& Patch)
	{
		return SectionOf(FPatchTestAccess::Ground(Patch));
	}

	// Vertices run along x first, then row by row along y. Row 18, column 8 is 18 * 61 + 8 = 1106
	// and lies at x = 200 cm, y = 450 cm.
	int32 GridIndex(int32 Row, int32 Column)
	{
		return Row * Columns + Column;
	}

	// Changes the model alone. The meshes keep their old contents until the test calls
	// RebuildMeshes or RefreshWater.
	void SetEveryCell(FPatchModel& Model, double Bed, double Volume)
	{
		for (int32 Y = 0; Y < Model.Height; ++Y)
		{
			for (int32 X = 0; X < Model.Width; ++X)
			{
				Model.SetCell(X, Y, Bed, Volume);
			}
		}
	}

	// The tolerance takes up the float rounding of expected values that are written as sums and
	// products.
	void ExpectColor(const FLinearColor& Actual, const FLinearColor& Expected, const char* What)
	{
		EXPECT_NEAR(Actual.R, Expected.R, 1e-6) << What;
		EXPECT_NEAR(Actual.G, Expected.G, 1e-6) << What;
		EXPECT_NEAR(Actual.B, Expected.B, 1e-6) << What;
		EXPECT_NEAR(Actual.A, Expected.A, 1e-6) << What;
	}

	void ExpectVector(const FVector& Actual, const FVector& Expected, double Tolerance, const char* What)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance) << What;
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance) << What;
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance) << What;
	}
}

// The totals add the skirts to the grid. Along the border stand 2 * 60 + 2 * 36 = 192 skirt quads
// with four vertices and two triangles each: 2257 + 768 = 3025 vertices and 4320 + 384 = 4704
// triangles.
TEST_F(FDemoBasinTest, GroundIsOneSectionOf3025VerticesAnd4704TrianglesWithCollision)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	// The dig forces a second upload, so the checks below also show that a rebuild replaces
	// section 0 and does not add another.
	ASSERT_TRUE(Patch->DigAt(Patch->GetActorLocation() + FVector(250.0, 450.0, 0.0)));

	UProceduralMeshComponent* Ground = FPatchTestAccess::Ground(*Patch);
	EXPECT_EQ(Ground->GetNumSections(), 1);
	const FProcMeshSectionData& Data = GroundOf(*Patch);
	EXPECT_EQ(Data.Vertices.Num(), 3025);
	EXPECT_EQ(Data.Triangles.Num(), 3 * 4704);
	EXPECT_EQ(Data.Normals.Num(), 3025);
	EXPECT_EQ(Data.UV0.Num(), 3025);
	EXPECT_EQ(Data.VertexColors.Num(), 3025);
	EXPECT_TRUE(Data.UV1.IsEmpty());
	EXPECT_TRUE(Data.Tangents.IsEmpty());
	EXPECT_TRUE(Data.bCreateCollision);
	EXPECT_FALSE(Data.bSRGBConversion);
	EXPECT_EQ(Ground->GetMalformedUploadCount(), 0);
	// Built at BeginPlay and again after the dig.
	EXPECT_EQ(Ground->GetSectionCallCounts(0).Creates, 2);
}

TEST_F(FDemoBasinTest, WaterIsOneSectionWithoutCollision)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();

	UProceduralMeshComponent* Water = FPatchTestAccess::Water(*Patch);
	EXPECT_EQ(Water->GetNumSections(), 1);
	const FProcMeshSectionData& Data = SectionOf(Water);
	EXPECT_FALSE(Data.bCreateCollision);
	EXPECT_FALSE(Data.bSRGBConversion);
	// The number of water vertices depends on where the surface is cut, so the test asks only that
	// the arrays agree: one normal, one UV and one colour per vertex.
	EXPECT_EQ(Data.Vertices.Num(), Data.Normals.Num());
	EXPECT_EQ(Data.Vertices.Num(), Data.UV0.Num());
	EXPECT_EQ(Data.Vertices.Num(), Data.VertexColors.Num());
	EXPECT_EQ(Water->GetMalformedUploadCount(), 0);
}

TEST_F(FDemoBasinTest, GroundPassesThroughEveryBedAtItsCellCentre)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	const FPatchModel& Model = ModelOf(*Patch);
	const FProcMeshSectionData& Data = GroundOf(*Patch);

	for (int32 CellY = 0; CellY < 9; ++CellY)
	{
		for (int32 CellX = 0; CellX < 15; ++CellX)
		{
			// Cell centres fall on grid vertices. Cell (0, 0) has its centre at 50 cm, which is
			// row 2 and column 2, and each further cell lies 4 vertices on. The comparison is
			// exact, so the blend with neighbouring beds must have no effect at a centre.
			const int32 Index = GridIndex(2 + 4 * CellY, 2 + 4 * CellX);
			EXPECT_EQ(Data.Vertices[Index], FVector(100.0 * CellX + 50.0, 100.0 * CellY + 50.0, 100.0 * Model.CellRef(CellX, CellY).Bed));
			EXPECT_EQ(Data.UV0[Index], FVector2D(CellX + 0.5, CellY + 0.5));
		}
	}
}

// Outside the outermost cell centres there is no second bed to blend with, so the height at the
// centre line carries on to the border. Columns 0 and 1 repeat column 2, columns 60 and 59 repeat
// column 58, and the rows do the same with rows 2 and 34.
TEST_F(FDemoBasinTest, GroundHasNoSlopeAcrossTheOuterHalfMetre)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	const FProcMeshSectionData& Data = GroundOf(*Patch);

	for (int32 Row = 0; Row < Rows; ++Row)
	{
		for (int32 Offset = 0; Offset < 2; ++Offset)
		{
			EXPECT_EQ(Data.Vertices[GridIndex(Row, Offset)].Z, Data.Vertices[GridIndex(Row, 2)].Z);
			EXPECT_EQ(Data.Vertices[GridIndex(Row, 60 - Offset)].Z, Data.Vertices[GridIndex(Row, 58)].Z);
		}
	}
	for (int32 Column = 0; Column < Columns; ++Column)
	{
		for (int32 Offset = 0; Offset < 2; ++Offset)
		{
			EXPECT_EQ(Data.Vertices[GridIndex(Offset, Column)].Z, Data.Vertices[GridIndex(2, Column)].Z);
			EXPECT_EQ(Data.Vertices[GridIndex(36 - Offset, Column)].Z, Data.Vertices[GridIndex(34, Column)].Z);
		}
	}
}

// For a quad whose first vertex is V, the triangles are V, V + 62, V + 1 and V, V + 61, V + 62, so
// both share the diagonal from V to V + 62. The last quad starts at row 35, column 59: 35 * 61 +
// 59 = 2194.
TEST_F(FDemoBasinTest, GroundTrianglesRunRowByRowOverTheSameDiagonal)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	const TArray<int32>& Triangles = GroundOf(*Patch).Triangles;

	const int32 First[6] = {0, 62, 1, 0, 61, 62};
	const int32 SecondRow[6] = {61, 123, 62, 61, 122, 123};
	const int32 Last[6] = {2194, 2256, 2195, 2194, 2255, 2256};
	for (int32 Corner = 0; Corner < 6; ++Corner)
	{
		EXPECT_EQ(Triangles[Corner], First[Corner]);
		// A row holds 60 quads of 6 indices, so the second row starts at index 360.
		EXPECT_EQ(Triangles[6 * 60 + Corner], SecondRow[Corner]);
		// The grid ends at index 3 * 4320 = 12960, which is not the end of the array, because the
		// skirts follow.
		EXPECT_EQ(Triangles[3 * GridTriangles - 6 + Corner], Last[Corner]);
	}
}

// The quad numbers fix the order of the skirts. South and north alternate over the 60 columns (0
// to 119), then east and west over the 36 rows (120 to 191). The last north quad is 2 * 59 + 1 =
// 119 and the last west quad is 120 + 2 * 35 + 1 = 191.
TEST_F(FDemoBasinTest, FourSkirtsHangDownTo520cmBelowTheBasin)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	const FProcMeshSectionData& Data = GroundOf(*Patch);
	// The upper edges are read from the built grid, so a skirt passes only if it meets the
	// ground's border exactly, with no gap.
	auto TopZ = [&Data](int32 Row, int32 Column) { return Data.Vertices[GridIndex(Row, Column)].Z; };

	struct FSkirtCase
	{
		const char* Name;
		int32 Quad;
		FVector BottomStart;
		FVector BottomEnd;
		FVector TopEnd;
		FVector TopStart;
		FVector Normal;
	};
	const FSkirtCase Cases[] = {
		{"FirstSouth", 0, {0, 0, -520}, {25, 0, -520}, {25, 0, TopZ(0, 1)}, {0, 0, TopZ(0, 0)}, {0, -1, 0}},
		{"FirstNorth", 1, {25, 900, -520}, {0, 900, -520}, {0, 900, TopZ(36, 0)}, {25, 900, TopZ(36, 1)}, {0, 1, 0}},
		{"LastNorth", 119, {1500, 900, -520}, {1475, 900, -520}, {1475, 900, TopZ(36, 59)}, {1500, 900, TopZ(36, 60)}, {0, 1, 0}},
		{"FirstEast", 120, {1500, 0, -520}, {1500, 25, -520}, {1500, 25, TopZ(1, 60)}, {1500, 0, TopZ(0, 60)}, {1, 0, 0}},
		{"FirstWest", 121, {0, 25, -520}, {0, 0, -520}, {0, 0, TopZ(0, 0)}, {0, 25, TopZ(1, 0)}, {-1, 0, 0}},
		{"LastWest", 191, {0, 900, -520}, {0, 875, -520}, {0, 875, TopZ(35, 0)}, {0, 900, TopZ(36, 0)}, {-1, 0, 0}},
	};
	const FLinearColor SkirtColor(0.315f, 0.203f, 0.105f, 0.7f);
	const FVector2D Uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	for (const FSkirtCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Skirt vertices follow the grid's, four per quad. They repeat the border points instead
		// of sharing them, since a skirt has its own sideways normal and its own colour. Quad 119
		// starts at 2257 + 4 * 119 = 2733.
		const int32 D = GridVertices + 4 * Case.Quad;
		const FVector Corners[4] = {Case.BottomStart, Case.BottomEnd, Case.TopEnd, Case.TopStart};
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			EXPECT_EQ(Data.Vertices[D + Corner], Corners[Corner]);
			EXPECT_EQ(Data.Normals[D + Corner], Case.Normal);
			EXPECT_EQ(Data.UV0[D + Corner], Uvs[Corner]);
			EXPECT_EQ(Data.VertexColors[D + Corner], SkirtColor);
		}
		// Each quad adds two triangles after the grid's 4320, so quad 120 starts at index 3 *
		// (4320 + 240) = 13680.
		const int32 T = 3 * (GridTriangles + 2 * Case.Quad);
		const int32 Expected[6] = {D, D + 2, D + 1, D, D + 3, D + 2};
		for (int32 Corner = 0; Corner < 6; ++Corner)
		{
			EXPECT_EQ(Data.Triangles[T + Corner], Expected[Corner]);
		}
	}
}

// Level ground has slope 0, which leaves the steepness at its base of 0.2. That gives red 0.32 +
// 0.13 * 0.2 = 0.346, green 0.38 - 0.09 * 0.2 = 0.362 and blue 0.24 - 0.09 * 0.2 = 0.222.
TEST_F(FDemoBasinTest, AFlatBedIsColouredAsSteepness02Everywhere)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	SetEveryCell(ModelOf(*Patch), 0.2, 0.0);
	FPatchTestAccess::RebuildMeshes(*Patch);

	// The blend of four equal beds is level up to rounding.
	const FProcMeshSectionData& Data = GroundOf(*Patch);
	// The loop stops at the grid, because the skirt vertices behind it have other normals, heights
	// and colours.
	for (int32 Index = 0; Index < GridVertices; ++Index)
	{
		ExpectVector(Data.Normals[Index], FVector(0.0, 0.0, 1.0), 1e-12, "flat");
		ExpectColor(Data.VertexColors[Index], FLinearColor(0.346f, 0.362f, 0.222f, 1.0f), "flat");
		EXPECT_NEAR(Data.Vertices[Index].Z, 20.0, 1e-12) << Index;
	}
}

TEST_F(FDemoBasinTest, SlopesTiltTheNormalAndWarmTheColour)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	const FProcMeshSectionData& Data = GroundOf(*Patch);

	// Halfway from the feeder cell (1, 4), bed -0.5, to the bank (2, 4), bed 0.3:
	// the bed samples 5 cm either side lie at smoothstep(0.55) = 0.57475 and
	// smoothstep(0.45) = 0.42525 of the 0.8 m rise, so the slope is
	// 80 * 0.1495 / 10 = 1.196 cm per cm; along y the row is level.
	const int32 Mid = GridIndex(18, 8);
	const double Slope = 1.196;
	EXPECT_NEAR(Data.Vertices[Mid].Z, -10.0, 1e-9);
	ExpectVector(Data.Normals[Mid], FVector(-Slope, 0.0, 1.0) / std::sqrt(Slope * Slope + 1.0), 1e-9, "bank normal");
	const float Steepness = 0.66f * 1.196f + 0.2f;
	ExpectColor(Data.VertexColors[Mid],
		FLinearColor(0.32f + 0.13f * Steepness, 0.38f - 0.09f * Steepness, 0.24f - 0.09f * Steepness, 1.0f), "bank");

	// North of the basin, halfway from cell (7, 5), bed -0.4, to (7, 6), bed -0.15:
	// 25 * 0.1495 / 10 = 0.37375 cm per cm along y, level along x.
	const int32 Beach = GridIndex(24, 30);
	const double Rise = 0.37375;
	EXPECT_NEAR(Data.Vertices[Beach].Z, -27.5, 1e-9);
	ExpectVector(Data.Normals[Beach], FVector(0.0, -Rise, 1.0) / std::sqrt(Rise * Rise + 1.0), 1e-9, "beach normal");
	const float BeachSteepness = 0.66f * 0.37375f + 0.2f;
	ExpectColor(Data.VertexColors[Beach],
		FLinearColor(0.32f + 0.13f * BeachSteepness, 0.38f - 0.09f * BeachSteepness, 0.24f - 0.09f * BeachSteepness, 1.0f),
		"beach");

	// The drop from the bank (4, 4) into the basin (5, 4) is steeper still: 1.42 cm
	// per cm takes the steepness past 1, where it is held.
	ExpectColor(Data.VertexColors[GridIndex(18, 20)], FLinearColor(0.45f, 0.29f, 0.15f, 1.0f), "drop");
}

TEST_F(FDemoBasinTest, ADigRebuildsTheGround)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();

	ASSERT_TRUE(Patch->DigAt(Patch->GetActorLocation() + FVector(250.0, 450.0, 0.0)));

	// The point (2.5 m, 4.5 m) lies in cell (2, 4), whose centre is row 18, column 10. Its bed
	// goes from 0.3 to 0.05 m, which is 5 cm.
	EXPECT_NEAR(GroundOf(*Patch).Vertices[GridIndex(18, 10)].Z, 5.0, 1e-12);
}

TEST_F(FDemoBasinTest, AtTheStartWaterShowsOnlyOverTheFeederAndTheOutlet)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	const FProcMeshSectionData& Data = SectionOf(FPatchTestAccess::Water(*Patch));

	// Less than half of a point's weight comes from wet cells west of x = 2 m,
	// east of x = 13 m, or off the middle row band 4 m < y < 5 m.
	int32 Feeder = 0;
	int32 Outlet = 0;
	for (const FVector& Vertex : Data.Vertices)
	{
		EXPECT_GE(Vertex.Y, 400.0 - 1e-9);
		EXPECT_LE(Vertex.Y, 500.0 + 1e-9);
		EXPECT_TRUE(Vertex.X <= 200.0 + 1e-9 || Vertex.X >= 1300.0 - 1e-9) << Vertex.X;
		// Both ends are counted, because the loop alone would also pass on an empty mesh or with
		// water at one end only.
		Feeder += Vertex.X <= 200.0 + 1e-9 ? 1 : 0;
		Outlet += Vertex.X >= 1300.0 - 1e-9 ? 1 : 0;
	}
	EXPECT_GT(Feeder, 0);
	EXPECT_GT(Outlet, 0);
	for (const FVector& Normal : Data.Normals)
	{
		EXPECT_GT(Normal.Z, 0.0);
	}
}

TEST_F(FDemoBasinTest, ABasinWithoutWaterClearsTheWaterMesh)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	UProceduralMeshComponent* Water = FPatchTestAccess::Water(*Patch);
	// Only the difference is checked, so clears made while the basin was being set up do not
	// matter.
	const int32 ClearsBefore = Water->GetClearAllCount();
	SetEveryCell(ModelOf(*Patch), 0.2, 0.0);

	FPatchTestAccess::RefreshWater(*Patch);

	EXPECT_EQ(Water->GetNumSections(), 0);
	EXPECT_EQ(Water->GetClearAllCount(), ClearsBefore + 1);
}

TEST_F(FDemoBasinTest, AFullBasinIsWaterToItsBordersTwoTrianglesAQuad)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	SetEveryCell(ModelOf(*Patch), 0.2, 0.5);

	FPatchTestAccess::RefreshWater(*Patch);

	// Every quad is wet: its two triangles run over the ground's diagonal, three vertices each.
	const FProcMeshSectionData& Data = SectionOf(FPatchTestAccess::Water(*Patch));
	ASSERT_EQ(Data.Vertices.Num(), 3 * GridTriangles);
	const FVector FirstQuad[6] = {{0, 0, 70}, {25, 25, 70}, {25, 0, 70}, {0, 0, 70}, {0, 25, 70}, {25, 25, 70}};
	const FVector LastQuad[6] = {
		{1475, 875, 70}, {1500, 900, 70}, {1500, 875, 70}, {1475, 875, 70}, {1475, 900, 70}, {1500, 900, 70}};
	for (int32 Corner = 0; Corner < 6; ++Corner)
	{
		ExpectVector(Data.Vertices[Corner], FirstQuad[Corner], 1e-9, "first quad");
		ExpectVector(Data.Vertices[3 * GridTriangles - 6 + Corner], LastQuad[Corner], 1e-9, "last quad");
	}
}

namespace
{
	// One cell's water and the moves the model reports for it. The cell area is 1 m2, so a volume
	// of 0.01 stands 1 cm deep. bWater tells whether a section is expected.
	struct FFilmCase
	{
		const char* Name;
		double Volume;
		TArray<FPatchTransfer> Transfers;
		bool bWater;
	};

	// Cell (7, 2) is index 37, its east neighbour 38.
	const FFilmCase FilmCases[] = {
		{"StillFilm", 0.01, {}, false},
		{"FilmThatMoved", 0.01, {{37, 38, 1e-6}}, true},
		{"FilmThatReceived", 0.01, {{-1, 37, 2e-6}}, true},
		{"FilmThatMovedTooLittle", 0.01, {{37, 38, 9.9e-7}}, false},
		{"NeighbourMoved", 0.01, {{38, 39, 1e-3}}, false},
		{"StillWaterAt25mm", 0.025, {}, true},
		{"StillWaterJustUnder25mm", 0.0249, {}, false},
		{"MovingDampGround", 1e-8, {{37, 38, 1e-3}}, false},
	};

	class FFilmTest : public FDemoBasinTest, public ::testing::WithParamInterface<FFilmCase>
	{
	};
}

// Water 25 mm deep shows by itself. A thinner film needs a transfer of at least 1e-6 into or out
// of its own cell: 1e-6 shows and 9.9e-7 does not. Movement alone is not enough either, since a
// volume of 1e-8 stays hidden though 1e-3 moved.
TEST_P(FFilmTest, AThinFilmShowsOnlyWhileItMoves)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	FPatchModel& Model = ModelOf(*Patch);
	// With a level bed and no water elsewhere, cell (7, 2) is the only one that can show.
	SetEveryCell(Model, 0.2, 0.0);
	Model.SetCell(7, 2, 0.2, GetParam().Volume);
	// The transfers are put in by hand and no step runs before the refresh, so these entries alone
	// decide what counts as moving. An index of -1 means outside the basin.
	Model.Transfers.assign(GetParam().Transfers.begin(), GetParam().Transfers.end());

	FPatchTestAccess::RefreshWater(*Patch);

	UProceduralMeshComponent* Water = FPatchTestAccess::Water(*Patch);
	EXPECT_EQ(Water->GetNumSections(), GetParam().bWater ? 1 : 0);
	if (GetParam().bWater)
	{
		// A counting film stands 2.5 cm over the bed: 22.5 cm at the cell centre.
		bool bFoundCentre = false;
		for (const FVector& Vertex : SectionOf(Water).Vertices)
		{
			// These bounds are the centres of the neighbouring cells. The surface spreads past the
			// cell's own edges at most, and must end before it reaches a dry centre.
			EXPECT_GT(Vertex.X, 650.0);
			EXPECT_LT(Vertex.X, 850.0);
			EXPECT_GT(Vertex.Y, 150.0);
			EXPECT_LT(Vertex.Y, 350.0);
			if (Vertex.X == 750.0 && Vertex.Y == 250.0)
			{
				bFoundCentre = true;
				EXPECT_NEAR(Vertex.Z, 100.0 * (0.2 + FMath::Max(GetParam().Volume, 0.025)), 1e-9);
			}
		}
		// Without this, a mesh with no vertex at the centre would skip the height check unnoticed.
		EXPECT_TRUE(bFoundCentre);
	}
}

INSTANTIATE_TEST_SUITE_P(Films, FFilmTest, ::testing::ValuesIn(FilmCases),
	[](const ::testing::TestParamInfo<FFilmCase>& Info) { return std::string(Info.param.Name); });

namespace
{
	// A 15 x 9 model, dry, whose bed rises 10 cm per column and 1 cm per row from 30 cm at cell (0, 0).
	FPatchModel TiltedModel()
	{
		FPatchModel Model(15, 9, 1.0, false);
		for (int32 Y = 0; Y < 9; ++Y)
		{
			for (int32 X = 0; X < 15; ++X)
			{
				Model.SetCell(X, Y, 0.3 + 0.1 * X + 0.01 * Y, 0.0);
			}
		}
		return Model;
	}
}

TEST(FDemoBasinSampling, TheBedBlendsTheFourNearestCellCentres)
{
	const FPatchModel Model = TiltedModel();
	struct FBedCase
	{
		double X;
		double Y;
		double Bed;
	};
	// Within half a metre of the south and west borders only cell (0, 0) counts.
	// At (1.25, 0.75) the point lies 0.75 of a cell east and 0.25 north of cell
	// (0, 0)'s centre: smoothstep weights 0.84375 and 0.15625.
	const FBedCase Cases[] = {
		{0.2, 0.3, 0.3},
		{1.25, 0.75, 0.3 + 0.1 * 0.84375 + 0.01 * 0.15625},
		{14.9, 8.9, 0.3 + 1.4 + 0.08},
	};
	for (const FBedCase& Case : Cases)
	{
		EXPECT_NEAR(FPatchTestAccess::SampleDemoBed(Case.X, Case.Y, Model), Case.Bed, 1e-12) << Case.X << ", " << Case.Y;
	}
}

TEST(FDemoBasinSampling, TheWaterLevelIsTheWeightedMeanOfTheCountingCells)
{
	struct FWaterCase
	{
		const char* Name;
		// Depths of cells (6, 4), (7, 4), (6, 5) and (7, 5), m.
		double Depths[4];
		double Z;
		double ClipDepth;
	};
	// The point (7.25, 4.75) m weighs the cells 0.1318359375, 0.7119140625,
	// 0.0244140625 and 0.1318359375; the ground there lies at 102.59375 cm.
	const FWaterCase Cases[] = {
		// The surface stands 21.5625 cm over the ground; the edge is 1.5 cm under that.
		{"AllFourWet", {0.1, 0.2, 0.3, 0.4}, 124.15625, 21.5625 - 1.5},
		// Only the east cells count: the level is theirs, and 0.84375 of the weight is 34.375 past half.
		{"EastHalfWet", {0.0, 0.5, 0.0, 0.5}, 154.15625, 34.375},
		// No counting cell: the surface lies on the ground and the weight is half short.
		{"Dry", {0.0, 0.0, 0.0, 0.0}, 102.59375, -50.0},
	};
	TArray<bool> Still;
	Still.Init(false, 135);
	for (const FWaterCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FPatchModel Model = TiltedModel();
		const int32 Cells[4][2] = {{6, 4}, {7, 4}, {6, 5}, {7, 5}};
		for (int32 Index = 0; Index < 4; ++Index)
		{
			const int32 X = Cells[Index][0];
			const int32 Y = Cells[Index][1];
			Model.SetCell(X, Y, Model.CellRef(X, Y).Bed, Case.Depths[Index]);
		}
		const FDemoWaterSample S = FPatchTestAccess::SampleDemoWater(Model, Still, 7.25, 4.75);
		EXPECT_EQ(S.X, 725.0);
		EXPECT_EQ(S.Y, 475.0);
		EXPECT_NEAR(S.GroundZ, 102.59375, 1e-9);
		EXPECT_NEAR(S.Z, Case.Z, 1e-9);
		EXPECT_NEAR(S.ClipDepth, Case.ClipDepth, 1e-9);
	}
}

namespace
{
	// ClipDepth decides only where the surface is cut. The colour comes from Z - GroundZ, which is
	// 10 cm by default, so the two can be varied separately.
	FDemoWaterSample Sample(double X, double Y, double ClipDepth, double Z = 10.0, double GroundZ = 0.0)
	{
		FDemoWaterSample S;
		S.X = X;
		S.Y = Y;
		S.Z = Z;
		S.ClipDepth = ClipDepth;
		S.GroundZ = GroundZ;
		return S;
	}

	struct FClipCase
	{
		const char* Name;
		double Clip0;
		double Clip1;
		double Clip2;
		// Expected polygon corners, in emission order.
		TArray<FVector> Corners;
	};

	// The triangle (0, 0), (100, 100), (100, 0), winding like the grid's.
	const FClipCase ClipCases[] = {
		{"AllInside", 1.0, 2.0, 3.0, {{0, 0, 10}, {100, 100, 10}, {100, 0, 10}}},
		{"OneInside", 2.0, -2.0, -6.0, {{0, 0, 10}, {50, 50, 10}, {25, 0, 10}}},
		{"TwoInside", 2.0, 2.0, -2.0, {{0, 0, 10}, {100, 100, 10}, {100, 50, 10}, {50, 0, 10}}},
		{"NoneInside", -1.0, -2.0, -3.0, {}},
		// Exactly 0 is outside: the two cuts meet at the corner.
		{"OneCornerOnTheEdge", 0.0, 1.0, 1.0, {{0, 0, 10}, {100, 100, 10}, {100, 0, 10}, {0, 0, 10}}},
		{"TwoCornersOnTheEdge", 0.0, 0.0, 1.0, {{100, 100, 10}, {100, 0, 10}, {0, 0, 10}}},
	};

	class FClipTest : public ::testing::TestWithParam<FClipCase>
	{
	};
}

// Going round the corners in order, those above 0 are kept and a cut is added on each edge that
// crosses 0. The cut is placed linearly: in OneInside the edge from 2 to -6 is cut at 2 / 8 of its
// length, at x = 25.
TEST_P(FClipTest, KeepsThePartAboveZeroClipDepthAsAFan)
{
	const FClipCase& Case = GetParam();
	FDemoMeshBuffers Buffers;
	// One vertex is already in the buffers, so the new triangles must count their indices from 1.
	// Indices that always began at 0 would fail below.
	Buffers.Vertices.Add(FVector(-1.0, -1.0, -1.0));
	Buffers.Normals.Add(FVector::UpVector);
	Buffers.UV0.Add(FVector2D::ZeroVector);
	Buffers.VertexColors.Add(FLinearColor::White);

	FPatchTestAccess::AddDemoWaterTriangle(Buffers, Sample(0, 0, Case.Clip0), Sample(100, 100, Case.Clip1),
		Sample(100, 0, Case.Clip2));

	const int32 Num = Case.Corners.Num();
	ASSERT_EQ(Buffers.Vertices.Num(), 1 + Num);
	EXPECT_EQ(Buffers.Normals.Num(), 1 + Num);
	EXPECT_EQ(Buffers.UV0.Num(), 1 + Num);
	EXPECT_EQ(Buffers.VertexColors.Num(), 1 + Num);
	// A fan over n corners has n - 2 triangles: 3 indices for a triangle, 6 for a quad, and none
	// when everything is cut away.
	ASSERT_EQ(Buffers.Triangles.Num(), Num >= 3 ? 3 * (Num - 2) : 0);
	for (int32 Corner = 0; Corner < Num; ++Corner)
	{
		ExpectVector(Buffers.Vertices[1 + Corner], Case.Corners[Corner], 1e-12, "corner");
		EXPECT_EQ(Buffers.Normals[1 + Corner], FVector(0.0, 0.0, 1.0));
		EXPECT_NEAR(Buffers.UV0[1 + Corner].X, Case.Corners[Corner].X / 100.0, 1e-12);
		EXPECT_NEAR(Buffers.UV0[1 + Corner].Y, Case.Corners[Corner].Y / 100.0, 1e-12);
		// 10 cm of water over the ground.
		ExpectColor(Buffers.VertexColors[1 + Corner], FLinearColor(0.055f, 0.64f - 0.023f, 0.82f - 0.022f, 1.0f), "water");
	}
	// Each triangle of the fan starts at the first new vertex. Four corners give (1, 2, 3) and (1,
	// 3, 4).
	for (int32 Triangle = 0; Triangle + 2 < Num; ++Triangle)
	{
		EXPECT_EQ(Buffers.Triangles[3 * Triangle], 1);
		EXPECT_EQ(Buffers.Triangles[3 * Triangle + 1], 2 + Triangle);
		EXPECT_EQ(Buffers.Triangles[3 * Triangle + 2], 3 + Triangle);
	}
}

INSTANTIATE_TEST_SUITE_P(Triangles, FClipTest, ::testing::ValuesIn(ClipCases),
	[](const ::testing::TestParamInfo<FClipCase>& Info) { return std::string(Info.param.Name); });

TEST(FDemoWaterTriangle, TakesItsNormalFromTheWholeTriangleAndItsColourFromTheWaterHeight)
{
	FDemoMeshBuffers Buffers;
	// A tilted triangle, cut at the middle of two edges; the cuts lie on the
	// lines between the corners, ground and surface alike.
	FPatchTestAccess::AddDemoWaterTriangle(Buffers, Sample(0, 0, 4.0, 150.0, 0.0), Sample(100, 100, -4.0, 50.0, 40.0),
		Sample(100, 0, -4.0, 150.0, 40.0));

	ASSERT_EQ(Buffers.Vertices.Num(), 3);
	// (S2 - S0) x (S1 - S0) = (100, 0, 0) x (100, 100, -100) = (0, 10000, 10000).
	const FVector Normal(0.0, 1.0 / std::sqrt(2.0), 1.0 / std::sqrt(2.0));
	// The cut points take the normal of the uncut triangle too.
	for (const FVector& N : Buffers.Normals)
	{
		ExpectVector(N, Normal, 1e-12, "normal");
	}
	// The first corner stands 150 cm over its ground, held at 1 m; the cut toward
	// S1 lies at (50, 50) with 100 cm of surface over 20 cm of ground.
	ExpectColor(Buffers.VertexColors[0], FLinearColor(0.055f, 0.41f, 0.60f, 1.0f), "deep");
	ExpectVector(Buffers.Vertices[1], FVector(50.0, 50.0, 100.0), 1e-12, "cut");
	// The depth at the cut is 100 - 20 = 80 cm, so green loses 0.23 * 0.8 and blue 0.22 * 0.8.
	ExpectColor(Buffers.VertexColors[1], FLinearColor(0.055f, 0.64f - 0.23f * 0.8f, 0.82f - 0.22f * 0.8f, 1.0f), "cut");
	ExpectVector(Buffers.Vertices[2], FVector(50.0, 0.0, 150.0), 1e-12, "cut");
}
