// The ground raised under the walker's own feet by more than its 38 cm step
// within one frame, in the default game on the demo valley: two fills at once,
// or a level stroke up to a picked height, even one that buries the walker's
// 176 cm. The walker ends up standing on the new ground and goes on digging.
#include "Components/CapsuleComponent.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "ValleyPlayTest.h"

namespace
{
	/** A dry, gently sloping stretch of the east bank; each case stands on a row of its own. */
	constexpr int32 Column = 524;
	constexpr int32 FirstRow = 200;
	constexpr int32 RowsApart = 10;

	class RaisedGroundPlayTest : public ValleyPlayTest
	{
	protected:
		void SetUp() override
		{
			StartGame(TEXT("Game"));
			ASSERT_TRUE(Access::bToolsEnabled(*Reach));
		}

		double Feet() const
		{
			return Walker->GetActorLocation().Z - Walker->GetCapsuleComponent()->GetScaledCapsuleHalfHeight();
		}

		double GroundUnderWalker() const
		{
			return Access::TerrainHeightAt(*Reach, Walker->GetActorLocation());
		}

		void Key(const FKey& Key, float Frame)
		{
			ASSERT_TRUE(Driver.Click(Key));
			Driver.Step(Frame);
		}

		/** Looks at the ground 10 cm ahead of the feet, inside the cell the walker stands in. */
		void LookAtOwnFeet()
		{
			const FVector At = Walker->GetActorLocation() + FVector(10.0, 0.0, 0.0);
			ASSERT_TRUE(Driver.LookAt(FVector(At.X, At.Y, Access::TerrainHeightAt(*Reach, At))));
		}

		/** Two fills of the walker's own cell in one frame: 50 cm at once. */
		void FillTwiceAtTheFeet(float Frame)
		{
			Key(EKeys::One, Frame);
			LookAtOwnFeet();
			ASSERT_TRUE(Driver.Click(EKeys::RightMouseButton));
			ASSERT_TRUE(Driver.Click(EKeys::RightMouseButton));
			Driver.Step(Frame);
		}

		/** A mound of 100 cm three cells east, its height picked, and a stroke from it to the feet. */
		void LevelUpToTheFeet(int32 Row, float Frame)
		{
			Key(EKeys::One, Frame);
			const FVector Mound = Ground(Column + 3.5, Row + 0.5);
			for (int32 Click = 0; Click < 4; ++Click)
			{
				ASSERT_TRUE(Driver.LookAt(Ground(Column + 3.5, Row + 0.5)));
				Key(EKeys::RightMouseButton, Frame);
			}
			ASSERT_NEAR(Ground(Column + 3.5, Row + 0.5).Z, Mound.Z + 100.0, 0.01);
			Key(EKeys::Three, Frame);
			ASSERT_TRUE(Driver.LookAt(Ground(Column + 3.5, Row + 0.5)));
			ASSERT_TRUE(Driver.Press(EKeys::LeftMouseButton));
			Driver.Step(Frame);
			ASSERT_TRUE(Access::bLevelPicked(*Reach));
			LookAtOwnFeet();
			Driver.Step(Frame);
			ASSERT_TRUE(Driver.Release(EKeys::LeftMouseButton));
			Driver.Step(Frame);
		}

		/**
		 * The level brush's own dab at the feet toward 250 cm above them, the most
		 * a play edit rises; no mound the walker could aim at stands that far
		 * above its eyes.
		 */
		void LevelOverTheWalker(float Frame)
		{
			const FVector At = Walker->GetActorLocation();
			ASSERT_TRUE(Access::ApplyLevelStroke(*Reach, At, At, Feet() + 250.0));
			Driver.Step(Frame);
		}
	};
}

TEST_F(RaisedGroundPlayTest, TheWalkerStandsOnGroundRaisedUnderItAndDigsOn)
{
	struct FCase
	{
		const char* Name;
		enum { Fills, Level, LevelOver } Raise;
		float Frame;
		double MinRise;
	};
	const FCase Cases[] = {
		{"two fills, 1/60 s", FCase::Fills, 1.0f / 60.0f, 49.0},
		{"two fills, 0.1 s", FCase::Fills, 0.1f, 49.0},
		{"level stroke, 1/60 s", FCase::Level, 1.0f / 60.0f, 60.0},
		{"level stroke, 0.1 s", FCase::Level, 0.1f, 60.0},
		{"level stroke over the walker, 1/60 s", FCase::LevelOver, 1.0f / 60.0f, 200.0},
		{"level stroke over the walker, 0.1 s", FCase::LevelOver, 0.1f, 200.0},
	};
	int32 Row = FirstRow;
	for (const FCase& Case : Cases)
	{
		Walker->SetActorLocation(Ground(Column + 0.5, Row + 0.5) + FVector(0.0, 0.0, 120.0));
		Driver.RunFor(0.5, Case.Frame);
		const double Before = Feet();
		ASSERT_NEAR(Before, GroundUnderWalker(), 1.0) << Case.Name;

		switch (Case.Raise)
		{
		case FCase::Fills:
			FillTwiceAtTheFeet(Case.Frame);
			break;
		case FCase::Level:
			LevelUpToTheFeet(Row, Case.Frame);
			break;
		case FCase::LevelOver:
			LevelOverTheWalker(Case.Frame);
			break;
		}
		ASSERT_GT(GroundUnderWalker(), Before + Case.MinRise) << Case.Name << ": the ground rose by more than a step";
		Driver.RunFor(2.0, Case.Frame);
		EXPECT_NEAR(Feet(), GroundUnderWalker(), 1.0) << Case.Name;
		EXPECT_TRUE(Walker->GetCharacterMovement()->IsMovingOnGround()) << Case.Name;

		// A dig four cells west, beyond the brushes' reach, still reaches the
		// ground: 25 cm down at its four corners.
		Key(EKeys::One, Case.Frame);
		const double Dug = Access::VertexHeight(*Reach, Column - 4, Row);
		ASSERT_TRUE(Driver.LookAt(Ground(Column - 3.5, Row + 0.5)));
		Key(EKeys::LeftMouseButton, Case.Frame);
		EXPECT_NEAR(Access::VertexHeight(*Reach, Column - 4, Row), Dug - 25.0, 1e-6) << Case.Name;
		Row += RowsApart;
	}
}
