/*
 * Checks that stones and similar props placed by a level stay at their height above ground when
 * the terrain is edited. The fixture builds a sloping reach, and each test spawns its props and
 * then calls CollectPlacedProps, which records location and height above ground for those that
 * qualify. Later edits go through Apply, which sets the props back by those records. The order
 * matters: a prop spawned or ground changed after the collecting is not in the records.
 */
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Engine/StaticMeshActor.h"
#include "UObject/LoadableAssets.h"
#include "WaterReachFixture.h"

namespace
{
	const TCHAR* const StoneMesh = TEXT("/Game/Terrain/DepositsR2/SM_Stone.SM_Stone");

	class DepositPropsTest : public WaterReachTest
	{
	protected:
		void SetUp() override
		{
			WaterReachTest::SetUp();
			// The reach has to exist before any prop is spawned, because OnGround reads the
			// terrain height from it.
			BuildReach(GentleSlope);
		}

		/** A level prop standing as the level places it: Static, at Location. */
		AStaticMeshActor* SpawnProp(const TCHAR* MeshPath, const FVector& Location,
			ECollisionEnabled::Type Collision = ECollisionEnabled::NoCollision)
		{
			AStaticMeshActor* Actor = World->SpawnActor<AStaticMeshActor>(Location, FRotator::ZeroRotator);
			UStaticMeshComponent* Component = Actor->GetStaticMeshComponent();
			if (MeshPath)
			{
				// An asset already registered under this path is reused, so several props can
				// share one mesh. With a null path the component keeps no mesh at all.
				UStaticMesh* Mesh = Cast<UStaticMesh>(FLoadableAssets::Find(MeshPath));
				Component->SetStaticMesh(Mesh ? Mesh : FLoadableAssets::Add<UStaticMesh>(MeshPath));
			}
			Component->SetCollisionEnabled(Collision);
			// Props start out Static, so a Movable one found later shows that something had to
			// move it.
			Component->SetMobility(EComponentMobility::Static);
			return Actor;
		}

		/** A point inside cell (X, Y), Sunk cm under the ground there. */
		FVector OnGround(int32 X, int32 Y, double Sunk = 7.0) const
		{
			// Cells are 75 cm wide and the grid starts at -37800. Cell (400, 400) has its corner
			// at -7800, so the point is (-7780, -7770), off the vertices and edges.
			FVector Point(X * 75.0 - 37800.0 + 20.0, Y * 75.0 - 37800.0 + 30.0, 0.0);
			Point.Z = Access::TerrainHeightAt(*Reach, Point) - Sunk;
			return Point;
		}

		/** Digs the four corners of cell (X, Y) by DeltaCm. */
		bool EditCell(int32 X, int32 Y, double DeltaCm)
		{
			// With all four corners moved alike, each point inside the cell moves by exactly
			// DeltaCm; a negative value lowers it.
			return Apply({{X, Y, DeltaCm}, {X + 1, Y, DeltaCm}, {X, Y + 1, DeltaCm}, {X + 1, Y + 1, DeltaCm}});
		}

		static bool IsMovable(AStaticMeshActor* Actor)
		{
			return Actor->GetStaticMeshComponent()->Mobility == EComponentMobility::Movable;
		}
	};
}

TEST_F(DepositPropsTest, OnlyMeshlessCollisionFreeDepositsInsideTheGridAreRecorded)
{
	struct FCase
	{
		const TCHAR* Mesh;
		FVector Location;
		ECollisionEnabled::Type Collision;
		bool bRecorded;
	};
	// The folder is matched without regard to case but as a whole name, so DepositsR2Old does not
	// pass. Any collision, even query only, rules a prop out. All four borders at 37800 cm are
	// outside, while a point 1 cm further in is recorded.
	const FCase Cases[] = {
		{StoneMesh, OnGround(400, 400), ECollisionEnabled::NoCollision, true},
		{TEXT("/game/terrain/depositsr2/SM_Pebble.SM_Pebble"), OnGround(410, 400), ECollisionEnabled::NoCollision, true},
		{StoneMesh, OnGround(420, 400), ECollisionEnabled::QueryOnly, false},
		{StoneMesh, OnGround(430, 400), ECollisionEnabled::QueryAndPhysics, false},
		{TEXT("/Game/Terrain/Rocks/SM_Rock.SM_Rock"), OnGround(440, 400), ECollisionEnabled::NoCollision, false},
		{TEXT("/Game/Terrain/DepositsR2Old/SM_Log.SM_Log"), OnGround(450, 400), ECollisionEnabled::NoCollision, false},
		{nullptr, OnGround(460, 400), ECollisionEnabled::NoCollision, false},
		{StoneMesh, FVector(37800.0, 0.0, 500.0), ECollisionEnabled::NoCollision, false},
		{StoneMesh, FVector(0.0, -37800.0, 500.0), ECollisionEnabled::NoCollision, false},
		{StoneMesh, FVector(-37800.0, 0.0, 500.0), ECollisionEnabled::NoCollision, false},
		{StoneMesh, FVector(0.0, 37800.0, 500.0), ECollisionEnabled::NoCollision, false},
		{StoneMesh, FVector(37799.0, -37799.0, 500.0), ECollisionEnabled::NoCollision, true},
	};
	TArray<AStaticMeshActor*> Expected;
	for (const FCase& Case : Cases)
	{
		AStaticMeshActor* Actor = SpawnProp(Case.Mesh, Case.Location, Case.Collision);
		if (Case.bRecorded)
		{
			// Records are compared by index, so they are expected in the order of spawning.
			Expected.Add(Actor);
		}
	}
	Access::CollectPlacedProps(*Reach);

	const TArray<FPlacedProp>& Props = Access::PlacedProps(*Reach);
	// Stops the test here on a wrong count, before the loop indexes Expected.
	ASSERT_EQ(Props.Num(), Expected.Num());
	for (int32 Index = 0; Index < Props.Num(); ++Index)
	{
		EXPECT_EQ(Props[Index].Actor.Get(), Expected[Index]) << Index;
		const FVector Location = Expected[Index]->GetActorLocation();
		EXPECT_EQ(Props[Index].Location, Location) << Index;
		EXPECT_EQ(Props[Index].HeightAboveGround, Location.Z - Access::TerrainHeightAt(*Reach, Location)) << Index;
	}
	// The first case was sunk 7 cm. The tolerance takes up the rounding of subtracting the height
	// and adding it back.
	EXPECT_NEAR(Props[0].HeightAboveGround, -7.0, 1e-9);
}

TEST_F(DepositPropsTest, APropFollowsItsGroundAndBecomesMovableWhenItFirstHasToMove)
{
	AStaticMeshActor* Dug = SpawnProp(StoneMesh, OnGround(400, 400));
	AStaticMeshActor* Elsewhere = SpawnProp(StoneMesh, OnGround(700, 700));
	const FVector ElsewhereBefore = Elsewhere->GetActorLocation();
	Access::CollectPlacedProps(*Reach);
	// A copy of the first record, which belongs to Dug because it was spawned first.
	const FPlacedProp Recorded = Access::PlacedProps(*Reach)[0];

	ASSERT_TRUE(EditCell(400, 400, -25.0));

	const FVector Moved = Dug->GetActorLocation();
	EXPECT_EQ(Moved.X, Recorded.Location.X);
	EXPECT_EQ(Moved.Y, Recorded.Location.Y);
	EXPECT_EQ(Moved.Z, Access::TerrainHeightAt(*Reach, Recorded.Location) + Recorded.HeightAboveGround);
	EXPECT_NEAR(Moved.Z, Recorded.Location.Z - 25.0, 1e-9) << "the whole cell went down 25 cm";
	EXPECT_TRUE(IsMovable(Dug));
	// A Static component refuses to be moved, so a count of zero shows that it was made Movable
	// before the move and not after a failed try.
	EXPECT_EQ(Dug->GetStaticMeshComponent()->GetRefusedMoveCount(), 0);

	EXPECT_EQ(Elsewhere->GetActorLocation(), ElsewhereBefore);
	EXPECT_FALSE(IsMovable(Elsewhere)) << "ground that never moved leaves its prop as the level made it";
}

TEST_F(DepositPropsTest, GroundThatMovedLessThanAFiftiethOfACentimetreLeavesThePropWhereItIs)
{
	// On a vertex the ground moves by exactly the vertex's edit.
	const FVector OnVertex(400 * 75.0 - 37800.0, 400 * 75.0 - 37800.0, GridCm(GentleSlope(400, 400)) - 5.0);
	AStaticMeshActor* Prop = SpawnProp(StoneMesh, OnVertex);
	Access::CollectPlacedProps(*Reach);

	// 0.015 cm is under the limit of 0.02 cm, so the prop is neither moved nor made Movable.
	ASSERT_TRUE(Apply({{400, 400, 0.015}}));
	EXPECT_EQ(Prop->GetActorLocation(), OnVertex);
	EXPECT_FALSE(IsMovable(Prop));

	// Another 0.01 cm: now 0.025 cm from where the prop still stands.
	ASSERT_TRUE(Apply({{400, 400, 0.01}}));
	EXPECT_TRUE(IsMovable(Prop));
	// The shift is measured from where the prop stands, not from the last edit. Neither 0.015 nor
	// 0.01 would pass the limit alone, and many small edits could otherwise leave the prop behind.
	EXPECT_NEAR(Prop->GetActorLocation().Z, OnVertex.Z + 0.025, 1e-9);
}

TEST_F(DepositPropsTest, EveryListPutsEveryPropBackAndSkipsDestroyedOnes)
{
	AStaticMeshActor* Gone = SpawnProp(StoneMesh, OnGround(300, 300));
	AStaticMeshActor* Pushed = SpawnProp(StoneMesh, OnGround(600, 600));
	const FVector Recorded = Pushed->GetActorLocation();
	Access::CollectPlacedProps(*Reach);
	Gone->Destroy();
	// Needed before the push, which a Static component would refuse.
	Pushed->GetStaticMeshComponent()->SetMobility(EComponentMobility::Movable);
	Pushed->SetActorLocation(Recorded + FVector(3.0, -4.0, 50.0));

	// The list is empty and the ground does not change, yet the props are still gone through, the
	// destroyed one included.
	EXPECT_TRUE(Apply({}));

	EXPECT_EQ(Access::PlacedProps(*Reach).Num(), 2) << "the records stay";
	const FVector Back = Pushed->GetActorLocation();
	EXPECT_EQ(Back.X, Recorded.X) << "back on its recorded x and y";
	EXPECT_EQ(Back.Y, Recorded.Y);
	// Z is worked out again from ground plus recorded height, so it may differ by rounding, while
	// x and y are taken straight from the record.
	EXPECT_NEAR(Back.Z, Recorded.Z, 1e-9) << "and at its height above the ground";
}
