// Inspection of the demo basin's state for tests.
#pragma once

#include "DemoMeshTypes.h"
#include "QuillmoorPatch.h"

// Lets tests read and drive an AQuillmoorPatch through static functions that keep no state of
// their own. The accessors and rebuild calls work on the patch passed in, while the sampling and
// triangle calls need only a model or buffers.
struct FPatchTestAccess
{
	// The raw pointer does not keep the model alive, so fetch it again after anything that may
	// replace it.
	static FPatchModel* Model(AQuillmoorPatch& Patch) { return Patch.DemoModel.Get(); }
	// A reference, so a test can set the value as well as read it.
	static double& TickBacklog(AQuillmoorPatch& Patch) { return Patch.TickBacklog; }
	static double& DrainedVolume(AQuillmoorPatch& Patch) { return Patch.DrainedVolume; }
	static UProceduralMeshComponent* Ground(AQuillmoorPatch& Patch) { return Patch.Ground; }
	static UProceduralMeshComponent* Water(AQuillmoorPatch& Patch) { return Patch.Water; }
	static UMaterialInterface* Plain(AQuillmoorPatch& Patch) { return Patch.Plain; }

	static void RebuildMeshes(AQuillmoorPatch& Patch) { Patch.RebuildMeshes(); }
	static void RefreshWater(AQuillmoorPatch& Patch) { Patch.RefreshWater(); }

	static double SampleDemoBed(double X, double Y, const FPatchModel& Model)
	{
		return AQuillmoorPatch::SampleDemoBed(X, Y, Model);
	}
	static FDemoWaterSample SampleDemoWater(const FPatchModel& Model, const TArray<bool>& MovingCells, double X, double Y)
	{
		return AQuillmoorPatch::SampleDemoWater(Model, MovingCells, X, Y);
	}
	static void AddDemoWaterTriangle(FDemoMeshBuffers& Buffers, const FDemoWaterSample& S0, const FDemoWaterSample& S1,
		const FDemoWaterSample& S2)
	{
		AQuillmoorPatch::AddDemoWaterTriangle(Buffers, S0, S1, S2);
	}
};
