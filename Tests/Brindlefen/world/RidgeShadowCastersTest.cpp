#include "ProceduralMeshComponent.h"
#include "ReachTestFixture.h"
#include "WaterReachFixture.h"

namespace
{
	/** Stored grid value 0 is -600 cm, so an edit of 600 + h puts a vertex at exactly h cm. */
	constexpr double GridZeroCm = -600.0;

	/** Grid vertex of caster vertex (A, B) of a tile. */
	FIntPoint CasterGridVertex(FIntPoint Tile, int32 A, int32 B)
	{
		return FIntPoint(126 * Tile.X + 3 * A, 126 * Tile.Y + 3 * B);
	}

	class RidgeShadowCastersTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			ReachTest::SetUp();
			FillHeightGrid([](int32, int32) { return 0; });
		}

		/** Puts the ground of one grid vertex at HeightCm. */
		void SetGround(FIntPoint Vertex, double HeightCm)
		{
			Access::HeightEdits(*Reach).Add(Vertex, HeightCm - GridZeroCm);
		}

		/** Raises caster vertices A0..A1 by B0..B1 (inclusive) of a tile to HeightCm. */
		void RaiseBlock(FIntPoint Tile, int32 A0, int32 A1, int32 B0, int32 B1, double HeightCm)
		{
			for (int32 B = B0; B <= B1; ++B)
			{
				for (int32 A = A0; A <= A1; ++A)
				{
					SetGround(CasterGridVertex(Tile, A, B), HeightCm);
				}
			}
		}

		void Build(TOptional<FIntPoint> OnlyTile = TOptional<FIntPoint>())
		{
			Access::BuildRidgeShadowTile(*Reach, OnlyTile);
		}

		UProceduralMeshComponent* Caster(FIntPoint Tile)
		{
			TObjectPtr<UProceduralMeshComponent>* Found = Access::RidgeShadowCasters(*Reach).Find(Tile);
			return Found ? Found->Get() : nullptr;
		}

		const FProcMeshSectionData* Section(FIntPoint Tile)
		{
			UProceduralMeshComponent* Mesh = Caster(Tile);
			return Mesh ? Mesh->GetSectionData(0) : nullptr;
		}
	};

	/** A valley floor at 572 cm with one ridge at 1353 cm on tile (2, 1), its landscape and world model. */
	class RidgeCasterEditsTest : public WaterReachTest
	{
	protected:
		void SetUp() override
		{
			WaterReachTest::SetUp();
			BuildReach([](int32 I, int32 J) { return I >= 270 && I <= 300 && J >= 140 && J <= 160 ? 5000 : 3000; });
		}

		UProceduralMeshComponent* Caster(FIntPoint Tile)
		{
			TObjectPtr<UProceduralMeshComponent>* Found = Access::RidgeShadowCasters(*Reach).Find(Tile);
			return Found ? Found->Get() : nullptr;
		}
	};
}

TEST_F(RidgeShadowCastersTest, OnlyTilesWithRidgeTrianglesGetACaster)
{
	RaiseBlock(FIntPoint(2, 1), 10, 20, 5, 8, 1500.0);
	// A ridge along one row of caster vertices makes no triangle: every triangle spans two rows.
	RaiseBlock(FIntPoint(6, 6), 0, 42, 7, 7, 1500.0);
	// High ground that is not on every third vertex is not seen at all.
	SetGround(FIntPoint(126 * 4 + 1, 126 * 4 + 1), 1500.0);
	Build();

	TArray<FIntPoint> Tiles;
	Access::RidgeShadowCasters(*Reach).GetKeys(Tiles);
	EXPECT_EQ(Tiles, TArray<FIntPoint>({FIntPoint(2, 1)}));
	// Quads with all four corners high give both triangles: 10 x 3 quads.
	ASSERT_NE(Section(FIntPoint(2, 1)), nullptr);
	EXPECT_EQ(Section(FIntPoint(2, 1))->Triangles.Num(), 10 * 3 * 2 * 3);
}

TEST_F(RidgeShadowCastersTest, CasterVerticesAreEveryThirdGridVertexEightCentimetresDown)
{
	const FIntPoint Tile(3, 5);
	RaiseBlock(Tile, 0, 1, 0, 1, 900.0);
	SetGround(CasterGridVertex(Tile, 42, 42), 1234.5);
	Build(Tile);

	const FProcMeshSectionData* Data = Section(Tile);
	ASSERT_NE(Data, nullptr);
	ASSERT_EQ(Data->Vertices.Num(), 43 * 43);
	// Caster vertex (a, b) at index 43 b + a, grid vertex (378 + 3a, 630 + 3b).
	EXPECT_EQ(Data->Vertices[0], FVector(378 * 75 - 37800, 630 * 75 - 37800, 892.0));
	EXPECT_EQ(Data->Vertices[1], FVector(381 * 75 - 37800, 630 * 75 - 37800, 892.0));
	EXPECT_EQ(Data->Vertices[43], FVector(378 * 75 - 37800, 633 * 75 - 37800, 892.0));
	EXPECT_EQ(Data->Vertices[43 * 43 - 1], FVector(504 * 75 - 37800, 756 * 75 - 37800, 1226.5));
	EXPECT_EQ(Data->Vertices[2], FVector(384 * 75 - 37800, 630 * 75 - 37800, -608.0));
	for (int32 N = 0; N < Data->Vertices.Num(); ++N)
	{
		ASSERT_EQ(Data->Normals[N], FVector(0.0, 0.0, 1.0));
		ASSERT_EQ(Data->UV0[N], FVector2D(0.0, 0.0));
		ASSERT_EQ(Data->VertexColors[N], FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	}
	// Both triangles of the one high quad, split from its lower corner to its upper one.
	EXPECT_EQ(Data->Triangles, TArray<int32>({0, 44, 1, 0, 43, 44}));
	EXPECT_FALSE(Data->bCreateCollision);
	EXPECT_FALSE(Data->bSRGBConversion);
}

TEST_F(RidgeShadowCastersTest, EachTriangleNeedsItsOwnThreeCornersAboveTheLine)
{
	// Corners of the quad at caster vertices (4..5, 4..5): n = 43 * 5 + 5 and its neighbours;
	// each case on its own tile of the bottom row.
	const int32 N = 43 * 5 + 5;
	struct FCase
	{
		const char* Name;
		double Low;  // caster vertex (4, 4), n - 44
		double East; // (5, 4), n - 43
		double North; // (4, 5), n - 1
		double High; // (5, 5), n
		TArray<int32> Triangles;
	};
	const TArray<FCase> Cases = {
		{"all at 808.01 cm", 808.01, 808.01, 808.01, 808.01, {N - 44, N, N - 43, N - 44, N - 1, N}},
		{"all at exactly 808 cm: casters at 800 are not above 800", 808.0, 808.0, 808.0, 808.0, {}},
		{"north corner low: the east triangle only", 900.0, 900.0, 808.0, 900.0, {N - 44, N, N - 43}},
		{"east corner low: the north triangle only", 900.0, 808.0, 900.0, 900.0, {N - 44, N - 1, N}},
		{"shared corner low: neither", 808.0, 900.0, 900.0, 900.0, {}},
	};
	for (int32 Index = 0; Index < Cases.Num(); ++Index)
	{
		const FCase& Case = Cases[Index];
		const FIntPoint Tile(Index, 0);
		SetGround(CasterGridVertex(Tile, 4, 4), Case.Low);
		SetGround(CasterGridVertex(Tile, 5, 4), Case.East);
		SetGround(CasterGridVertex(Tile, 4, 5), Case.North);
		SetGround(CasterGridVertex(Tile, 5, 5), Case.High);
	}
	Build();
	for (int32 Index = 0; Index < Cases.Num(); ++Index)
	{
		const FCase& Case = Cases[Index];
		const FIntPoint Tile(Index, 0);
		SCOPED_TRACE(Case.Name);
		const FProcMeshSectionData* Data = Section(Tile);
		if (Case.Triangles.IsEmpty())
		{
			EXPECT_EQ(Caster(Tile), nullptr) << "no triangle, no caster";
			continue;
		}
		ASSERT_NE(Data, nullptr);
		EXPECT_EQ(Data->Triangles, Case.Triangles);
	}
}

TEST_F(RidgeShadowCastersTest, ACasterIsHiddenTwoSidedWithoutCollisionAndCastsAsTheSkySays)
{
	RaiseBlock(FIntPoint(0, 0), 0, 2, 0, 2, 1000.0);
	Build();
	UProceduralMeshComponent* Mesh = Caster(FIntPoint(0, 0));
	ASSERT_NE(Mesh, nullptr);
	EXPECT_EQ(Mesh->GetOwner(), Reach);
	EXPECT_TRUE(Reach->GetInstanceComponents().Contains(Mesh));
	EXPECT_EQ(Mesh->GetAttachParent(), Reach->GetRootComponent());
	EXPECT_TRUE(Mesh->IsRegistered());
	EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Mesh->bAffectDistanceFieldLighting);
	EXPECT_TRUE(Mesh->bCastHiddenShadow);
	EXPECT_TRUE(Mesh->bCastShadowAsTwoSided);
	EXPECT_TRUE(Mesh->bHiddenInGame);
	EXPECT_FALSE(Mesh->IsVisible());
	EXPECT_FALSE(Mesh->CastShadow) << "the casters start without shadows until the sky turns them on";
	EXPECT_EQ(Mesh->GetMaterial(0), nullptr);

	// One made later, while the others cast, casts too.
	Access::bRidgeCastersVisible(*Reach) = true;
	RaiseBlock(FIntPoint(7, 7), 40, 42, 40, 42, 1000.0);
	Build(FIntPoint(7, 7));
	ASSERT_NE(Caster(FIntPoint(7, 7)), nullptr);
	EXPECT_TRUE(Caster(FIntPoint(7, 7))->CastShadow);
	EXPECT_FALSE(Mesh->CastShadow) << "the sky update switches the others, not the build";
}

TEST_F(RidgeShadowCastersTest, RebuildingOneTileLeavesTheOthersAndKeepsADugCaster)
{
	RaiseBlock(FIntPoint(2, 2), 0, 5, 0, 5, 1000.0);
	RaiseBlock(FIntPoint(5, 2), 0, 5, 0, 5, 1000.0);
	Build();
	UProceduralMeshComponent* Dug = Caster(FIntPoint(2, 2));
	UProceduralMeshComponent* Other = Caster(FIntPoint(5, 2));
	ASSERT_NE(Dug, nullptr);
	ASSERT_NE(Other, nullptr);
	const FProcMeshSectionData OtherBefore = *Other->GetSectionData(0);
	const FProcMeshSectionCallCounts OtherCounts = Other->GetSectionCallCounts(0);

	// Dig both ridges away; rebuild only the first.
	RaiseBlock(FIntPoint(2, 2), 0, 5, 0, 5, 700.0);
	RaiseBlock(FIntPoint(5, 2), 0, 5, 0, 5, 700.0);
	Build(FIntPoint(2, 2));

	EXPECT_EQ(Caster(FIntPoint(2, 2)), Dug) << "the component stays";
	ASSERT_NE(Dug->GetSectionData(0), nullptr);
	EXPECT_TRUE(Dug->GetSectionData(0)->Triangles.IsEmpty());
	EXPECT_EQ(Dug->GetSectionCallCounts(0).Clears, 1);
	EXPECT_EQ(Other->GetSectionCallCounts(0).Creates, OtherCounts.Creates);
	EXPECT_EQ(Other->GetSectionCallCounts(0).Clears, OtherCounts.Clears);
	EXPECT_EQ(Other->GetSectionData(0)->Vertices, OtherBefore.Vertices);
	EXPECT_EQ(Other->GetSectionData(0)->Triangles, OtherBefore.Triangles);

	// A fill brings the ridge back into the same component.
	RaiseBlock(FIntPoint(2, 2), 1, 2, 1, 2, 950.0);
	Build(FIntPoint(2, 2));
	EXPECT_EQ(Caster(FIntPoint(2, 2)), Dug);
	EXPECT_EQ(Dug->GetSectionData(0)->Triangles.Num(), 6);
	EXPECT_FALSE(Dug->GetSectionData(0)->bCreateCollision) << "rebuilt without collision too";
	EXPECT_EQ(Access::RidgeShadowCasters(*Reach).Num(), 2);
}

TEST_F(RidgeCasterEditsTest, EditsRebuildTheCastersOfTheTilesTheyTouchOnceTheyExist)
{
	// Before the climate built any caster, even a new ridge gets none.
	ASSERT_TRUE(Apply({{630, 630, 250.0}, {633, 630, 250.0}, {633, 633, 250.0}}));
	EXPECT_TRUE(Access::RidgeShadowCasters(*Reach).IsEmpty());

	Access::BuildRidgeShadowTile(*Reach, TOptional<FIntPoint>());
	TArray<FIntPoint> Tiles;
	Access::RidgeShadowCasters(*Reach).GetKeys(Tiles);
	EXPECT_EQ(Tiles, TArray<FIntPoint>({FIntPoint(2, 1), FIntPoint(5, 5)}));
	UProceduralMeshComponent* Ridge = Caster(FIntPoint(2, 1));
	const FProcMeshSectionCallCounts RidgeCounts = Ridge->GetSectionCallCounts(0);

	// A dig on the ridge at caster vertex (6, 6) of tile (2, 1): its caster follows the ground down.
	Access::bRidgeCastersVisible(*Reach) = true;
	ASSERT_TRUE(Apply({{270, 144, -25.0}}));
	EXPECT_EQ(Ridge->GetSectionCallCounts(0).Creates, RidgeCounts.Creates + 1);
	EXPECT_DOUBLE_EQ(Ridge->GetSectionData(0)->Vertices[43 * 6 + 6].Z, GridCm(5000) - 25.0 - 8.0);

	// A fill on a tile corner rebuilds all four tiles there and gives the one with a new ridge its caster,
	// casting as the others do; the ridge's tile is left alone.
	ASSERT_TRUE(Apply({{126, 126, 250.0}, {129, 126, 250.0}, {129, 129, 250.0}}));
	Access::RidgeShadowCasters(*Reach).GetKeys(Tiles);
	EXPECT_EQ(Tiles, TArray<FIntPoint>({FIntPoint(2, 1), FIntPoint(5, 5), FIntPoint(1, 1)}));
	ASSERT_NE(Caster(FIntPoint(1, 1)), nullptr);
	EXPECT_EQ(Caster(FIntPoint(1, 1))->GetSectionData(0)->Triangles, TArray<int32>({0, 44, 1}));
	EXPECT_TRUE(Caster(FIntPoint(1, 1))->CastShadow);
	EXPECT_EQ(Ridge->GetSectionCallCounts(0).Creates, RidgeCounts.Creates + 1);
}
