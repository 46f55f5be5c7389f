/*
 * Checks how a river reach replaces one tile of landscape with an editable mesh, and how mesh
 * sections are uploaded. The fixture builds a 3 by 3 landscape from a height formula and registers
 * its components with the reach, so expected heights can be computed instead of stored. Tests
 * first call RebuildEditTile, which traces the ground into a tile record and makes an empty mesh,
 * then BuildTerrainTile, which fills that mesh from the record and the current height edits. The
 * command line is shared state that chooses between code paths, so the fixture clears it around
 * each test.
 */
#include "CollisionQueryParams.h"
#include "Components/BoxComponent.h"
#include "Engine/HitResult.h"
#include "LandscapeComponent.h"
#include "LandscapeGridBuilder.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "LandscapeProxy.h"
#include "Materials/Material.h"
#include "MeshSectionBuffers.h"
#include "Misc/CommandLine.h"
#include "ProceduralMeshComponent.h"
#include "ReachGrid.h"
#include "ReachTestFixture.h"

namespace
{
	// The centre tile of the 3 by 3 landscape. Its vertex (0, 0) is grid vertex (126, 126), at
	// -28350 cm on both axes, because vertices lie 75 cm apart and neighbouring tiles share their
	// border vertices.
	const FIntPoint Tile(1, 1);
	const FName EditSampleTag(TEXT("MapEditSample"));

	/** Ground of the landscape: flat at 700 cm on rows 126 to 160, a slope along both axes elsewhere. */
	double GroundAt(int32 I, int32 J)
	{
		if (J >= 126 && J <= 160)
		{
			return 700.0;
		}
		// The remainder term bends the quads out of plane, so a mesh that splits a quad along the
		// wrong diagonal gives different heights. Results are whole numbers, which lets vertex
		// heights be compared exactly: (252, 166) gives 500 + 756 + 332 + 0 = 1588.
		return 500.0 + 3.0 * I + 2.0 * J + (I * J) % 7;
	}

	/** The level's landscape under tiles (0..2, 0..2), indexed as the set-up indexes it. */
	class TerrainTilesTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			// The base set-up has to run first, since World and Reach are used below.
			ReachTest::SetUp();
			FCommandLine::Set(TEXT(""));
			FLandscapeGridDesc Desc;
			Desc.ComponentsX = 3;
			Desc.ComponentsY = 3;
			Desc.HeightAt = [](int32 I, int32 J) { return GroundAt(I, J); };
			Landscape = SpawnLandscapeGrid(World, Desc);
			ASSERT_NE(Landscape, nullptr);
			for (int32 Ty = 0; Ty < 3; ++Ty)
			{
				for (int32 Tx = 0; Tx < 3; ++Tx)
				{
					// Components are stored row by row, so tile (1, 1) takes index 1 * 3 + 1 = 4.
					// TileComponent relies on the same order.
					Access::LandscapeTiles(*Reach).Add(FIntPoint(Tx, Ty), Landscape->LandscapeComponents[Ty * 3 + Tx].Get());
				}
			}
		}

		void TearDown() override
		{
			FCommandLine::Set(TEXT(""));
			ReachTest::TearDown();
		}

		ULandscapeComponent* TileComponent() const { return Landscape->LandscapeComponents[Tile.Y * 3 + Tile.X]; }

		// Gives null both when the tile has no record and when the record's mesh pointer no longer
		// resolves, so tests that expect a mesh check or depend on a successful rebuild first.
		UProceduralMeshComponent* TileMesh()
		{
			const FEditTile* Record = Access::EditTiles(*Reach).Find(Tile);
			return Record ? Record->Mesh.Get() : nullptr;
		}

		/** Height that a vertical trace meets at a world point, or NaN for a miss. */
		double TracedHeight(double X, double Y) const
		{
			FHitResult Hit;
			const bool bHit = World->LineTraceSingleByChannel(
				Hit, FVector(X, Y, 25000.0), FVector(X, Y, -8000.0), ECC_Visibility, FCollisionQueryParams());
			// The trace runs downwards and reports the first blocking hit, so anything standing
			// over the ground hides it. A miss cannot pass by accident, because NaN fails the near
			// and equal checks.
			return bHit ? Hit.ImpactPoint.Z : std::numeric_limits<double>::quiet_NaN();
		}

		/** A box that blocks the visibility channel over grid vertex (I, J). */
		UBoxComponent* AddBlockingBox(UObject* Outer, int32 I, int32 J)
		{
			UBoxComponent* Box = NewObject<UBoxComponent>(Outer);
			Box->SetBoxExtent(FVector(20.0, 20.0, 20.0));
			// With a half size of 20 the box spans 1980 to 2020 cm in height, above the tile's
			// highest ground, and its 40 cm width covers a single vertex of the 75 cm grid. The
			// outer passed in decides whose piece it is, which is what the trace tests vary.
			Box->SetWorldLocation(FVector(I * 75.0 - 37800.0, J * 75.0 - 37800.0, 2000.0));
			Box->SetCollisionProfileName(TEXT("BlockAllDynamic"));
			Box->RegisterComponent();
			return Box;
		}

		ALandscapeProxy* Landscape = nullptr;
	};

	int32 LocalIndex(int32 C, int32 R)
	{
		// Row by row with 127 vertices to a row, so column 5 of row 7 is 7 * 127 + 5 = 894. C runs
		// along x and R along y.
		return R * 127 + C;
	}
}

TEST_F(TerrainTilesTest, AnEditTileTracesItsVerticesAndMakesAnEmptyMesh)
{
	// The edit is entered before the trace, while the landscape itself stays at 700 here. The
	// recorded base is the traced height less the edit, 700 - 40 = 660, so that a later build can
	// add the edit back.
	Access::HeightEdits(*Reach).Add(FIntPoint(126 + 5, 126 + 7), 40.0);
	UMaterialInterface* GroundMaterial = NewObject<UMaterial>();
	Access::Ground(*Reach)->SetMaterial(0, GroundMaterial);
	// Counting starts here so that the total covers the rebuild alone: one tagged trace per
	// vertex, 16129 in all.
	World->ResetTraceCounts();
	ASSERT_TRUE(Access::RebuildEditTile(*Reach, Tile));
	EXPECT_EQ(World->GetTraceCount(EditSampleTag), 127 * 127);

	const FEditTile& Record = *Access::EditTiles(*Reach).Find(Tile);
	ASSERT_EQ(Record.BaseHeights.Num(), 127 * 127);
	EXPECT_EQ(Record.BaseHeights[LocalIndex(0, 0)], GroundAt(126, 126));
	EXPECT_EQ(Record.BaseHeights[LocalIndex(126, 40)], GroundAt(252, 166));
	EXPECT_EQ(Record.BaseHeights[LocalIndex(5, 7)], GroundAt(131, 133) - 40.0) << "base heights leave the edits out";
	EXPECT_EQ(Record.LandscapeComponent.Get(), TileComponent());
	EXPECT_EQ(Record.CollisionComponent.Get(), TileComponent()->GetCollisionComponent());
	// The landscape's collision mode is kept in the record while it is still on; the first build
	// switches it off.
	EXPECT_EQ(Record.SavedCollision, ECollisionEnabled::QueryAndPhysics);

	UProceduralMeshComponent* Mesh = TileMesh();
	ASSERT_NE(Mesh, nullptr);
	EXPECT_TRUE(Mesh->IsRegistered());
	EXPECT_TRUE(Reach->GetInstanceComponents().Contains(Mesh));
	EXPECT_EQ(Mesh->GetAttachParent(), Reach->GetRootComponent());
	EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("BlockAll")));
	EXPECT_TRUE(Mesh->bUseComplexAsSimpleCollision);
	EXPECT_TRUE(Mesh->bCastShadowAsTwoSided);
	EXPECT_EQ(Mesh->GetMaterial(0), GroundMaterial) << "without the edit tile material, the ground's own";
	EXPECT_EQ(Mesh->GetNumSections(), 0);
	EXPECT_TRUE(TileComponent()->GetVisibleFlag()) << "the landscape shows until the mesh is built";

	// A second call finds the existing record and succeeds without tracing, so it does not read
	// the ground again or add a second record.
	World->ResetTraceCounts();
	EXPECT_TRUE(Access::RebuildEditTile(*Reach, Tile));
	EXPECT_EQ(World->GetTotalTraceCount(), 0) << "a tile is traced once";
	EXPECT_EQ(Access::EditTiles(*Reach).Num(), 1);
}

TEST_F(TerrainTilesTest, TheMeshTakesTheEditTileMaterialWhenThereIsOne)
{
	UMaterialInterface* Edited = NewObject<UMaterial>();
	Access::EditTileMaterial(*Reach) = Edited;
	ASSERT_TRUE(Access::RebuildEditTile(*Reach, Tile));
	EXPECT_EQ(TileMesh()->GetMaterial(0), Edited);
}

TEST_F(TerrainTilesTest, TilesThatCannotBeTracedGetNothing)
{
	const auto ExpectRefused = [this](FIntPoint Refused, const char* Why)
	{
		// The component count is compared as well as the record, so a refusal that left a
		// half-made mesh on the reach would show up.
		const int32 Components = Reach->GetInstanceComponents().Num();
		EXPECT_FALSE(Access::RebuildEditTile(*Reach, Refused)) << Why;
		EXPECT_FALSE(Access::EditTiles(*Reach).Contains(Refused)) << Why;
		EXPECT_EQ(Reach->GetInstanceComponents().Num(), Components) << Why;
	};
	ExpectRefused(FIntPoint(5, 5), "no landscape component for the tile");

	// A component that lies elsewhere: every trace of the tile misses.
	Access::LandscapeTiles(*Reach).Add(FIntPoint(5, 5), Landscape->LandscapeComponents[0].Get());
	// Tile (5, 5) starts at vertex 630, which is x = 9450, while the landscape ends at vertex 378,
	// x = -9450. The lookup succeeds this time, so the refusal comes from the traces.
	ExpectRefused(FIntPoint(5, 5), "traces that miss");

	// Each of the next cases spoils a different component, at index Ty * 3 + Tx, so one fault
	// cannot hide another: index 1 is tile (1, 0), 2 is (2, 0) and 3 is (0, 1).
	Landscape->LandscapeComponents[1]->ComponentSizeQuads = 125;
	ExpectRefused(FIntPoint(1, 0), "a component of 125 quads");

	Landscape->LandscapeComponents[2]->SetCollisionComponent(nullptr);
	ExpectRefused(FIntPoint(2, 0), "a component without heightfield collision");

	Landscape->LandscapeComponents[3]->DestroyComponent();
	ExpectRefused(FIntPoint(0, 1), "a component that is gone");

	// Its outer is the landscape, not the reach, so the traces do not pass through it. One blocked
	// vertex out of 16129 is enough to refuse the whole tile.
	UBoxComponent* LevelObject = AddBlockingBox(Landscape, 126 + 60, 126 + 90);
	ExpectRefused(Tile, "a level object standing on the tile");
	LevelObject->DestroyComponent();
	// A refusal is not remembered: the same request works as soon as the obstacle is destroyed.
	EXPECT_TRUE(Access::RebuildEditTile(*Reach, Tile)) << "the same tile once the object is gone";
}

TEST_F(TerrainTilesTest, TheNativeBedTileNeedsNoEditTileWithoutTheWorldWater)
{
	World->ResetTraceCounts();
	// Success here does not mean that a record exists. Callers that look the tile up afterwards
	// have to allow for none.
	EXPECT_TRUE(Access::RebuildEditTile(*Reach, NativeBedTile));
	EXPECT_TRUE(Access::EditTiles(*Reach).IsEmpty());
	EXPECT_EQ(World->GetTotalTraceCount(), 0);
}

TEST_F(TerrainTilesTest, TracesPassThroughTheReachsPiecesToTheGround)
{
	// The same kind of box that refuses a tile when the landscape owns it is passed through when
	// the reach is its outer.
	AddBlockingBox(Reach, 126 + 10, 126 + 10);

	UProceduralMeshComponent* Mitred = NewObject<UProceduralMeshComponent>(Reach);
	Mitred->SetCollisionProfileName(TEXT("BlockAllDynamic"));
	Mitred->RegisterComponent();
	FMeshSectionBuffers Slab;
	const double X = (126 + 20) * 75.0 - 37800.0;
	const double Y = (126 + 30) * 75.0 - 37800.0;
	Slab.Vertices = {FVector(X - 50, Y - 50, 1500), FVector(X + 50, Y - 50, 1500), FVector(X + 50, Y + 50, 1500),
		FVector(X - 50, Y + 50, 1500)};
	Slab.Triangles = {0, 2, 1, 0, 3, 2};
	ANativeRiverReach::UploadMeshSection(Slab, Mitred, 0, true);
	// Proves that the slab really blocks an ordinary trace; without this the ground height
	// expected below could be met by a slab with no collision.
	ASSERT_DOUBLE_EQ(TracedHeight(X, Y), 1500.0) << "the slab stands over the vertex";
	FBarrierPiece Wall;
	Wall.Key = {1, 0, 2};
	Wall.bFree = true;
	Wall.MitredMesh = Mitred;
	Access::BarrierPieces(*Reach).Add(Wall.Key, Wall);

	ASSERT_TRUE(Access::RebuildEditTile(*Reach, Tile));
	const FEditTile& Record = *Access::EditTiles(*Reach).Find(Tile);
	// Both vertices lie in the flat band, so 700 is expected; stopping at the obstacles would give
	// 2020 for the box and 1500 for the slab.
	EXPECT_EQ(Record.BaseHeights[LocalIndex(10, 10)], GroundAt(136, 136));
	EXPECT_EQ(Record.BaseHeights[LocalIndex(20, 30)], GroundAt(146, 156));
}

TEST_F(TerrainTilesTest, TheFirstBuildReplacesTheLandscapeComponentWithAMatchingMesh)
{
	// Points inside quads on both sides of their diagonals, traced on the landscape first.
	const FVector2D Probes[] = {{-28350.0 + 10.0 * 75 + 20.0, -28350.0 + 3.0 * 75 + 50.0},
		{-28350.0 + 70.0 * 75 + 61.0, -28350.0 + 100.0 * 75 + 7.0}, {-28350.0 + 125.0 * 75 + 74.0, -28350.0 + 1.0}};
	double Before[3];
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// These heights must be read before the build, which turns the landscape's collision off.
		// Probes 0 and 2 fall in the flat band. Probe 1, in grid row 226, lies on a bent quad
		// where the other diagonal would shift the height by 7/75 cm, far beyond the 1e-9
		// tolerance.
		Before[Index] = TracedHeight(Probes[Index].X, Probes[Index].Y);
	}

	ASSERT_TRUE(Access::RebuildEditTile(*Reach, Tile));
	// Tile row 0 lies on flat ground like row 1: an edit there tells the two apart.
	Access::HeightEdits(*Reach).Add(FIntPoint(126 + 60, 126), 30.0);
	// The build adds the edit to the recorded base, 700 + 30 = 730. Had the edit been there before
	// the trace, the base would have been 670 and the result 700 again.
	Access::BuildTerrainTile(*Reach, Tile);
	UProceduralMeshComponent* Mesh = TileMesh();
	ASSERT_NE(Mesh, nullptr);
	EXPECT_FALSE(TileComponent()->GetVisibleFlag());
	EXPECT_EQ(TileComponent()->GetCollisionComponent()->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	const FProcMeshSectionData* Section = Mesh->GetSectionData(0);
	ASSERT_NE(Section, nullptr);
	EXPECT_TRUE(Section->bCreateCollision);
	EXPECT_FALSE(Section->bSRGBConversion);
	EXPECT_EQ(Section->Vertices.Num(), 127 * 127);
	EXPECT_EQ(Section->Triangles.Num(), 126 * 126 * 6);
	EXPECT_EQ(Mesh->GetMalformedUploadCount(), 0);
	EXPECT_EQ(Section->Vertices[LocalIndex(3, 4)], FVector(129 * 75.0 - 37800.0, 130 * 75.0 - 37800.0, GroundAt(129, 130)));
	// Swapped rows and columns would show here: the first column gives 1250 at this vertex and the
	// first row gives 730.
	EXPECT_EQ(Section->Vertices[LocalIndex(0, 60)].Z, GroundAt(126, 186)) << "the tile's first column";
	EXPECT_EQ(Section->Vertices[LocalIndex(60, 0)].Z, GroundAt(186, 126) + 30.0) << "the tile's first row";
	// Texture coordinates count from the tile's own corner, 0.08 per vertex, giving (0.24, 0.32)
	// here.
	EXPECT_EQ(Section->UV0[LocalIndex(3, 4)], FVector2D(3 * 0.08, 4 * 0.08));

	for (int32 Index = 0; Index < 3; ++Index)
	{
		EXPECT_NEAR(TracedHeight(Probes[Index].X, Probes[Index].Y), Before[Index], 1e-9)
			<< "the mesh splits its quads as the landscape does, probe " << Index;
	}
}

TEST_F(TerrainTilesTest, NormalsAndSlopeColoursFollowTheGround)
{
	ASSERT_TRUE(Access::RebuildEditTile(*Reach, Tile));
	Access::BuildTerrainTile(*Reach, Tile);
	const FProcMeshSectionData& Section = *TileMesh()->GetSectionData(0);

	// Row 10 of the tile (grid row 136) is flat ground.
	EXPECT_EQ(Section.Normals[LocalIndex(40, 10)], FVector(0.0, 0.0, 1.0));
	// A level normal has Z = 1, so the slope amount 1 - Z is zero and the plain base colour
	// remains.
	EXPECT_EQ(Section.VertexColors[LocalIndex(40, 10)], FLinearColor(0.27f, 0.31f, 0.18f, 1.0f));

	// Sloped vertices, (60, 60) and (20, 40) of the tile: central differences over 150 cm.
	const auto Ground = [](int32 C, int32 R) { return GroundAt(126 + C, 126 + R); };
	// The normal leans away from rising ground: lower neighbour minus higher on each axis, over
	// the 150 cm between them. At (60, 60) this is (-7, -5, 150) before normalising.
	const FVector Expected =
		FVector(Ground(59, 60) - Ground(61, 60), Ground(60, 59) - Ground(60, 61), 150.0).GetSafeNormal();
	EXPECT_NEAR((Section.Normals[LocalIndex(60, 60)] - Expected).Size(), 0.0, 1e-12);
	const FVector Other =
		FVector(Ground(19, 40) - Ground(21, 40), Ground(20, 39) - Ground(20, 41), 150.0).GetSafeNormal();
	EXPECT_NEAR((Section.Normals[LocalIndex(20, 40)] - Other).Size(), 0.0, 1e-12);
	const double S = 1.0 - Expected.Z;
	const FLinearColor Tint = Section.VertexColors[LocalIndex(60, 60)];
	EXPECT_FLOAT_EQ(Tint.R, static_cast<float>(0.27 + 0.09 * S));
	EXPECT_FLOAT_EQ(Tint.G, static_cast<float>(0.31 - 0.06 * S));
	EXPECT_FLOAT_EQ(Tint.B, static_cast<float>(0.18 - 0.02 * S));
	EXPECT_EQ(Tint.A, 1.0f);

	// The tile's far corner takes its own height for the missing neighbours.
	const FVector Corner =
		FVector(Ground(125, 126) - Ground(126, 126), Ground(126, 125) - Ground(126, 126), 150.0).GetSafeNormal();
	// The divisor stays 150 although one neighbour is replaced by the vertex itself, so the
	// corner's vector is (-3, -2, 150) before normalising.
	EXPECT_NEAR((Section.Normals[LocalIndex(126, 126)] - Corner).Size(), 0.0, 1e-12);
}

TEST_F(TerrainTilesTest, WithTheEditTileMaterialColoursAreTheVertexWeights)
{
	Access::EditTileMaterial(*Reach) = NewObject<UMaterial>();
	TArray<uint8>& Weights = Access::WeightGrid(*Reach);
	Weights.SetNumZeroed(1009 * 1009 * 3);
	// The weight grid covers the whole 1009 by 1009 map, three bytes per vertex, and is indexed by
	// grid position instead of tile position: 130 * 1009 + 135 = 131305.
	const int32 Vertex = (126 + 4) * 1009 + (126 + 9);
	Weights[Vertex * 3] = 51;
	Weights[Vertex * 3 + 1] = 102;
	Weights[Vertex * 3 + 2] = 255;
	ASSERT_TRUE(Access::RebuildEditTile(*Reach, Tile));
	Access::BuildTerrainTile(*Reach, Tile);

	const FProcMeshSectionData& Section = *TileMesh()->GetSectionData(0);
	// Bytes are divided by 255, so 51, 102 and 255 become 0.2, 0.4 and 1. The check at the
	// mirrored vertex (4, 9) catches swapped axes.
	EXPECT_EQ(Section.VertexColors[LocalIndex(9, 4)], FLinearColor(0.2f, 0.4f, 1.0f, 1.0f));
	EXPECT_EQ(Section.VertexColors[LocalIndex(4, 9)], FLinearColor(0.0f, 0.0f, 0.0f, 1.0f));
	EXPECT_FALSE(Section.bSRGBConversion);
}

TEST_F(TerrainTilesTest, LaterBuildsUpdateInPlaceUnlessTheSwitchAsksForANewSection)
{
	ASSERT_TRUE(Access::RebuildEditTile(*Reach, Tile));
	Access::BuildTerrainTile(*Reach, Tile);
	UProceduralMeshComponent* Mesh = TileMesh();
	// Shown again by hand: only a tile's first build hides its landscape.
	TileComponent()->SetVisibility(true);

	Access::HeightEdits(*Reach).Add(FIntPoint(126 + 3, 126 + 4), -25.0);
	Access::BuildTerrainTile(*Reach, Tile);
	// The counts are held as a copy, so they have to be fetched again after each build.
	FProcMeshSectionCallCounts Counts = Mesh->GetSectionCallCounts(0);
	EXPECT_EQ(Counts.Creates, 1);
	EXPECT_EQ(Counts.Updates, 1);
	EXPECT_TRUE(Mesh->GetSectionData(0)->bSRGBConversion) << "the in-place update converts the slope tint to sRGB";
	EXPECT_EQ(Mesh->GetSectionData(0)->Vertices[LocalIndex(3, 4)].Z, GroundAt(129, 130) - 25.0);
	EXPECT_TRUE(TileComponent()->GetVisibleFlag());
	EXPECT_NEAR(TracedHeight(129 * 75.0 - 37800.0, 130 * 75.0 - 37800.0), GroundAt(129, 130) - 25.0, 1e-9)
		<< "the update moves the collision too";

	// The switch is asked on every build, not once.
	FCommandLine::Set(TEXT("-WorldWaterRecook"));
	Access::BuildTerrainTile(*Reach, Tile);
	Counts = Mesh->GetSectionCallCounts(0);
	EXPECT_EQ(Counts.Creates, 2);
	EXPECT_EQ(Counts.Updates, 1);
	EXPECT_TRUE(Mesh->GetSectionData(0)->bCreateCollision);
	EXPECT_FALSE(Mesh->GetSectionData(0)->bSRGBConversion);
	// Even a newly created section leaves the landscape's visibility alone, because this is no
	// longer the tile's first build.
	EXPECT_TRUE(TileComponent()->GetVisibleFlag());

	FCommandLine::Set(TEXT(""));
	Access::BuildTerrainTile(*Reach, Tile);
	Counts = Mesh->GetSectionCallCounts(0);
	EXPECT_EQ(Counts.Creates, 2);
	EXPECT_EQ(Counts.Updates, 2);
}

TEST_F(TerrainTilesTest, TheInPlaceUpdateKeepsWeightColoursLinear)
{
	Access::EditTileMaterial(*Reach) = NewObject<UMaterial>();
	Access::WeightGrid(*Reach).SetNumZeroed(1009 * 1009 * 3);
	ASSERT_TRUE(Access::RebuildEditTile(*Reach, Tile));
	Access::BuildTerrainTile(*Reach, Tile);
	// The second build takes the update path. Unlike the slope tint, weights are data for the
	// material, and an sRGB conversion would change their values.
	Access::BuildTerrainTile(*Reach, Tile);
	EXPECT_EQ(TileMesh()->GetSectionCallCounts(0).Updates, 1);
	EXPECT_FALSE(TileMesh()->GetSectionData(0)->bSRGBConversion);
}

TEST_F(TerrainTilesTest, ATileWhoseMeshIsGoneIsNotBuilt)
{
	ASSERT_TRUE(Access::RebuildEditTile(*Reach, Tile));
	// The record outlives its mesh. Building must then leave the landscape visible and solid, or
	// the tile would have neither ground.
	TileMesh()->DestroyComponent();
	Access::BuildTerrainTile(*Reach, Tile);
	EXPECT_TRUE(TileComponent()->GetVisibleFlag());
	EXPECT_EQ(TileComponent()->GetCollisionComponent()->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
}

TEST(UploadMeshSection, TextureChannelsGoUpOnlyWhenTheyCoverEveryVertex)
{
	// This test runs without the fixture, so it creates its own world and has to destroy it at the
	// end.
	UWorld* World = UWorld::CreateWorld();
	AActor* Owner = World->SpawnActor<AActor>();
	UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Owner);
	Mesh->RegisterComponent();

	FMeshSectionBuffers Buffers;
	Buffers.Vertices = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 100, 0)};
	Buffers.Triangles = {0, 2, 1};
	Buffers.UV1 = {FVector2D(1, 1), FVector2D(2, 2), FVector2D(3, 3)};
	ANativeRiverReach::UploadMeshSection(Buffers, Mesh, 0, false);
	EXPECT_EQ(Mesh->GetSectionData(0)->UV1.Num(), 3);
	EXPECT_TRUE(Mesh->GetSectionData(0)->UV2.IsEmpty());
	EXPECT_FALSE(Mesh->GetSectionData(0)->bCreateCollision);
	EXPECT_FALSE(Mesh->GetSectionData(0)->bSRGBConversion);

	// One coordinate for three vertices: the channel is dropped whole, yet the section is still
	// created.
	Buffers.UV1 = {FVector2D(1, 1)};
	ANativeRiverReach::UploadMeshSection(Buffers, Mesh, 1, true);
	EXPECT_TRUE(Mesh->GetSectionData(1)->UV1.IsEmpty()) << "a channel short of the vertices is left out";
	EXPECT_TRUE(Mesh->GetSectionData(1)->bCreateCollision);

	Buffers.UV1 = {FVector2D(1, 1), FVector2D(2, 2), FVector2D(3, 3)};
	Buffers.UV2 = {FVector2D(4, 0), FVector2D(5, 0), FVector2D(6, 0)};
	ANativeRiverReach::UploadMeshSection(Buffers, Mesh, 0, false);
	EXPECT_EQ(Mesh->GetSectionData(0)->UV1.Num(), 3);
	ASSERT_EQ(Mesh->GetSectionData(0)->UV2.Num(), 3);
	EXPECT_EQ(Mesh->GetSectionData(0)->UV2[2], FVector2D(6, 0));

	// The vertices and channels stay filled; the missing triangles alone turn the upload into a
	// clear. Creates stays at 2 for section 0, since the upload to section 1 is counted
	// separately.
	Buffers.Triangles.Empty();
	ANativeRiverReach::UploadMeshSection(Buffers, Mesh, 0, false);
	EXPECT_EQ(Mesh->GetSectionCallCounts(0).Clears, 1);
	EXPECT_EQ(Mesh->GetSectionCallCounts(0).Creates, 2);
	EXPECT_TRUE(Mesh->GetSectionData(0)->Vertices.IsEmpty()) << "no triangles clear the section";
	World->DestroyWorld();
}
