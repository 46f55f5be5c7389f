/*
 * Checks how pieces are stored on the reach once placed: the height of their blocks, the mesh and
 * box components that make them up, the faces they write into the water model, and what removal
 * undoes. A candidate goes through PlacePiece, and the tests then read the stored piece, the face
 * owners, the stack links and the reach's instance components. ApplyBarrierFaces is also called
 * directly to open and close a sluice. Heights are in cm on the pieces and in metres on the
 * model's faces, so a crest of 780 is expected there as 7.8.
 */
#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Materials/Material.h"
#include "PieceTestFixture.h"

namespace
{
	/** Pieces on ground at exactly 700 and 710 cm, with their blocks and model faces. */
	class PiecePlacementTest : public PieceTest
	{
	protected:
		void SetUp() override
		{
			PieceTest::SetUp();
			for (int32 I = 198; I <= 204; ++I)
			{
				for (int32 J = 298; J <= 302; ++J)
				{
					SetGround(I, J, 710.0);
				}
			}
			// Comes after the loop, which also covers this vertex and would put it back to 710. A
			// wall from here to (201, 300) then has unequal ground at its ends, so the tests can
			// tell that the lower one counts.
			SetGround(200, 300, 700.0);
		}

		// SizeCm is measured in the block's own axes: length along the wall, thickness, height. A
		// wall turned by 90 degrees therefore keeps the same size and differs only in Yaw. A
		// failed ASSERT here leaves only this helper, and the calling test runs on.
		static void ExpectBlock(UStaticMeshComponent* Mesh, UBoxComponent* Box, const FVector& Centre,
			const FVector& SizeCm, double Yaw, const char* What)
		{
			ASSERT_NE(Mesh, nullptr) << What;
			ASSERT_NE(Box, nullptr) << What;
			const FVector Location = Mesh->GetComponentLocation();
			EXPECT_NEAR(Location.X, Centre.X, 1e-9) << What;
			EXPECT_NEAR(Location.Y, Centre.Y, 1e-9) << What;
			EXPECT_NEAR(Location.Z, Centre.Z, 1e-9) << What;
			const FVector Scale = Mesh->GetComponentScale();
			// The mesh is a cube 100 cm wide, so the scale is the size in metres: 75 cm long gives
			// 0.75.
			EXPECT_NEAR(Scale.X, SizeCm.X * 0.01, 1e-12) << What;
			EXPECT_NEAR(Scale.Y, SizeCm.Y * 0.01, 1e-12) << What;
			EXPECT_NEAR(Scale.Z, SizeCm.Z * 0.01, 1e-12) << What;
			const FRotator Rotation = Mesh->GetComponentRotation();
			EXPECT_NEAR(Rotation.Yaw, Yaw, 1e-9) << What;
			EXPECT_EQ(Rotation.Pitch, 0.0) << What;
			EXPECT_EQ(Rotation.Roll, 0.0) << What;
			// The box covers the block exactly.
			const FVector Extent = Box->GetScaledBoxExtent();
			EXPECT_NEAR(Extent.X, SizeCm.X / 2.0, 1e-9) << What;
			EXPECT_NEAR(Extent.Y, SizeCm.Y / 2.0, 1e-9) << What;
			EXPECT_NEAR(Extent.Z, SizeCm.Z / 2.0, 1e-9) << What;
			EXPECT_TRUE(Box->GetComponentLocation().Equals(Location, 1e-9)) << What;
		}

		/** Checks the make-up every block shares. */
		void ExpectBlockMakeUp(UStaticMeshComponent* Mesh, UBoxComponent* Box)
		{
			ASSERT_NE(Mesh, nullptr);
			ASSERT_NE(Box, nullptr);
			EXPECT_EQ(Mesh->GetStaticMesh(), Access::BarrierMesh(*Reach));
			// The drawn mesh takes no part in collision; the box attached to it does. The box is
			// 100 cm wide before scaling, like the cube, and takes its size and place from the
			// mesh, so scaling or moving the mesh carries the box along.
			EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
			EXPECT_TRUE(Mesh->IsMovable());
			EXPECT_TRUE(Mesh->IsRegistered());
			EXPECT_EQ(Mesh->GetAttachParent(), Reach->GetRootComponent());
			EXPECT_EQ(Box->GetUnscaledBoxExtent(), FVector(50.0, 50.0, 50.0));
			EXPECT_EQ(Box->GetCollisionProfileName(), FName(TEXT("BlockAllDynamic")));
			EXPECT_EQ(Box->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
			EXPECT_TRUE(Box->IsMovable());
			EXPECT_TRUE(Box->IsRegistered());
			EXPECT_EQ(Box->GetAttachParent(), Mesh);
			EXPECT_TRUE(Reach->GetInstanceComponents().Contains(Mesh));
			EXPECT_TRUE(Reach->GetInstanceComponents().Contains(Box));
		}

		// The edge from vertex (200, 300) to (201, 300), with ground at 700 and 710 cm. The last
		// number of a key is 0 for a row edge and 1 for a column edge; 2 marks a free piece, whose
		// first number is its id.
		const FBarrierKey RowFace{200, 300, 0};
	};
}

TEST_F(PiecePlacementTest, AGridWallReaches260CmUnderTheLowerBaseGround)
{
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate(RowFace, 780.0)));
	FBarrierPiece& Wall = Stored(RowFace);
	// The bottom lies at 700 - 260 = 440, so the block is 780 - 440 = 340 cm high and centred at
	// (780 + 440) / 2 = 610. Measured from the higher end it would be only 330.
	EXPECT_EQ(Wall.BlockHeightCm, 340.0);
	EXPECT_EQ(Wall.BlockCentreZ, 610.0);
	EXPECT_FALSE(Wall.bOpen);
	ASSERT_EQ(Wall.BlockMeshes.Num(), 1);
	ASSERT_EQ(Wall.BlockBoxes.Num(), 1);
	ExpectBlockMakeUp(Wall.BlockMeshes[0].Get(), Wall.BlockBoxes[0].Get());
	ExpectBlock(Wall.BlockMeshes[0].Get(), Wall.BlockBoxes[0].Get(), FVector(VertexCm(200.5), VertexCm(300), 610.0),
		FVector(75.0, 36.0, 340.0), 0.0, "row wall");
	ExpectModelFace(RowFace, 7.8, 7.8, 0.0);
	EXPECT_TRUE(Access::FaceOwners(*Reach).IsEmpty());
	EXPECT_EQ(Access::NextPieceId(*Reach), 1) << "grid pieces take no id";
	// One mesh and one box.
	EXPECT_EQ(Reach->GetInstanceComponents().Num(), 2);

	const FBarrierKey ColumnFace{200, 300, 1};
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate(ColumnFace, 780.0)));
	FBarrierPiece& Across = Stored(ColumnFace);
	ExpectBlock(Across.BlockMeshes[0].Get(), Across.BlockBoxes[0].Get(), FVector(VertexCm(200), VertexCm(300.5), 610.0),
		FVector(75.0, 36.0, 340.0), 90.0, "column wall");

	// A high crest over the ground: still 260 cm under the ground, far below 15 cm under the crest.
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate({201, 301, 0}, 430.0 + 700.0 - 10.0)));
	// Both ends stand at 710, so the bottom is at 450 and the block under the crest of 1120 is 670
	// cm high.
	EXPECT_EQ(Stored({201, 301, 0}).BlockHeightCm, 1120.0 - 450.0);

	// The walls block a trace.
	FHitResult Hit;
	// The trace runs across the wall at 700 cm, between its bottom at 440 and its crest at 780. It
	// should meet the near side, half the 36 cm thickness before the row line.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(VertexCm(200.5), VertexCm(300) - 100.0, 700.0),
		FVector(VertexCm(200.5), VertexCm(300) + 100.0, 700.0), ECC_Visibility, FCollisionQueryParams()));
	EXPECT_EQ(Hit.GetComponent(), Wall.BlockBoxes[0].Get());
	EXPECT_NEAR(Hit.ImpactPoint.Y, VertexCm(300) - 18.0, 1e-6);
}

TEST_F(PiecePlacementTest, TheBaseGroundLeavesThePlayersEditsOut)
{
	// Dug 100 cm after the carving: the wall still reaches 260 cm under the ground as carved.
	Access::HeightEdits(*Reach).Add(FIntPoint(200, 300), 1300.0 - 100.0);
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate(RowFace, 780.0)));
	EXPECT_EQ(Stored(RowFace).BlockHeightCm, 340.0);

	// Dug 250 cm at (200, 302), a free wall there with its crest at 400, more than 245 under the carved
	// ground: 15 cm under its crest is the lower bottom.
	Access::HeightEdits(*Reach).Add(FIntPoint(200, 302), 1310.0 - 250.0);
	const FBarrierKey Low = PlaceFree(VertexAt(200, 302), VertexAt(201, 302), 400.0);
	// The carved ground gives a bottom of 710 - 260 = 450, which is above the crest. The bottom is
	// therefore 400 - 15 = 385, and the centre lies midway, at 392.5.
	EXPECT_EQ(Stored(Low).BlockHeightCm, 15.0);
	EXPECT_EQ(Stored(Low).BlockCentreZ, 392.5);
}

TEST_F(PiecePlacementTest, AFreeWallOwnsItsFacesAndTakesAnId)
{
	const FBarrierPiece Candidate = FreeCandidate(VertexAt(200, 300), VertexAt(201, 301), 780.0);
	ASSERT_EQ(Candidate.BlockedFaces.Num(), 2);
	ASSERT_TRUE(Access::PlacePiece(*Reach, Candidate));
	EXPECT_EQ(Access::NextPieceId(*Reach), 2);
	const FBarrierPiece& Wall = Stored({1, 0, 2});
	EXPECT_EQ(Wall.TopCm, 780.0);
	EXPECT_TRUE(Wall.bFree);
	EXPECT_EQ(Wall.EndA, Candidate.EndA);
	EXPECT_EQ(Wall.BlockedFaces, Candidate.BlockedFaces);
	for (const FBarrierKey& Face : Candidate.BlockedFaces)
	{
		EXPECT_EQ(Access::FaceOwners(*Reach).FindRef(Face), Wall.Key) << Face;
		ExpectModelFace(Face, 7.8, 7.8, 0.0);
		EXPECT_EQ(Access::FindPieceOfFace(*Reach, Face), &Wall);
	}
	// 106.07 cm along the diagonal, turned 45 degrees, at the midpoint.
	ExpectBlock(Wall.BlockMeshes[0].Get(), Wall.BlockBoxes[0].Get(), FVector(VertexCm(200.5), VertexCm(300.5), 610.0),
		FVector(75.0 * FMath::Sqrt(2.0), 36.0, 340.0), 45.0, "diagonal wall");
}

TEST_F(PiecePlacementTest, StackedWallsRewriteTheFacesAndComeOffTopFirst)
{
	const FBarrierKey Lower = PlaceFree(VertexAt(200, 300), VertexAt(201, 300), 780.0);
	// Put in by hand so that the test can see stacking take it away.
	Access::SpillSheets(*Reach).Add(Lower, FSpillSheetState{});
	const FBarrierPiece Candidate = StackedCandidate(Lower);
	ASSERT_TRUE(Access::PlacePiece(*Reach, Candidate));
	const FBarrierKey Upper = Candidate.Key;
	EXPECT_EQ(Upper, (FBarrierKey{2, 0, 2}));
	EXPECT_EQ(Access::NextPieceId(*Reach), 3);
	EXPECT_EQ(Access::StackLinks(*Reach).FindRef(Lower), Upper);
	EXPECT_FALSE(Access::SpillSheets(*Reach).Contains(Lower)) << "the lower piece spills no more";
	EXPECT_EQ(Access::FaceOwners(*Reach).FindRef(RowFace), Lower) << "faces stay with the lower piece";
	// The owner map still names the lower piece, but the lookup follows the stack link from it and
	// returns the piece on top, whose crest the model face carries.
	EXPECT_EQ(Access::FindPieceOfFace(*Reach, RowFace)->Key, Upper);
	const FBarrierPiece& Top = Stored(Upper);
	EXPECT_EQ(Top.TopCm, 870.0);
	// The upper block fills only the 90 cm from the lower crest at 780 to its own at 870; it does
	// not reach down into the ground.
	EXPECT_EQ(Top.BlockHeightCm, 90.0);
	EXPECT_EQ(Top.BlockCentreZ, 825.0);
	ExpectModelFace(RowFace, 8.7, 8.7, 0.0);

	// The lower one cannot go while the upper stands.
	const int32 Components = Reach->GetInstanceComponents().Num();
	EXPECT_FALSE(Access::RemovePiece(*Reach, Lower));
	EXPECT_EQ(Reach->GetInstanceComponents().Num(), Components);
	ExpectModelFace(RowFace, 8.7, 8.7, 0.0);

	// Weak pointers are copied out first because Top refers to the stored piece, which the removal
	// takes out of the map. They also show that the components themselves were destroyed, not just
	// forgotten.
	const TWeakObjectPtr<UStaticMeshComponent> UpperBlock = Top.BlockMeshes[0];
	const TWeakObjectPtr<UBoxComponent> UpperBox = Top.BlockBoxes[0];
	ASSERT_TRUE(Access::RemovePiece(*Reach, Upper));
	EXPECT_FALSE(UpperBlock.IsValid());
	EXPECT_FALSE(UpperBox.IsValid());
	EXPECT_TRUE(Access::StackLinks(*Reach).IsEmpty());
	ExpectModelFace(RowFace, 7.8, 7.8, 0.0);
	EXPECT_EQ(Access::FindPieceOfFace(*Reach, RowFace)->Key, Lower);

	ASSERT_TRUE(Access::RemovePiece(*Reach, Lower));
	EXPECT_FALSE(ModelFace(RowFace).has_value());
	EXPECT_TRUE(Access::FaceOwners(*Reach).IsEmpty());
	EXPECT_TRUE(Access::BarrierPieces(*Reach).IsEmpty());
	EXPECT_TRUE(Reach->GetInstanceComponents().IsEmpty());
	EXPECT_EQ(Access::NextPieceId(*Reach), 3) << "ids are never reused";
	EXPECT_FALSE(Access::RemovePiece(*Reach, Lower)) << "gone";
}

TEST_F(PiecePlacementTest, ASluiceHasAGatePostsAndABeam)
{
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate(RowFace, 780.0, true)));
	FBarrierPiece& Sluice = Stored(RowFace);
	ASSERT_EQ(Sluice.BlockMeshes.Num(), 4);
	ASSERT_EQ(Sluice.BlockBoxes.Num(), 4);
	const double MidX = VertexCm(200.5);
	const double Y = VertexCm(300);
	// The gate comes first, and the check after opening relies on that index. The posts' inner
	// sides are 44.5 - 7 = 37.5 cm from the middle, just at the ends of the 75 cm gate, and their
	// outer sides are at 51.5, half the beam's 103. They rise from 779 to 871, where the beam
	// starts.
	const struct
	{
		const char* What;
		FVector Centre;
		FVector Size;
	} Blocks[] = {
		{"gate", {MidX, Y, 610.0}, {75.0, 19.0, 340.0}},
		{"post at end A", {MidX - 44.5, Y, 825.0}, {14.0, 32.0, 92.0}},
		{"post at end B", {MidX + 44.5, Y, 825.0}, {14.0, 32.0, 92.0}},
		{"beam", {MidX, Y, 878.0}, {103.0, 32.0, 14.0}},
	};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		ExpectBlockMakeUp(Sluice.BlockMeshes[Index].Get(), Sluice.BlockBoxes[Index].Get());
		ExpectBlock(Sluice.BlockMeshes[Index].Get(), Sluice.BlockBoxes[Index].Get(), Blocks[Index].Centre,
			Blocks[Index].Size, 0.0, Blocks[Index].What);
	}
	ExpectModelFace(RowFace, 7.8, 7.8, 0.0);

	// Open: the whole face below any bed, the gate a 70 cm block lifted between the posts; its box follows.
	Access::ApplyBarrierFaces(*Reach, Sluice, true);
	EXPECT_TRUE(Sluice.bOpen);
	ExpectModelFace(RowFace, 7.8, -100.0, 1.0);
	// The lifted gate spans 792 to 862, which leaves 12 cm over the crest and 9 cm under the beam.
	ExpectBlock(Sluice.BlockMeshes[0].Get(), Sluice.BlockBoxes[0].Get(), FVector(MidX, Y, 827.0),
		FVector(75.0, 19.0, 70.0), 0.0, "open gate");
	// The row face at 300 lies between cells (200, 299) and (200, 300), so closure is asked for
	// that pair.
	EXPECT_FALSE(Access::IsFaceClosed(*Reach, 200, 300, 200, 299));

	Access::ApplyBarrierFaces(*Reach, Sluice, false);
	EXPECT_FALSE(Sluice.bOpen);
	ExpectModelFace(RowFace, 7.8, 7.8, 0.0);
	ExpectBlock(Sluice.BlockMeshes[0].Get(), Sluice.BlockBoxes[0].Get(), FVector(MidX, Y, 610.0),
		FVector(75.0, 19.0, 340.0), 0.0, "closed gate");
	EXPECT_TRUE(Access::IsFaceClosed(*Reach, 200, 300, 200, 299));
}

TEST_F(PiecePlacementTest, AWallNeverOpens)
{
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate(RowFace, 780.0)));
	FBarrierPiece& Wall = Stored(RowFace);
	// The request to open is ignored for a piece that is not a sluice: flag, face and block all
	// stay as placed.
	Access::ApplyBarrierFaces(*Reach, Wall, true);
	EXPECT_FALSE(Wall.bOpen);
	ExpectModelFace(RowFace, 7.8, 7.8, 0.0);
	EXPECT_EQ(Wall.BlockMeshes[0]->GetComponentLocation().Z, 610.0);
}

TEST_F(PiecePlacementTest, ARemovedPiecesSlotGoesToTheNextPieceButNotItsId)
{
	const FBarrierKey A = PlaceFree(VertexAt(198, 298), VertexAt(199, 298), 780.0);
	const FBarrierKey B = PlaceFree(VertexAt(198, 300), VertexAt(199, 300), 780.0);
	const FBarrierKey C = PlaceFree(VertexAt(198, 302), VertexAt(199, 302), 780.0);
	ASSERT_TRUE(Access::RemovePiece(*Reach, B));
	const FBarrierKey D = PlaceFree(VertexAt(202, 300), VertexAt(203, 300), 780.0);
	EXPECT_EQ(D, (FBarrierKey{4, 0, 2}));
	TArray<FBarrierKey> Order;
	for (const TPair<FBarrierKey, FBarrierPiece>& Entry : Access::BarrierPieces(*Reach))
	{
		Order.Add(Entry.Key);
	}
	// The map fills the hole B left, so D is visited between A and C although it was placed last.
	// Iteration order is therefore not placing order once something has been removed.
	EXPECT_EQ(Order, (TArray<FBarrierKey>{A, D, C}));
	EXPECT_FALSE(ModelFace({198, 300, 0}).has_value());
	EXPECT_FALSE(Access::FaceOwners(*Reach).Contains({198, 300, 0}));
}

TEST_F(PiecePlacementTest, ARefusedPlacementChangesNothing)
{
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate(RowFace, 780.0)));
	const int32 Components = Reach->GetInstanceComponents().Num();
	const size_t Faces = Access::WorldModel(*Reach)->Faces.size();
	// The face is already taken by the grid wall, so the free piece is refused and must not use up
	// an id.
	EXPECT_FALSE(Access::PlacePiece(*Reach, FreeCandidate(VertexAt(200, 300), VertexAt(201, 300), 780.0)));
	// This face is free, but the crest of 700 lies 10 cm below the ground at both ends.
	EXPECT_FALSE(Access::PlacePiece(*Reach, GridCandidate({200, 301, 0}, 700.0)));
	EXPECT_EQ(Access::BarrierPieces(*Reach).Num(), 1);
	EXPECT_EQ(Access::NextPieceId(*Reach), 1);
	EXPECT_EQ(Reach->GetInstanceComponents().Num(), Components);
	EXPECT_EQ(Access::WorldModel(*Reach)->Faces.size(), Faces);
}

TEST_F(PiecePlacementTest, TheStoneDressesTheBlocksWhenLoaded)
{
	UStaticMesh* Cube = Access::BarrierMesh(*Reach);
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate(RowFace, 780.0)));
	// With no stone set, the block shows the cube's own material.
	EXPECT_EQ(Stored(RowFace).BlockMeshes[0]->GetMaterial(0), Cube->GetMaterial(0));
	UMaterial* Stone = NewObject<UMaterial>();
	Access::BarrierStone(*Reach) = Stone;
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate({200, 301, 0}, 780.0, true)));
	for (const TWeakObjectPtr<UStaticMeshComponent>& Block : Stored({200, 301, 0}).BlockMeshes)
	{
		EXPECT_EQ(Block->GetMaterial(0), Stone);
	}
}

TEST_F(PiecePlacementTest, ComponentsDestroyedElsewhereAreSkipped)
{
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate(RowFace, 780.0, true)));
	FBarrierPiece& Sluice = Stored(RowFace);
	UStaticMeshComponent* Gate = Sluice.BlockMeshes[0].Get();
	// Only the gate's mesh goes; its box and the other three blocks, seven components in all, stay
	// on the reach. Opening must still write the model face without a gate to move, and removal
	// must clear all seven.
	Reach->RemoveInstanceComponent(Gate);
	Gate->DestroyComponent();
	Access::ApplyBarrierFaces(*Reach, Sluice, true);
	ExpectModelFace(RowFace, 7.8, -100.0, 1.0);
	ASSERT_TRUE(Access::RemovePiece(*Reach, RowFace));
	EXPECT_TRUE(Reach->GetInstanceComponents().IsEmpty());
}
