#include "AimToolTestFixture.h"
#include "HAL/PlatformTime.h"

namespace
{
	/** Ground rising 1.17 cm a vertex toward the east, so that levelling it shows. */
	class AimToolLevelTest : public AimToolTest
	{
	protected:
		const TCHAR* Switches() const override { return TEXT("-BasinBuild -BasinGradeBrush"); }

		FStoredHeight Ground() const override
		{
			return [](int32 I, int32) { return 3000 + 3 * I; };
		}

		/** Straight down from 2 m above the ground at (U, V). */
		bool TellDown(EAimMode Mode, double U, double V)
		{
			const double Z = Access::TerrainHeightAt(*Reach, At(U, V, 0.0));
			return Tell(Mode, At(U, V, Z + 200.0), At(U, V, Z - 50.0));
		}

		bool Edited(int32 X, int32 Y) const { return Access::HeightEdits(*Reach).Contains(FIntPoint(X, Y)); }

		void WaitForThePaintTime() { FPlatformTime::SetSeconds(Access::NextPaintTime(*Reach) + 0.001); }
	};
}

TEST_F(AimToolLevelTest, HoldingPaintsStrokesFromTheLastPaintedPoint)
{
	Select(EBuildTool::Level);
	ASSERT_TRUE(TellDown(EAimMode::Click, 300.0, 400.0));
	const double Picked = Access::LevelHeightCm(*Reach);
	EXPECT_NEAR(Picked, Access::VertexHeight(*Reach, 300, 400), 1e-6);
	EXPECT_TRUE(Access::HeightEdits(*Reach).IsEmpty()) << "a click only picks";

	// 20 cm on: too near to paint, and the paint time stays.
	ASSERT_TRUE(TellDown(EAimMode::Hold, 300.0 + 20.0 / 75.0, 400.0));
	EXPECT_TRUE(Access::HeightEdits(*Reach).IsEmpty());
	EXPECT_EQ(Access::NextPaintTime(*Reach), 0.0);

	// 100 cm on: a stroke from the picked point, which reaches 2 vertices back from it.
	ASSERT_TRUE(TellDown(EAimMode::Hold, 300.0 + 100.0 / 75.0, 400.0));
	EXPECT_TRUE(Edited(298, 400));
	EXPECT_NEAR(Access::VertexHeight(*Reach, 301, 400), Picked, 1e-6);
	EXPECT_EQ(Access::NextPaintTime(*Reach), FPlatformTime::Seconds() + 0.055);
	EXPECT_TRUE(Access::LastPaintPoint(*Reach).Equals(At(300.0 + 100.0 / 75.0, 400.0, Access::LastPaintPoint(*Reach).Z), 1e-6));

	// 500 cm on: a single dab there, nothing between.
	WaitForThePaintTime();
	ASSERT_TRUE(TellDown(EAimMode::Hold, 308.0, 400.0));
	EXPECT_TRUE(Edited(306, 400));
	EXPECT_FALSE(Edited(304, 400));
	EXPECT_NEAR(Access::VertexHeight(*Reach, 308, 400), Picked, 1e-6);

	// A height step of 300 cm from the last point: a dab again, although only 100 cm away.
	WaitForThePaintTime();
	Access::LastPaintPoint(*Reach) = At(308.0 - 100.0 / 75.0, 400.0, Access::LastPaintPoint(*Reach).Z - 300.0);
	ASSERT_TRUE(TellDown(EAimMode::Hold, 308.0, 403.0));
	EXPECT_FALSE(Edited(305, 402)) << "a stroke from the last point would have reached it";
	EXPECT_TRUE(Edited(308, 403));

	// Below both limits a stroke: a height step of 200 cm, then a move of 400 cm.
	WaitForThePaintTime();
	const double LastZ = Access::LastPaintPoint(*Reach).Z;
	Access::LastPaintPoint(*Reach) = At(308.0 - 100.0 / 75.0, 410.0, LastZ - 200.0);
	ASSERT_TRUE(TellDown(EAimMode::Hold, 308.0, 410.0));
	EXPECT_TRUE(Edited(305, 410)) << "a dab at the aim would not reach it";
	WaitForThePaintTime();
	Access::LastPaintPoint(*Reach) = At(308.0 - 400.0 / 75.0, 420.0, LastZ);
	ASSERT_TRUE(TellDown(EAimMode::Hold, 308.0, 420.0));
	EXPECT_TRUE(Edited(304, 420)) << "a dab at the aim would not reach it";
}

TEST_F(AimToolLevelTest, OffTheGroundTheNextStrokeStartsAfresh)
{
	Select(EBuildTool::Level);
	ASSERT_TRUE(TellDown(EAimMode::Click, 300.0, 400.0));
	// At the sky while holding: the last point is forgotten, the height kept.
	const double Ground = Access::VertexHeight(*Reach, 300, 400);
	ASSERT_TRUE(Tell(EAimMode::Hold, At(300.0, 400.0, Ground + 200.0), At(300.0, 400.0, Ground + 900.0)));
	EXPECT_FALSE(Access::bHasLastPaintPoint(*Reach));
	EXPECT_TRUE(Access::bLevelPicked(*Reach));
	ASSERT_TRUE(TellDown(EAimMode::Hold, 300.0 + 100.0 / 75.0, 400.0));
	EXPECT_FALSE(Edited(298, 400)) << "a dab at the aim, not a stroke from the pick";
	EXPECT_TRUE(Edited(303, 400));
	EXPECT_TRUE(Access::bHasLastPaintPoint(*Reach));

	// At a piece while holding: the same.
	WaitForThePaintTime();
	FBarrierPiece Wall;
	Wall.Key = {310, 400, 0};
	Wall.TopCm = Access::VertexHeight(*Reach, 310, 400) + 90.0;
	ASSERT_TRUE(Access::PlacePiece(*Reach, Wall));
	const double Side = Wall.TopCm - 40.0;
	ASSERT_TRUE(Tell(EAimMode::Hold, At(310.5, 397.0, Side), At(310.5, 400.0, Side)));
	EXPECT_FALSE(Access::bHasLastPaintPoint(*Reach));
}
