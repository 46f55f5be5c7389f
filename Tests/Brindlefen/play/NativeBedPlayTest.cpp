// The river reach set up without the world water, played through the frame
// driver on the demo valley: the walker starts on the native bed's window,
// which is its own ground, and the native bed's water runs and is redrawn.
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "ProceduralMeshComponent.h"
#include "ValleyPlayTest.h"

#include <string>

namespace
{
	class NativeBedPlayTest : public ValleyPlayTest
	{
	protected:
		void SetUp() override
		{
			// Room for " -NativeRiverReach" and no more of the default switches.
			std::string Line = "Game -Filler=";
			Line.append(16384 - 18 - Line.size(), 'x');
			StartGame(Line.c_str());
		}

		/** Window vertex (M, I)'s ground, cm. */
		double WindowGround(int32 M, int32 I) const
		{
			const int32 Index = I * 127 + M;
			return Access::NativeHeights(*Reach)[Index] + Access::NativeEdits(*Reach)[Index];
		}

		double WaterVolume() const
		{
			double Volume = 0.0;
			for (const FPatchCell& Cell : Access::NativeModel(*Reach)->Cells)
			{
				Volume += Cell.Volume;
			}
			return Volume;
		}

	};
}

TEST_F(NativeBedPlayTest, WalkerStandsOnTheWindowAndTheNativeWaterRuns)
{
	EXPECT_FALSE(Access::WorldModel(*Reach));
	EXPECT_FALSE(Access::bToolsEnabled(*Reach));
	EXPECT_EQ(Driver.GetPlayerController()->GetControlRotation().Yaw, 180.0);
	UProceduralMeshComponent* Water = Access::Water(*Reach);
	const int32 UploadsBefore = Water->GetSectionCallCounts(0).Creates;
	const double VolumeBefore = WaterVolume();

	Driver.RunFor(2.0);

	// On the window's own ground (the landscape under it no longer collides),
	// where it started: vertex (123, 40) at (-225, -15900).
	const FVector Feet = Walker->GetActorLocation()
		- FVector(0.0, 0.0, Walker->GetCapsuleComponent()->GetScaledCapsuleHalfHeight());
	EXPECT_NEAR(Feet.X, -225.0, 1.0);
	EXPECT_NEAR(Feet.Y, -15900.0, 1.0);
	EXPECT_NEAR(Feet.Z, WindowGround(123, 40), 5.0);

	// Twenty steps of 0.1 s, each of eight model steps, and a water mesh each.
	EXPECT_GE(Water->GetSectionCallCounts(0).Creates - UploadsBefore, 19);
	EXPECT_FALSE(Water->GetSectionData(0)->Triangles.IsEmpty());
	EXPECT_NE(WaterVolume(), VolumeBefore);
	// The status line gauges the native bed.
	EXPECT_EQ(std::string(*Reach->GetStatusText()).rfind("Local water test | East-bank gauge: ", 0), 0u);
}

TEST_F(NativeBedPlayTest, ADigBesideTheNativeWaterFillsAndTheWaterMeshFollows)
{
	Driver.RunFor(1.0);
	FPatchModel& Model = *Access::NativeModel(*Reach);

	// The first dry cell east of the water on model row 8, the walker's row.
	const int32 K = 8;
	int32 L = -1;
	for (int32 Column = 1; Column < 20 && L < 0; ++Column)
	{
		if (Model.Depth(Column - 1, K) > 0.05 && Model.Depth(Column, K) == 0.0)
		{
			L = Column;
		}
	}
	ASSERT_GE(L, 0);
	const FVector Centre(-1500.0 + 75.0 * (L + 0.5), -16500.0 + 75.0 * (K + 0.5), 0.0);
	const auto WaterAtCentre = [&] {
		const FProcMeshSectionData* Data = Access::Water(*Reach)->GetSectionData(0);
		for (const FVector& Vertex : Data->Vertices)
		{
			if (FMath::Abs(Vertex.X - Centre.X) < 1e-6 && FMath::Abs(Vertex.Y - Centre.Y) < 1e-6)
			{
				return true;
			}
		}
		return false;
	};
	EXPECT_FALSE(WaterAtCentre());
	const double BedBefore = Model.CellRef(L, K).Bed;

	// The walker walks west toward the river until the cell lies a step or two
	// ahead, then clicks twice at its ground.
	ASSERT_TRUE(Driver.Press(EKeys::W));
	Driver.RunFor(0.8);
	ASSERT_TRUE(Driver.Release(EKeys::W));
	Driver.RunFor(0.5);
	const double Ahead = Walker->GetActorLocation().X - Centre.X;
	ASSERT_GT(Ahead, 50.0);
	ASSERT_LT(Ahead, 300.0);
	for (int32 Click = 1; Click <= 2; ++Click)
	{
		ASSERT_TRUE(Driver.LookAt(FVector(Centre.X, Centre.Y, 100.0 * Model.CellRef(L, K).Bed)));
		ASSERT_TRUE(Driver.Click(EKeys::LeftMouseButton));
		Driver.Step(1.0f / 60.0f);
	}
	// All four corners 50 cm down in the window, its ground mesh and the model.
	const int32 Corner = (32 + K) * 127 + 106 + L;
	for (const int32 Index : {Corner, Corner + 1, Corner + 127, Corner + 128})
	{
		EXPECT_EQ(Access::NativeEdits(*Reach)[Index], -50.0);
		EXPECT_NEAR(Access::Ground(*Reach)->GetSectionData(0)->Vertices[Index].Z,
			Access::NativeHeights(*Reach)[Index] - 50.0, 1e-9);
	}
	EXPECT_NEAR(Model.CellRef(L, K).Bed, BedBefore - 0.5, 1e-9);

	// The river runs in, and its mesh now covers the dug cell.
	Driver.RunFor(3.0);
	EXPECT_GT(Model.Depth(L, K), 0.05);
	EXPECT_TRUE(WaterAtCentre());
}
