/*
 * Checks what the reach gives back to the level when play ends, and which components it counts as
 * its own. The fixture spawns a landscape of two tiles, records one as an edit tile and the other
 * as the native surface, and hides both along with a stream mesh. Tests then choose whether the
 * native collision was switched off and whether the world counts as built, destroy the reach and
 * look at the level components, which outlive it.
 */
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMeshActor.h"
#include "LandscapeComponent.h"
#include "LandscapeGridBuilder.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "LandscapeProxy.h"
#include "ProceduralMeshComponent.h"
#include "ReachTestFixture.h"

namespace
{
	/** A reach that hid and switched off level components, as its set-up and edits leave them. */
	class ReachLifecycleTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			ReachTest::SetUp();
			FLandscapeGridDesc Desc;
			Desc.ComponentsX = 2;
			Desc.ComponentsY = 1;
			Landscape = SpawnLandscapeGrid(World, Desc);
			ASSERT_NE(Landscape, nullptr);
			EditedTile = Landscape->LandscapeComponents[0];
			NativeTile = Landscape->LandscapeComponents[1];

			FEditTile Record;
			Record.LandscapeComponent = EditedTile;
			Record.CollisionComponent = EditedTile->GetCollisionComponent();
			// Differs from the QueryAndPhysics saved for the native tile, so restoring a fixed
			// value or the wrong record would show.
			Record.SavedCollision = ECollisionEnabled::QueryOnly;
			Access::EditTiles(*Reach).Add(FIntPoint(0, 0), Record);
			EditedTile->SetVisibility(false);
			EditedTile->GetCollisionComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);

			Stream = World->SpawnActor<AStaticMeshActor>()->GetStaticMeshComponent();
			Stream->SetVisibility(false);
			Access::NativeStream(*Reach) = Stream;
			Access::NativeSurface(*Reach) = NativeTile;
			NativeTile->SetVisibility(false);
			// An actor gets EndPlay on destruction only if it has begun play, so without this the
			// tests would destroy the reach and restore nothing.
			World->NotifyBeginPlay();
		}

		void SwitchOffNativeCollision()
		{
			// This record also decides whether EndPlay shows the native surface again. A test that
			// skips this call finds the tile still hidden, even with the world built.
			Access::NativeCollision(*Reach) = NativeTile->GetCollisionComponent();
			Access::SavedNativeCollision(*Reach) = ECollisionEnabled::QueryAndPhysics;
			NativeTile->GetCollisionComponent()->SetCollisionEnabled(ECollisionEnabled::NoCollision);
		}

		// Reach is gone after this call, so tests may only look at the landscape and stream
		// pointers afterwards.
		void EndPlay() { World->DestroyActor(Reach); }

		ALandscapeProxy* Landscape = nullptr;
		ULandscapeComponent* EditedTile = nullptr;
		ULandscapeComponent* NativeTile = nullptr;
		UStaticMeshComponent* Stream = nullptr;
	};
}

TEST_F(ReachLifecycleTest, EndPlayRestoresEverythingOnceTheWorldWasBuilt)
{
	SwitchOffNativeCollision();
	Access::bWorldBuilt(*Reach) = true;
	EndPlay();

	EXPECT_TRUE(EditedTile->GetVisibleFlag());
	EXPECT_EQ(EditedTile->GetCollisionComponent()->GetCollisionEnabled(), ECollisionEnabled::QueryOnly)
		<< "the saved setting comes back as it was, not as some default";
	EXPECT_TRUE(NativeTile->GetVisibleFlag());
	EXPECT_EQ(NativeTile->GetCollisionComponent()->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
	EXPECT_TRUE(Stream->GetVisibleFlag());
}

TEST_F(ReachLifecycleTest, EndPlayOfAFailedSetUpRestoresOnlyTheEditTiles)
{
	// The native state is fully recorded here, yet bWorldBuilt is not set, so the checks below
	// show that the flag holds back everything but the edit tiles.
	SwitchOffNativeCollision();
	EndPlay();

	EXPECT_TRUE(EditedTile->GetVisibleFlag());
	EXPECT_EQ(EditedTile->GetCollisionComponent()->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
	EXPECT_FALSE(NativeTile->GetVisibleFlag());
	EXPECT_EQ(NativeTile->GetCollisionComponent()->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Stream->GetVisibleFlag());
}

TEST_F(ReachLifecycleTest, TheNativeSurfaceIsShownOnlyWhereTheNativeBedStoodInForIt)
{
	// With the world water the native surface is never hidden or switched off.
	Access::bWorldBuilt(*Reach) = true;
	EndPlay();
	// SetUp hid this tile by hand, so it staying hidden shows that EndPlay did not touch it.
	EXPECT_FALSE(NativeTile->GetVisibleFlag());
	EXPECT_TRUE(Stream->GetVisibleFlag());
}

TEST_F(ReachLifecycleTest, EndPlaySkipsComponentsThatAreGone)
{
	SwitchOffNativeCollision();
	Access::bWorldBuilt(*Reach) = true;
	// Fetched while the tile still exists, because the check after EndPlay needs it. The tile
	// record holds its collision component separately, so that gets its setting back even when the
	// landscape component is gone.
	ULandscapeHeightfieldCollisionComponent* EditedCollision = EditedTile->GetCollisionComponent();
	EditedTile->DestroyComponent();
	Stream->DestroyComponent();
	EndPlay();

	EXPECT_EQ(EditedCollision->GetCollisionEnabled(), ECollisionEnabled::QueryOnly);
	EXPECT_TRUE(NativeTile->GetVisibleFlag());
}

TEST_F(ReachLifecycleTest, OwnsComponentTakesTheReachsDiggableGround)
{
	UProceduralMeshComponent* TileMesh = NewObject<UProceduralMeshComponent>(Reach);
	// It has the same outer as TileMesh but is in no record, so the table below shows that being
	// created under the reach is not enough to be owned.
	UProceduralMeshComponent* LostMesh = NewObject<UProceduralMeshComponent>(Reach);
	FEditTile Record;
	Record.Mesh = TileMesh;
	Access::EditTiles(*Reach).Add(FIntPoint(3, 3), Record);
	// A tile record that no longer resolves the mesh it had.
	Access::EditTiles(*Reach).Add(FIntPoint(4, 4), FEditTile());

	// The reach has no record of this second landscape. Its collision still counts as owned, so
	// the answer does not depend on which landscape the component belongs to.
	FLandscapeGridDesc OtherDesc;
	OtherDesc.Location = FVector(100000.0, 0.0, 0.0);
	OtherDesc.ComponentsX = 1;
	OtherDesc.ComponentsY = 1;
	ALandscapeProxy* Other = SpawnLandscapeGrid(World, OtherDesc);
	ASSERT_NE(Other, nullptr);

	struct FCase
	{
		const char* Name;
		UPrimitiveComponent* Component;
		bool bOwned;
	};
	const FCase Cases[] = {
		{"null", nullptr, false},
		{"Ground", Access::Ground(*Reach), true},
		{"Water", Access::Water(*Reach), false},
		{"an edit tile's mesh", TileMesh, true},
		{"a mesh no record resolves", LostMesh, false},
		{"landscape collision under an edit tile", EditedTile->GetCollisionComponent(), true},
		{"another landscape's collision", Other->LandscapeComponents[0]->GetCollisionComponent(), true},
		{"a landscape component that draws", NativeTile, false},
		{"a level mesh", Stream, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Reach->OwnsComponent(Case.Component), Case.bOwned) << Case.Name;
	}
}
