// The rebuild's shortcuts (each vertex made once, the mask of edited ground,
// the glint pass's recent buckets, the fine shore's half-cell wet fractions and
// its triangles amid water, the batched normals) must not change a bit of the
// surface: each scene is built both ways and compared array for array.
#include "Components/BoxComponent.h"
#include "WaterSurfaceCells.h"
#include "ValleyReachFixture.h"
#include "WaterSurfaceTestScene.h"

#include <cmath>

namespace
{
	class AShadeBlock : public AActor
	{
		UCLASS_BODY(AShadeBlock, AActor)

	public:
		AShadeBlock()
		{
			Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
			Box->SetBoxExtent(FVector(120.0, 90.0, 60.0));
			Box->SetCollisionProfileName(TEXT("BlockAll"));
			RootComponent = Box;
		}

		UBoxComponent* Box = nullptr;
	};

	class WaterSurfaceShortcutsTest : public WaterSurfaceTest
	{
	protected:
		/** A sloping valley with a winding river, a side pond, shallow margins and flowing transfers. */
		void FillScene(uint32 Seed)
		{
			const auto Noise = [Seed](int32 X, int32 Y)
			{
				uint32 H = static_cast<uint32>(X) * 73856093u ^ static_cast<uint32>(Y) * 19349663u ^ Seed * 83492791u;
				H ^= H >> 13;
				H *= 0x5bd1e995u;
				H ^= H >> 15;
				return (H & 0xffff) / 65535.0;
			};
			for (int32 J = 240; J <= 300; ++J)
			{
				for (int32 I = 470; I <= 540; ++I)
				{
					const double Centre = 505.0 + 6.0 * std::sin(J * 0.2);
					SetGround(I, J, -600.0 + 2.0 * (J - 240) + 0.25 * (I - Centre) * (I - Centre) + 4.0 * Noise(I, J));
				}
			}
			for (int32 Y = 240; Y < 300; ++Y)
			{
				for (int32 X = 470; X < 540; ++X)
				{
					const double Bed = 0.0025 * (Ground(X, Y) + Ground(X + 1, Y) + Ground(X, Y + 1) + Ground(X + 1, Y + 1));
					const double Level = -5.55 + 0.02 * (Y - 240);
					const double Depth = Level - Bed + 0.02 * Noise(X + 7, Y);
					if (Depth > 0.0)
					{
						Model().SetCell(X, Y, Bed, Depth * CellAreaM2);
					}
				}
			}
			for (int32 Step = 0; Step < 3; ++Step)
			{
				Model().Step(0.1);
			}
		}

		void SunAndShade()
		{
			Access::bClimateOn(*Reach) = true;
			Access::GlintDirection(*Reach) = FVector(0.48, -0.36, 0.8);
			for (const FVector& At : {FVector(-100.0, -18700.0, 200.0), FVector(500.0, -17000.0, 300.0)})
			{
				World->SpawnActor<AShadeBlock>(At, FRotator::ZeroRotator);
			}
		}

		testing::AssertionResult SameBothWays() { return RebuildsAlikeWithAndWithoutShortcuts(*Reach, 1000); }
	};
}

TEST_F(WaterSurfaceShortcutsTest, RiverWithShoresAndShade)
{
	ASSERT_TRUE(UseSwitches(DefaultGameSwitches));
	FillScene(1);
	SunAndShade();
	EXPECT_TRUE(SameBothWays());
	bool bShaded = false;
	for (const FVector2D& UV : Section(0)->UV2)
	{
		bShaded = bShaded || UV.X == 0.0;
	}
	EXPECT_TRUE(bShaded) << "the blocks shade part of the water";
}

TEST_F(WaterSurfaceShortcutsTest, PiecesOpenAndClosedAndTheDemoDam)
{
	ASSERT_TRUE(UseSwitches(DefaultGameSwitches));
	FillScene(2);
	SunAndShade();
	// A wall across the river, a closed and an open sluice beside it, and the dam's line in the scene.
	for (int32 X = 495; X <= 515; ++X)
	{
		PlaceGridPiece(X, 270, X, 271);
	}
	PlaceGridPiece(500, 280, 501, 280, true);
	PlaceGridPiece(500, 281, 501, 281, true, true);
	FBarrierPiece Free;
	Free.Key = {1, 0, 2};
	Free.bFree = true;
	Free.TopCm = 100.0;
	Free.BlockedFaces.Add({505, 290, 1});
	Free.BlockedFaces.Add({505, 291, 1});
	Access::BarrierPieces(*Reach).Add(Free.Key, Free);
	Access::FaceOwners(*Reach).Add({505, 290, 1}, Free.Key);
	Access::FaceOwners(*Reach).Add({505, 291, 1}, Free.Key);
	PlaceDemoGate(false);
	EXPECT_TRUE(SameBothWays());
	Access::bDemoGateOpen(*Reach) = true;
	EXPECT_TRUE(SameBothWays());
}

TEST_F(WaterSurfaceShortcutsTest, PlainFringeWithoutTheFineShore)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterShoreFringe -BasinFlowLook")));
	FillScene(3);
	SunAndShade();
	EXPECT_TRUE(SameBothWays());
}

TEST_F(WaterSurfaceShortcutsTest, ShallowPondWithIslands)
{
	// 12 cm of water over level ground, one vertex of it raised: every triangle is shallow enough for the fine
	// shore, most lie amid water, and all but a few vertices have no ground edit.
	ASSERT_TRUE(UseSwitches(DefaultGameSwitches));
	for (int32 Y = 400; Y < 440; ++Y)
	{
		for (int32 X = 300; X < 350; ++X)
		{
			const bool bIsland = (X - 320) * (X - 320) + (Y - 415) * (Y - 415) <= 4 || (X == 340 && Y == 430);
			SetWater(X, Y, bIsland ? 0.0 : 0.22);
		}
	}
	SetGround(321, 416, BaseGroundCm + 30.0);
	EXPECT_TRUE(SameBothWays());
}

TEST_F(WaterSurfaceShortcutsTest, ShallowShoresInTheGridsCorners)
{
	// The fine shore's half-cell wet fractions in the cells next to the grid's first and last columns and rows.
	ASSERT_TRUE(UseSwitches(DefaultGameSwitches));
	for (int32 Y = 0; Y < 3; ++Y)
	{
		for (int32 X = 0; X < 3 - Y; ++X)
		{
			SetWater(X, Y, 0.22);
			SetWater(1007 - X, 1007 - Y, 0.22);
		}
	}
	EXPECT_TRUE(RebuildsAlikeWithAndWithoutShortcuts(*Reach, 100));
}

TEST_F(WaterSurfaceShortcutsTest, WallsAndEditedGroundOnTheGridsEdges)
{
	// Each vertex on a closed face is made afresh from either side, and an edited vertex takes its edit, also on
	// the grid's first column and row; an edit on its last row too.
	ASSERT_TRUE(UseSwitches(DefaultGameSwitches));
	SetGround(0, 99, BaseGroundCm + 20.0);
	SetGround(99, 0, BaseGroundCm + 20.0);
	SetGround(500, 1008, BaseGroundCm + 20.0);
	SetWater(499, 1007, 0.3);
	SetWater(500, 1007, 0.3);
	for (int32 Along = 98; Along <= 103; ++Along)
	{
		for (int32 In = 0; In <= 2; ++In)
		{
			SetWater(In, Along, Along <= 100 ? 0.5 : 0.3);
			SetWater(Along, In, Along <= 100 ? 0.5 : 0.3);
		}
	}
	for (int32 In = 0; In <= 2; ++In)
	{
		PlaceGridPiece(In, 100, In, 101);
		PlaceGridPiece(100, In, 101, In);
	}
	EXPECT_TRUE(RebuildsAlikeWithAndWithoutShortcuts(*Reach, 100));
}

TEST(WaterSurfaceWetVolume, ComparingVolumesAgreesWithComparingDepths)
{
	// Around the reach's threshold and for other areas and depths, a volume at least the smallest wet volume is
	// exactly a depth at least the threshold.
	struct FCase
	{
		double Area;
		double Depth;
	};
	for (const FCase& Case : {FCase{0.5625, 0.003}, FCase{0.5625, 0.025}, FCase{1.0, 0.003}, FCase{0.3, 0.0071}})
	{
		const double Smallest = SmallestVolumeAtDepth(Case.Area, Case.Depth);
		EXPECT_GE(Smallest / Case.Area, Case.Depth);
		EXPECT_LT(std::nextafter(Smallest, 0.0) / Case.Area, Case.Depth);
		double Volume = Smallest;
		for (int32 Step = 0; Step < 64; ++Step)
		{
			Volume = std::nextafter(Volume, 0.0);
		}
		for (int32 Step = 0; Step < 128; ++Step, Volume = std::nextafter(Volume, 1.0))
		{
			EXPECT_EQ(Volume >= Smallest, Volume / Case.Area >= Case.Depth) << Volume;
		}
	}
	EXPECT_EQ(ReachSurfaceWetVolume, SmallestVolumeAtDepth(0.5625, 0.003));
}
