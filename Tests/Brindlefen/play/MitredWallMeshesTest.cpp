/*
 * Checks how free-standing walls that meet end to end swap their plain blocks for prisms with
 * mitred ends, and when they must not. Each test places walls around one shared joint through
 * PlaceFree, then looks them up again with Stored, since placing or removing a neighbour changes
 * walls that already stand. ExpectPlainBlock and ExpectMitred describe the two states a wall can
 * be in: either its block shows and collides, or the prism does. The tests cover the prism's
 * geometry, the limits on angle, crest and gap, and the return to the block when a joint breaks
 * up.
 */
#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Materials/Material.h"
#include "PieceTestFixture.h"
#include "ProceduralMeshComponent.h"

namespace
{
	// Walls join only when their crests agree, so the tests share this one unless they try a
	// difference.
	constexpr double Crest = 790.0;

	class MitredWallMeshesTest : public PieceTest
	{
	protected:
		/** The joint every test builds around. */
		const FVector2D Joint = VertexAt(101, 100);

		// Runs along +x, so its end B is at the joint and its end A at vertex 100.
		FBarrierKey WestWall() { return PlaceFree(VertexAt(100, 100), Joint, Crest); }

		UProceduralMeshComponent* MeshOf(const FBarrierKey& Key) { return Stored(Key).MitredMesh.Get(); }

		void ExpectPlainBlock(const FBarrierKey& Key)
		{
			const FBarrierPiece& Wall = Stored(Key);
			EXPECT_EQ(Wall.MitreMask, 0) << Key;
			EXPECT_FALSE(Wall.MitredMesh.IsValid()) << Key;
			EXPECT_TRUE(Wall.BlockMeshes[0]->IsVisible()) << Key;
			EXPECT_EQ(Wall.BlockBoxes[0]->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics) << Key;
		}

		// Mask has bit 1 for a mitre at end A and bit 2 for one at end B. A wall that ends at the
		// joint therefore has 2, and one that starts there has 1.
		void ExpectMitred(const FBarrierKey& Key, uint8 Mask)
		{
			const FBarrierPiece& Wall = Stored(Key);
			EXPECT_EQ(Wall.MitreMask, Mask) << Key;
			UProceduralMeshComponent* Mesh = Wall.MitredMesh.Get();
			ASSERT_NE(Mesh, nullptr) << Key;
			EXPECT_TRUE(Mesh->IsRegistered());
			EXPECT_TRUE(Reach->GetInstanceComponents().Contains(Mesh));
			EXPECT_EQ(Mesh->GetAttachParent(), Reach->GetRootComponent());
			EXPECT_EQ(Mesh->GetCollisionProfileName(), FName(TEXT("BlockAllDynamic")));
			// The prism has no simple shape, so queries have to use its triangles.
			EXPECT_TRUE(Mesh->bUseComplexAsSimpleCollision);
			const FProcMeshSectionData* Section = Mesh->GetSectionData(0);
			ASSERT_NE(Section, nullptr);
			// Six faces with four vertices and two triangles each: 6 * 4 = 24 and 6 * 2 * 3 = 36.
			EXPECT_EQ(Section->Vertices.Num(), 24);
			EXPECT_EQ(Section->Triangles.Num(), 36);
			EXPECT_TRUE(Section->bCreateCollision);
			EXPECT_FALSE(Section->bSRGBConversion);
			// The block is hidden and its box switched off, not destroyed, so the wall can go back
			// to them when the joint breaks up.
			EXPECT_FALSE(Wall.BlockMeshes[0]->IsVisible()) << Key;
			EXPECT_EQ(Wall.BlockBoxes[0]->GetCollisionEnabled(), ECollisionEnabled::NoCollision) << Key;
		}

		/** Distance of a point from the line through P along the unit vector D. */
		static double FromLine(const FVector2D& Point, const FVector2D& P, const FVector2D& D)
		{
			// For 2D vectors ^ is the cross product, which is the distance only while D has length
			// 1.
			return FMath::Abs((Point - P) ^ D);
		}
	};

	void ExpectNear2(const FVector2D& Actual, const FVector2D& Expected, double Tolerance = 1e-9)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
	}
}

TEST_F(MitredWallMeshesTest, WallsInLineShowPrismsShapedLikeTheirBlocks)
{
	UMaterial* Stone = NewObject<UMaterial>();
	// Set before any wall is placed, so that the prism picks it up when it is made.
	Access::BarrierStone(*Reach) = Stone;
	const FBarrierKey West = WestWall();
	ExpectPlainBlock(West);
	const FBarrierKey East = PlaceFree(Joint, VertexAt(102, 100), Crest);
	ExpectMitred(West, 2);
	ExpectMitred(East, 1);
	// The offset leads from the centre line to the left face, half of the 36 cm thickness. Between
	// walls in line a mitre is just a square cut.
	const FVector2D Square(0.0, 18.0);
	ExpectNear2(Stored(West).MitreOffsetA, Square);
	ExpectNear2(Stored(West).MitreOffsetB, Square);
	ExpectNear2(Stored(East).MitreOffsetA, Square);
	EXPECT_EQ(MeshOf(West)->GetMaterial(0), Stone);

	// The prism of the west wall: top, bottom, then the four sides from the south one round.
	const FBarrierPiece& Wall = Stored(West);
	const double Bottom = Wall.BlockCentreZ - Wall.BlockHeightCm / 2.0;
	EXPECT_NEAR(Bottom, FlatCm() - 260.0, 1e-9);
	const double X0 = VertexCm(100);
	const double X1 = VertexCm(101);
	const double Y = VertexCm(100);
	// The corners run anticlockwise seen from above: C0 and C3 at end A, C1 and C2 at end B. C0
	// and C1 are on the side where the offset is subtracted.
	const FVector C0(X0, Y - 18.0, 0.0);
	const FVector C1(X1, Y - 18.0, 0.0);
	const FVector C2(X1, Y + 18.0, 0.0);
	const FVector C3(X0, Y + 18.0, 0.0);
	const auto At = [](const FVector& C, double Z) { return FVector(C.X, C.Y, Z); };
	// Each of the eight corners appears three times, once per face it touches, because each face
	// needs its own normal.
	const FVector Expected[24] = {
		At(C0, Crest), At(C3, Crest), At(C2, Crest), At(C1, Crest),
		At(C0, Bottom), At(C1, Bottom), At(C2, Bottom), At(C3, Bottom),
		At(C0, Bottom), At(C0, Crest), At(C1, Crest), At(C1, Bottom),
		At(C1, Bottom), At(C1, Crest), At(C2, Crest), At(C2, Bottom),
		At(C2, Bottom), At(C2, Crest), At(C3, Crest), At(C3, Bottom),
		At(C3, Bottom), At(C3, Crest), At(C0, Crest), At(C0, Bottom),
	};
	const FVector Normals[6] = {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
	const FProcMeshSectionData& Section = *MeshOf(West)->GetSectionData(0);
	for (int32 Index = 0; Index < 24; ++Index)
	{
		EXPECT_TRUE(Section.Vertices[Index].Equals(Expected[Index], 1e-9)) << Index << ": " << Section.Vertices[Index];
		EXPECT_TRUE(Section.Normals[Index].Equals(Normals[Index / 4], 1e-12)) << Index;
		EXPECT_EQ(Section.VertexColors[Index], FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
		const FVector& P = Section.Vertices[Index];
		// Top and bottom, the first eight vertices, take their texture from X and Y, the sides
		// from X and Z. One texture unit spans 100 cm.
		const FVector2D UV = Index < 8 ? FVector2D(P.X * 0.01, P.Y * 0.01) : FVector2D(P.X * 0.01, P.Z * 0.01);
		ExpectNear2(Section.UV0[Index], UV, 1e-9);
	}
	for (int32 Quad = 0; Quad < 6; ++Quad)
	{
		const int32 B = Quad * 4;
		const TArray<int32> Triangles{Section.Triangles[Quad * 6], Section.Triangles[Quad * 6 + 1],
			Section.Triangles[Quad * 6 + 2], Section.Triangles[Quad * 6 + 3], Section.Triangles[Quad * 6 + 4],
			Section.Triangles[Quad * 6 + 5]};
		// Both triangles of a face share the diagonal from B to B + 2. The order of the indices
		// decides which side faces out.
		EXPECT_EQ(Triangles, (TArray<int32>{B, B + 1, B + 2, B, B + 2, B + 3})) << Quad;
	}
	EXPECT_TRUE(Section.Tangents.IsEmpty());

	// The mesh collides in place of the hidden block.
	FHitResult Hit;
	// Crosses the middle of the wall from south to north, below the 790 crest, so it must stop at
	// the south face, 18 cm before the centre line.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(VertexCm(100.5), Y - 100.0, 600.0),
		FVector(VertexCm(100.5), Y + 100.0, 600.0), ECC_Visibility, FCollisionQueryParams()));
	EXPECT_EQ(Hit.GetComponent(), MeshOf(West));
	EXPECT_NEAR(Hit.ImpactPoint.Y, Y - 18.0, 1e-6);
}

TEST_F(MitredWallMeshesTest, AtARightAngleTheOuterFacesMeetBeyondTheJoint)
{
	const FBarrierKey West = WestWall();
	const FBarrierKey North = PlaceFree(Joint, VertexAt(101, 101), Crest);
	ExpectMitred(West, 2);
	ExpectMitred(North, 1);
	const FBarrierPiece& A = Stored(West);
	const FBarrierPiece& B = Stored(North);
	// The inner (north-west) faces stop 18 cm short of the joint, the outer ones reach 18 cm beyond it.
	ExpectNear2(A.EndB + A.MitreOffsetB, Joint + FVector2D(-18.0, 18.0));
	ExpectNear2(A.EndB - A.MitreOffsetB, Joint + FVector2D(18.0, -18.0));
	ExpectNear2(B.EndA + B.MitreOffsetA, Joint + FVector2D(-18.0, 18.0));
	ExpectNear2(B.EndA - B.MitreOffsetA, Joint + FVector2D(18.0, -18.0));
	// The far ends meet nobody and stay square: 18 cm to the left of each wall's direction, which
	// is +y for the west wall and -x for the north one.
	ExpectNear2(A.MitreOffsetA, FVector2D(0.0, 18.0));
	ExpectNear2(B.MitreOffsetB, FVector2D(-18.0, 0.0));
	const FProcMeshSectionData& Section = *MeshOf(West)->GetSectionData(0);
	// Corner c1 takes the subtracted offset and c2 the added one, so the top face shows the
	// slanted cut.
	EXPECT_TRUE(Section.Vertices[3].Equals(FVector(Joint.X + 18.0, Joint.Y - 18.0, Crest), 1e-9)) << "top c1";
	EXPECT_TRUE(Section.Vertices[2].Equals(FVector(Joint.X - 18.0, Joint.Y + 18.0, Crest), 1e-9)) << "top c2";
}

TEST_F(MitredWallMeshesTest, WallsMeetingAtLessThanAbout69DegreesStaySquare)
{
	const struct
	{
		// The corner lies 18 / sin(half the angle) from the joint: 36 cm at 60 degrees, about 31.4
		// at 70 and 20.8 at 120. Sharper joints would give ever longer points.
		double Degrees;
		bool bMitred;
	} Cases[] = {{60.0, false}, {70.0, true}, {120.0, true}};
	for (const auto& Case : Cases)
	{
		// Loops over a copy, because RemovePiece changes the map that is being emptied.
		for (const TPair<FBarrierKey, FBarrierPiece>& Entry : TMap<FBarrierKey, FBarrierPiece>(Access::BarrierPieces(*Reach)))
		{
			ASSERT_TRUE(Access::RemovePiece(*Reach, Entry.Key));
		}
		const FBarrierKey West = WestWall();
		// The angle between the walls at the joint, the west wall running back along -x.
		const double Radians = (180.0 - Case.Degrees) * UE_PI / 180.0;
		// The west wall leaves the joint at 180 degrees, so for a 60 degree joint the other wall
		// leaves it at 120.
		const FVector2D Out(FMath::Cos(Radians), FMath::Sin(Radians));
		const FBarrierKey Other = PlaceFree(Joint, Joint + Out * 75.0, Crest);
		if (!Case.bMitred)
		{
			ExpectPlainBlock(West);
			ExpectPlainBlock(Other);
			continue;
		}
		ExpectMitred(West, 2);
		ExpectMitred(Other, 1);
		// Each corner lies 18 cm from both walls' centre lines, and both walls share it.
		const FBarrierPiece& A = Stored(West);
		const FBarrierPiece& B = Stored(Other);
		for (const double Side : {1.0, -1.0})
		{
			// Side picks the left and the right face in turn; both must meet the neighbour's.
			const FVector2D Corner = A.EndB + A.MitreOffsetB * Side;
			EXPECT_NEAR(FromLine(Corner, Joint, FVector2D(1.0, 0.0)), 18.0, 1e-9) << Case.Degrees;
			EXPECT_NEAR(FromLine(Corner, Joint, Out), 18.0, 1e-9) << Case.Degrees;
			ExpectNear2(B.EndA + B.MitreOffsetA * Side, Corner);
		}
	}
}

TEST_F(MitredWallMeshesTest, AWallFoldedBackOverAnotherStaysSquare)
{
	// A diagonal wall and one running back over it from its end: the second takes the other corner's
	// faces, and the two meet at both ends at an angle of 0.
	const FVector2D Start = VertexAt(100, 100);
	const FVector2D End = Start + FVector2D(1.0, 1.0) * (75.0 / FMath::Sqrt(2.0));
	const FBarrierKey Out = PlaceFree(Start, End, Crest);
	const FBarrierKey Back = PlaceFree(End, Start, Crest);
	ASSERT_NE(TArray<FBarrierKey>(Stored(Out).BlockedFaces), TArray<FBarrierKey>(Stored(Back).BlockedFaces));
	// At an angle of 0 the faces are parallel and never cross, so there is no corner to cut to.
	ExpectPlainBlock(Out);
	ExpectPlainBlock(Back);
}

TEST_F(MitredWallMeshesTest, OnlyWallsAtOneCrestJoin)
{
	const FBarrierKey West = WestWall();
	// A difference of 0.02 cm is too much, while the 0.01 cm further down still joins.
	const FBarrierKey Higher = PlaceFree(Joint, VertexAt(102, 100), Crest + 0.02);
	ExpectPlainBlock(West);
	ExpectPlainBlock(Higher);
	const FBarrierKey Close = PlaceFree(VertexAt(99, 100), VertexAt(100, 100), Crest + 0.01);
	// The new wall ends at the west wall's start, so this time the west wall is cut at A and the
	// newcomer at B. The higher wall still leaves end B square.
	ExpectMitred(West, 1);
	ExpectMitred(Close, 2);
}

TEST_F(MitredWallMeshesTest, EndsWithin008CmInXAndYMeet)
{
	const FBarrierKey West = WestWall();
	// Only X is off, by 0.09 cm, and that alone keeps the ends apart.
	const FBarrierKey Apart = PlaceFree(Joint + FVector2D(0.09, 0.0), VertexAt(101, 101), Crest);
	ExpectPlainBlock(West);
	ExpectPlainBlock(Apart);
	ASSERT_TRUE(Access::RemovePiece(*Reach, Apart));
	// These ends are 0.099 cm apart in a straight line, yet they meet: the limit holds for X and Y
	// separately.
	const FBarrierKey Near = PlaceFree(Joint + FVector2D(0.07, -0.07), VertexAt(101, 101), Crest);
	ExpectMitred(West, 2);
	ExpectMitred(Near, 1);
}

TEST_F(MitredWallMeshesTest, AThirdWallAtAJointSquaresAllThree)
{
	const FBarrierKey West = WestWall();
	const FBarrierKey East = PlaceFree(Joint, VertexAt(102, 100), Crest);
	// A weak pointer goes invalid when the mesh is destroyed, which a raw pointer could not show.
	// The check below makes sure that it was valid to begin with.
	const TWeakObjectPtr<UProceduralMeshComponent> WestMesh = Stored(West).MitredMesh;
	ASSERT_TRUE(WestMesh.IsValid());
	const FBarrierKey North = PlaceFree(Joint, VertexAt(101, 101), Crest);
	ExpectPlainBlock(West);
	ExpectPlainBlock(East);
	ExpectPlainBlock(North);
	EXPECT_FALSE(WestMesh.IsValid());
	// The weak pointer gives null by now, so this checks that the component list has no empty
	// entry left.
	EXPECT_FALSE(Reach->GetInstanceComponents().Contains(WestMesh.Get()));
}

TEST_F(MitredWallMeshesTest, RemovingAJoinedWallReturnsItsNeighbourToTheBlock)
{
	const FBarrierKey West = WestWall();
	const FBarrierKey East = PlaceFree(Joint, VertexAt(102, 100), Crest);
	const TWeakObjectPtr<UProceduralMeshComponent> EastMesh = Stored(East).MitredMesh;
	ASSERT_TRUE(Access::RemovePiece(*Reach, East));
	EXPECT_FALSE(EastMesh.IsValid());
	ExpectPlainBlock(West);
	// The removed wall's block and box are gone, and so are both prisms.
	const int32 Components = Reach->GetInstanceComponents().Num();
	EXPECT_EQ(Components, 2) << "the west wall's block and box";
}

TEST_F(MitredWallMeshesTest, AStackedWallLeavesTheWallBelowAsItWas)
{
	const FBarrierKey West = WestWall();
	// Gives the west wall a mitre, so that there is a prism for the stacked wall to leave alone.
	PlaceFree(Joint, VertexAt(102, 100), Crest);
	UProceduralMeshComponent* Mesh = MeshOf(West);
	ASSERT_NE(Mesh, nullptr);
	const FBarrierPiece Candidate = StackedCandidate(West);
	ASSERT_TRUE(Access::PlacePiece(*Reach, Candidate));
	EXPECT_EQ(MeshOf(West), Mesh);
	// Together with the unchanged pointer, one creation shows that the prism was neither replaced
	// nor rebuilt.
	EXPECT_EQ(Mesh->GetSectionCallCounts(0).Creates, 1);
	ExpectMitred(West, 2);
	ExpectPlainBlock(Candidate.Key);
}

TEST_F(MitredWallMeshesTest, SluicesAndGridPiecesKeepAWallSquare)
{
	const FBarrierKey West = WestWall();
	// The last argument makes this piece a sluice. It meets the west wall at the joint and at the
	// same crest, so only its kind can prevent the mitre.
	const FBarrierKey Sluice = PlaceFree(Joint, VertexAt(102, 100), Crest, true);
	ExpectPlainBlock(West);
	EXPECT_FALSE(Stored(Sluice).MitredMesh.IsValid());
	// The sluice still stands here, so the west wall is checked with both kinds of neighbour in
	// place.
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate({99, 100, 0}, Crest)));
	ExpectPlainBlock(West);
}
