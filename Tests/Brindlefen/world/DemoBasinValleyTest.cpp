// The demo basin set down in the demo valley.
#include "DemoValleyLevel.h"
#include "EngineUtils.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "LandscapeProxy.h"
#include "PatchTestAccess.h"
#include "ProceduralMeshComponent.h"
#include "QuillmoorPatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
	// The landscape's surface at (X, Y), read from the heights of the collision
	// component under it: each quad split along its diagonal from local vertex
	// (c, r) to (c + 1, r + 1).
	bool LandscapeHeightAt(UWorld* World, double X, double Y, double& OutZ)
	{
		// Takes the first component whose square holds the point, edges included, so a point on a
		// shared edge is answered by whichever comes first.
		for (TActorIterator<ALandscapeProxy> It(World); It; ++It)
		{
			for (ULandscapeHeightfieldCollisionComponent* Collision : It->CollisionComponents)
			{
				if (!Collision)
				{
					continue;
				}
				const FVector Corner = Collision->GetComponentLocation();
				const double Quad = Collision->GetComponentScale().X;
				const int32 Quads = Collision->CollisionSizeQuads;
				const double U = (X - Corner.X) / Quad;
				const double V = (Y - Corner.Y) / Quad;
				if (U < 0.0 || V < 0.0 || U > Quads || V > Quads)
				{
					continue;
				}
				// On the far edge U equals Quads, and without the cap C would name a quad past the
				// last one. With 8 quads, U = 8 gives C = 7 and FX = 1.
				const int32 C = FMath::Min(static_cast<int32>(std::floor(U)), Quads - 1);
				const int32 R = FMath::Min(static_cast<int32>(std::floor(V)), Quads - 1);
				const double FX = U - C;
				const double FY = V - R;
				const double H00 = Collision->GetVertexHeight(C, R);
				const double H10 = Collision->GetVertexHeight(C + 1, R);
				const double H01 = Collision->GetVertexHeight(C, R + 1);
				const double H11 = Collision->GetVertexHeight(C + 1, R + 1);
				// With H00 = 0, H10 = 10, H01 = 20, H11 = 40, FX = 0.75 and FY = 0.25 the first
				// triangle gives 7.5 + 7.5 = 15. Where FX equals FY both formulas agree, so there
				// is no step along the diagonal.
				const double Height = FX >= FY ? H00 + FX * (H10 - H00) + FY * (H11 - H10)
											   : H00 + FY * (H01 - H00) + FX * (H11 - H01);
				OutZ = Corner.Z + Height;
				return true;
			}
		}
		return false;
	}
}

TEST(FDemoBasinInTheValley, SitsOnTheValley130cmAboveItsHighestProbe)
{
	UWorld* World = UWorld::CreateWorld();
	// An ASSERT inside the loader leaves only the loader; the wrapper is what ends this test too.
	ASSERT_NO_FATAL_FAILURE(LoadDemoValleyLevel(World));

	double MaxZ = -1e9;
	for (int32 Row = 0; Row <= 9; ++Row)
	{
		// The basin's own probe points: 16 columns from x = 200 to 1700 and 10 rows from y =
		// -16400 to -15500.
		for (int32 Column = 0; Column <= 15; ++Column)
		{
			double Z = 0.0;
			ASSERT_TRUE(LandscapeHeightAt(World, 200.0 + 100.0 * Column, -16400.0 + 100.0 * Row, Z)) << Column << ", " << Row;
			MaxZ = FMath::Max(MaxZ, Z);
		}
	}
	AQuillmoorPatch* Patch = World->SpawnActor<AQuillmoorPatch>();
	ASSERT_TRUE(Patch->BuildWorld());
	const FVector Placed = Patch->GetActorLocation();
	EXPECT_EQ(Placed.X, 200.0);
	EXPECT_EQ(Placed.Y, -16400.0);
	EXPECT_NEAR(Placed.Z, MaxZ + 130.0, 1e-6);

	World->NotifyBeginPlay();
	ASSERT_NE(FPatchTestAccess::Model(*Patch), nullptr);
	EXPECT_EQ(FPatchTestAccess::Ground(*Patch)->GetSectionData(0)->Vertices.Num(), 3025);
	World->DestroyWorld();
}
