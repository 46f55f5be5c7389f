// A scripted play in the default game on the demo valley: the player digs a
// channel out of the river's east bank, walls it off with two walls and a
// sluice, digs on to the river, and the water stops at the wall; then opens the
// sluice with E, and the water runs on into the far part of the channel.
#include "ValleyPlayTest.h"

namespace
{
	constexpr float Frame = 1.0f / 60.0f;

	/** The channel runs along cell row 210 from column 509, by the water's east edge, to 517. */
	constexpr int32 Row = 210;
	constexpr int32 FirstColumn = 509;
	constexpr int32 LastColumn = 517;
	/** The wall stands on the column line of vertex 514 across the three rows the digging lowers. */
	constexpr double WallLine = 514.05;

	class WallAndSluicePlayTest : public ValleyPlayTest
	{
	protected:
		void SetUp() override
		{
			StartGame(TEXT("Game"));
			ASSERT_TRUE(Access::bToolsEnabled(*Reach));
		}

		/** Puts the walker on the bank at (U, V) and lets it come to rest. */
		void StandAt(double U, double V)
		{
			Walker->SetActorLocation(Ground(U, V) + FVector(0.0, 0.0, 120.0));
			Driver.RunFor(0.5, Frame);
		}

		void Key(const FKey& Key)
		{
			ASSERT_TRUE(Driver.Click(Key));
			Driver.Step(Frame);
		}

		void ClickAt(const FVector& Point)
		{
			ASSERT_TRUE(Driver.LookAt(Point));
			Key(EKeys::LeftMouseButton);
		}

		/** Ten digs, down to 250 cm under the ground as loaded. */
		void DigCell(int32 X)
		{
			for (int32 Click = 0; Click < 10; ++Click)
			{
				ClickAt(Ground(X + 0.5, Row + 0.5));
			}
		}

		const FPatchModel& Model() const { return *Access::WorldModel(*Reach); }
		double Depth(int32 X, int32 Y) const { return Model().Depth(X, Y); }
	};
}

TEST_F(WallAndSluicePlayTest, AWallHoldsTheWaterBackUntilItsSluiceOpens)
{
	ASSERT_GT(Depth(FirstColumn - 1, Row), 0.1) << "the river's east edge";
	ASSERT_EQ(Depth(FirstColumn, Row), 0.0);

	// On the bank, across the channel to be: a wall, a sluice and a wall, each snapped to the last.
	StandAt(513.5, 207.0);
	Key(EKeys::Two);
	ClickAt(Ground(WallLine, Row + 1.5));
	Key(EKeys::Five);
	ClickAt(Ground(WallLine, Row + 0.5));
	Key(EKeys::Two);
	ClickAt(Ground(WallLine, Row - 0.5));
	ASSERT_EQ(Access::BarrierPieces(*Reach).Num(), 3);
	const FBarrierPiece* Sluice = nullptr;
	for (const TPair<FBarrierKey, FBarrierPiece>& Entry : Access::BarrierPieces(*Reach))
	{
		EXPECT_EQ(Entry.Value.BlockedFaces.Num(), 1);
		if (Entry.Value.bSluice)
		{
			Sluice = &Entry.Value;
		}
	}
	ASSERT_NE(Sluice, nullptr);
	EXPECT_EQ(Sluice->BlockedFaces[0], (FBarrierKey{514, Row, 1}));
	const double Crest = Sluice->TopCm;
	const double RiverLevelCm = Model().SurfaceLevel(FirstColumn - 1, Row) * 100.0;
	EXPECT_GT(Crest, RiverLevelCm + 100.0);
	for (const int32 Y : {Row - 1, Row, Row + 1})
	{
		EXPECT_TRUE(Access::IsFaceClosed(*Reach, 514, Y, 513, Y)) << Y;
	}

	// The channel, from close by on its south side: the part beyond the wall, then up to the river.
	Key(EKeys::One);
	StandAt(516.0, 208.6);
	for (int32 X = 514; X <= LastColumn; ++X)
	{
		DigCell(X);
	}
	StandAt(511.5, 208.6);
	for (int32 X = 513; X >= FirstColumn; --X)
	{
		DigCell(X);
	}
	for (int32 X = FirstColumn; X <= LastColumn; ++X)
	{
		EXPECT_LT(Model().CellRef(X, Row).Bed * 100.0, RiverLevelCm - 100.0) << X;
	}

	// The water comes in and stops at the wall.
	Driver.RunFor(8.0, Frame);
	EXPECT_GT(Depth(510, Row), 0.5);
	EXPECT_GT(Depth(513, Row), 0.5);
	for (int32 X = 514; X <= LastColumn; ++X)
	{
		for (const int32 Y : {Row - 1, Row, Row + 1})
		{
			EXPECT_EQ(Depth(X, Y), 0.0) << X << ", " << Y;
		}
	}

	// E at the sluice's beam, over the wall in front: the gate opens and the water runs on.
	const FVector Beam = Ground(514.0, Row + 0.5);
	ASSERT_TRUE(Driver.LookAt(FVector(Beam.X, Beam.Y, Crest + 98.0)));
	Key(EKeys::E);
	ASSERT_TRUE(Sluice->bOpen);
	EXPECT_FALSE(Access::IsFaceClosed(*Reach, 514, Row, 513, Row));
	Driver.RunFor(8.0, Frame);
	EXPECT_GT(Depth(515, Row), 0.3);
	EXPECT_GT(Depth(LastColumn, Row), 0.3);
}
