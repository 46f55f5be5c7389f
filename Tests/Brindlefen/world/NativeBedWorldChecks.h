// What a set-up without the world water leaves, on any level it accepts.
#pragma once

#include "Components/StaticMeshComponent.h"
#include "LandscapeComponent.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "ProceduralMeshComponent.h"
#include "ReachTestAccess.h"

#include <gtest/gtest.h>

/**
 * The native bed alone: its model, its colliding ground mesh in place of tile
 * (3, 2), whose landscape is hidden and no longer collides, its water, the
 * ribbon beside it, the stream hidden; no tools, climate or dam.
 */
inline void ExpectNativeBedWorld(ANativeRiverReach& Reach, UStaticMeshComponent* Stream)
{
	using Access = FReachTestAccess;
	EXPECT_TRUE(Access::bWorldBuilt(Reach));
	EXPECT_TRUE(Access::NativeModel(Reach));
	EXPECT_FALSE(Access::WorldModel(Reach));
	EXPECT_FALSE(Access::bToolsEnabled(Reach));
	EXPECT_FALSE(Access::BarrierMesh(Reach));
	EXPECT_FALSE(Access::bClimateOn(Reach));
	EXPECT_EQ(Access::DemoGate(Reach), nullptr);
	EXPECT_TRUE(Access::WeightGrid(Reach).IsEmpty());
	EXPECT_EQ(Access::EditTileMaterial(Reach), nullptr);

	const FProcMeshSectionData* Ground = Access::Ground(Reach)->GetSectionData(0);
	ASSERT_NE(Ground, nullptr);
	EXPECT_EQ(Ground->Vertices.Num(), 127 * 127);
	EXPECT_TRUE(Ground->bCreateCollision);
	const FProcMeshSectionData* NativeWater = Access::Water(Reach)->GetSectionData(0);
	ASSERT_NE(NativeWater, nullptr);
	EXPECT_FALSE(NativeWater->Triangles.IsEmpty());
	EXPECT_FALSE(NativeWater->bCreateCollision);
	const FProcMeshSectionData* Ribbon = Access::Water(Reach)->GetSectionData(1);
	ASSERT_NE(Ribbon, nullptr);
	EXPECT_GT(Ribbon->Vertices.Num(), 21 * 1009);
	EXPECT_FALSE(Ribbon->Triangles.IsEmpty());
	EXPECT_FALSE(Ribbon->bCreateCollision);

	ASSERT_NE(Stream, nullptr);
	EXPECT_EQ(Access::NativeStream(Reach), Stream);
	EXPECT_FALSE(Stream->IsVisible());
	const TWeakObjectPtr<ULandscapeComponent>* NativeTile = Access::LandscapeTiles(Reach).Find(FIntPoint(3, 2));
	ASSERT_NE(NativeTile, nullptr);
	ULandscapeComponent* Tile = NativeTile->Get();
	EXPECT_EQ(Access::NativeSurface(Reach), Tile);
	EXPECT_FALSE(Tile->IsVisible());
	EXPECT_EQ(Access::NativeCollision(Reach), Tile->GetCollisionComponent());
	EXPECT_EQ(Tile->GetCollisionComponent()->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_EQ(Access::SavedNativeCollision(Reach), ECollisionEnabled::QueryAndPhysics);
	int32 VisibleTiles = 0;
	for (const TPair<FIntPoint, TWeakObjectPtr<ULandscapeComponent>>& Entry : Access::LandscapeTiles(Reach))
	{
		VisibleTiles += Entry.Value->IsVisible() ? 1 : 0;
	}
	EXPECT_EQ(VisibleTiles, 63);
}
