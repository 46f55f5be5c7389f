/*
 * Gives a basin test its own empty world and the pieces to put in it: a landscape grid under the
 * probes, a basin spawned but not yet placed, or one already placed and playing on flat ground.
 * TearDown destroys the world and then resets the loadable assets, which are static and would
 * outlast it.
 */
#include "DemoBasinTestLevel.h"

#include "LandscapeGridBuilder.h"
#include "LandscapeProxy.h"
#include "PatchTestAccess.h"
#include "QuillmoorPatch.h"
#include "UObject/LoadableAssets.h"

#include <cstdlib>

void FDemoBasinTest::SetUp()
{
	World = UWorld::CreateWorld();
}

void FDemoBasinTest::TearDown()
{
	World->DestroyWorld();
	FLoadableAssets::Reset();
}

ALandscapeProxy* FDemoBasinTest::AddLandscape(std::function<double(int32 I, int32 J)> HeightAt, int32 ComponentsX,
	int32 ComponentsY)
{
	FLandscapeGridDesc Desc;
	Desc.Location = FVector(0.0, -16800.0, TestLandscapeBaseZ);
	Desc.Scale = FVector(100.0, 100.0, 100.0);
	Desc.ComponentSizeQuads = 8;
	Desc.ComponentsX = ComponentsX;
	Desc.ComponentsY = ComponentsY;
	Desc.HeightAt = std::move(HeightAt);
	return SpawnLandscapeGrid(World, Desc);
}

AQuillmoorPatch* FDemoBasinTest::SpawnBasin(const FVector& Location)
{
	return World->SpawnActor<AQuillmoorPatch>(Location, FRotator::ZeroRotator);
}

AQuillmoorPatch* FDemoBasinTest::SpawnPlayingBasin()
{
	AddLandscape([](int32, int32) { return 0.0; });
	AQuillmoorPatch* Patch = SpawnBasin();
	EXPECT_TRUE(Patch->BuildWorld());
	World->NotifyBeginPlay();
	return Patch;
}

FPatchModel& ModelOf(AQuillmoorPatch& Patch)
{
	FPatchModel* Model = FPatchTestAccess::Model(Patch);
	if (!Model)
	{
		ADD_FAILURE() << "the basin has no model";
		// The return type is a reference, so without a model there is nothing to return and the
		// run has to stop.
		std::abort();
	}
	return *Model;
}
