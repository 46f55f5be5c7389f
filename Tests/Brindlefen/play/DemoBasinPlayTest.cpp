// A scripted play in the demo basin: the player walks to the feeder bank,
// digs it open with the left mouse button, and the feeder's water runs into
// the basin.
#include "PlayTestGame.h"

#include "../world/PatchTestAccess.h"
#include "Engine/Canvas.h"
#include "QuillmoorPatch.h"
#include "QuillmoorWalker.h"

#include <cmath>

namespace
{
	constexpr float Frame = 1.0f / 60.0f;

	class FDemoBasinPlayTest : public FPlayTest
	{
	protected:
		FPatchModel& Model() const { return *FPatchTestAccess::Model(*GetPatch()); }

		// The ground at the centre of a cell, where the smoothed bed equals the cell's.
		FVector CellGround(int32 X, int32 Y) const
		{
			return GetPatch()->GetActorLocation() + FVector(100.0 * X + 50.0, 100.0 * Y + 50.0, 100.0 * Model().CellRef(X, Y).Bed);
		}

		void WalkTo(const FVector& Target)
		{
			auto Remaining = [this, &Target]() { return (Target - GetWalker()->GetActorLocation()).Size2D(); };
			const FVector Toward = Target - GetWalker()->GetActorLocation();
			ASSERT_TRUE(Driver.SetControlRotation(FRotator(0.0, FMath::RadiansToDegrees(std::atan2(Toward.Y, Toward.X)), 0.0)));
			ASSERT_TRUE(Driver.Press(EKeys::W));
			for (int32 Step = 0; Step < 600 && Remaining() > 20.0; ++Step)
			{
				Driver.Step(Frame);
			}
			ASSERT_TRUE(Driver.Release(EKeys::W));
			Driver.RunFor(0.5);
			ASSERT_LT(Remaining(), 30.0);
		}

		void DigTwice(int32 X, int32 Y)
		{
			const double Bed = Model().CellRef(X, Y).Bed;
			for (int32 Click = 1; Click <= 2; ++Click)
			{
				ASSERT_TRUE(Driver.LookAt(CellGround(X, Y)));
				ASSERT_TRUE(Driver.Click(EKeys::LeftMouseButton));
				Driver.Step(Frame);
				EXPECT_NEAR(Model().CellRef(X, Y).Bed, Bed - 0.25 * Click, 1e-12) << X << ", " << Y;
			}
		}

		double SecondsUntilWet(int32 X, int32 Y, double Limit)
		{
			double Seconds = 0.0;
			while (Seconds < Limit && Model().Depth(X, Y) <= 0.01)
			{
				Driver.Step(Frame);
				Seconds += Frame;
			}
			return Seconds;
		}
	};
}

TEST_F(FDemoBasinPlayTest, DiggingTheFeederBankLetsTheFeederFillTheBasin)
{
	ASSERT_NO_FATAL_FAILURE(StartIn(AQuillmoorPatch::StaticClass()));
	// From the view start above cell (7, 8) to the high ground at cell (4, 6).
	ASSERT_NO_FATAL_FAILURE(WalkTo(GetPatch()->GetActorLocation() + FVector(450.0, 650.0, 0.0)));

	// The first bank cell opened, the rest of the bank still holds the water.
	ASSERT_NO_FATAL_FAILURE(DigTwice(2, 4));
	Driver.RunFor(3.0);
	EXPECT_GT(Model().Depth(2, 4), 0.01);
	EXPECT_EQ(Model().Depth(7, 4), 0.0);
	EXPECT_EQ(Model().CellRef(3, 4).Volume, 0.0);

	ASSERT_NO_FATAL_FAILURE(DigTwice(3, 4));
	ASSERT_NO_FATAL_FAILURE(DigTwice(4, 4));
	const double Seconds = SecondsUntilWet(7, 4, 60.0);
	EXPECT_LT(Seconds, 60.0);

	// The HUD's status line reads the basin's depth.
	Driver.RunFor(5.0);
	const TArray<FString> Lines = Driver.GetCanvas()->GetTextLines();
	ASSERT_EQ(Lines.Num(), 3);
	const FString Expected = FString::Printf(TEXT("Basin depth: %.0f cm"), Model().Depth(7, 4) * 100.0);
	EXPECT_TRUE(Lines[2].StartsWith(Expected, ESearchCase::CaseSensitive)) << *Lines[2];
	EXPECT_FALSE(Lines[2].StartsWith(TEXT("Basin depth: 0 cm"))) << *Lines[2];
}
