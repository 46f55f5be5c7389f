// A world with a small landscape of 1 m quads under the demo basin's probes.
#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

#include <functional>

class ALandscapeProxy;
class AQuillmoorPatch;
struct FPatchModel;

// Landscape vertex (I, J) lies at world (100 I, -16800 + 100 J); the basin's
// probe of column c and row r lies on vertex (2 + c, 4 + r).
inline constexpr double TestLandscapeBaseZ = 500.0;
inline constexpr int32 FirstProbeVertexI = 2;
inline constexpr int32 FirstProbeVertexJ = 4;

class FDemoBasinTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// ComponentsX x ComponentsY components of 8 x 8 quads; heights in cm above
	// TestLandscapeBaseZ.
	ALandscapeProxy* AddLandscape(std::function<double(int32 I, int32 J)> HeightAt, int32 ComponentsX = 3,
		int32 ComponentsY = 2);
	AQuillmoorPatch* SpawnBasin(const FVector& Location = FVector::ZeroVector);
	// On a flat landscape: spawned, placed by BuildWorld and begun play.
	AQuillmoorPatch* SpawnPlayingBasin();

	UWorld* World = nullptr;
};

// The basin's model; fails the test when there is none.
FPatchModel& ModelOf(AQuillmoorPatch& Patch);
