/*
 * Checks how a reach turns frame time into water steps: tests hand it small models, tick the world
 * and compare the outcome with an identical strip stepped by hand. Frame time collects in a
 * backlog spent in passes of 0.1 s, eight steps each for the native bed or four for the world
 * water, with a cap on long frames. MakeStrip supplies both the reach's models and the references,
 * so HasStepped can compare volumes bit for bit. Models go in after SetUp has begun play, and
 * nothing steps until a native model is there.
 */
#include "ProceduralMeshComponent.h"
#include "ReachTestFixture.h"

#include <memory>

namespace
{
	using FModelPtr = TUniquePtr<FPatchModel, FPatchModelDeleter>;

	/**
	 * A dam break across a model of the native bed's size: every step of 0.1 s
	 * still moves water, so step counts show.
	 */
	FPatchModel* MakeStrip(bool bSparse)
	{
		// The caller owns the raw pointer: Stepped puts it in a std::unique_ptr, the tests in an
		// FModelPtr for the reach.
		FPatchModel* Model = new FPatchModel(20, 12, 0.75, bSparse);
		for (int32 Y = 0; Y < 12; ++Y)
		{
			for (int32 X = 0; X < 20; ++X)
			{
				Model->SetCell(X, Y, 0.0, X < 6 ? 0.5 : 0.0);
			}
		}
		return Model;
	}

	std::unique_ptr<FPatchModel> Stepped(bool bSparse, int32 Steps)
	{
		std::unique_ptr<FPatchModel> Model(MakeStrip(bSparse));
		for (int32 Step = 0; Step < Steps; ++Step)
		{
			Model->Step(0.1);
		}
		return Model;
	}

	/** The volumes match a strip stepped exactly Steps times, and not one step fewer. */
	testing::AssertionResult HasStepped(const FPatchModel& Model, bool bSparse, int32 Steps)
	{
		// Exact equality works because both models start from MakeStrip at the same size and take
		// the same steps; a tolerance could hide a missing step.
		const auto Same = [&Model](const FPatchModel& Reference)
		{
			for (std::size_t Cell = 0; Cell < Model.Cells.size(); ++Cell)
			{
				if (Model.Cells[Cell].Volume != Reference.Cells[Cell].Volume)
				{
					return false;
				}
			}
			return true;
		};
		if (!Same(*Stepped(bSparse, Steps)))
		{
			return testing::AssertionFailure() << "not stepped " << Steps << " times";
		}
		// Without this check a strip that had come to rest would pass for any higher count. Zero
		// steps has no smaller count to compare with.
		if (Steps > 0 && Same(*Stepped(bSparse, Steps - 1)))
		{
			return testing::AssertionFailure() << "the strip does not tell " << Steps << " steps from one fewer";
		}
		return testing::AssertionSuccess();
	}

	class ReachTickTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			ReachTest::SetUp();
			// The native bed's window, flat, as its water mesh reads it after each step.
			Access::NativeHeights(*Reach).Init(0.0, 127 * 127);
			Access::NativeEdits(*Reach).Init(0.0, 127 * 127);
			World->NotifyBeginPlay();
		}

		void Frame(float DeltaSeconds) { World->Tick(LEVELTICK_All, DeltaSeconds); }

		FPatchModel& Native() { return *Access::NativeModel(*Reach); }
		FPatchModel& WorldWater() { return *Access::WorldModel(*Reach); }
	};
}

TEST_F(ReachTickTest, NativeBedRunsFourPassesOfEightStepsInASecondFrame)
{
	Access::NativeModel(*Reach) = FModelPtr(MakeStrip(false));
	Frame(1.0f);
	EXPECT_TRUE(HasStepped(Native(), false, 32));
	// The subtractions are written out to reproduce the rounding of four passes, which leaves a
	// tiny residue instead of zero.
	EXPECT_DOUBLE_EQ(Access::StepBacklog(*Reach), 0.4 - 0.1 - 0.1 - 0.1 - 0.1);
	EXPECT_LT(Access::StepBacklog(*Reach), 1e-15) << "the capped 0.4 s is used up, the rest of the second dropped";
}

TEST_F(ReachTickTest, WorldWaterRunsTwoPassesOfFourStepsInASecondFrame)
{
	Access::NativeModel(*Reach) = FModelPtr(MakeStrip(false));
	Access::WorldModel(*Reach) = FModelPtr(MakeStrip(true));
	Frame(1.0f);
	EXPECT_TRUE(HasStepped(WorldWater(), true, 8));
	// This is 0.3 - 0.1 - 0.1 in doubles: just short of 0.1, so no third pass runs and the
	// remainder waits for the next frame.
	EXPECT_EQ(Access::StepBacklog(*Reach), 0.09999999999999998);
	EXPECT_TRUE(HasStepped(Native(), false, 0)) << "the native bed is not stepped beside the world water";

	Frame(1.0f);
	EXPECT_TRUE(HasStepped(WorldWater(), true, 16)) << "the kept backlog is capped again with the next frame";
	EXPECT_EQ(Access::StepBacklog(*Reach), 0.09999999999999998);
}

TEST_F(ReachTickTest, NativeBedStepsEverySecondFrameOfAFifthOfATenth)
{
	Access::NativeModel(*Reach) = FModelPtr(MakeStrip(false));
	// 0.05f is slightly above 0.05, so two frames reach 0.1: frame 1 only adds to the backlog,
	// frame 2 completes a pass of eight steps.
	const int32 Expected[] = {0, 8, 8, 16, 16, 24};
	for (int32 FrameIndex = 0; FrameIndex < 6; ++FrameIndex)
	{
		Frame(0.05f);
		EXPECT_TRUE(HasStepped(Native(), false, Expected[FrameIndex])) << "after frame " << FrameIndex + 1;
	}
}

TEST_F(ReachTickTest, WorldWaterStepsFourTimesEverySecondFrameOfAFifthOfATenth)
{
	Access::NativeModel(*Reach) = FModelPtr(MakeStrip(false));
	Access::WorldModel(*Reach) = FModelPtr(MakeStrip(true));
	const int32 Expected[] = {0, 4, 4, 8};
	for (int32 FrameIndex = 0; FrameIndex < 4; ++FrameIndex)
	{
		Frame(0.05f);
		EXPECT_TRUE(HasStepped(WorldWater(), true, Expected[FrameIndex])) << "after frame " << FrameIndex + 1;
	}
}

TEST_F(ReachTickTest, ABacklogOfExactlyWholeTenthsIsSteppedToTheLast)
{
	struct FBacklogCase
	{
		bool bWorldWater;
		double Backlog;
		int32 Steps;
	};
	// 0.2 - 0.1 is exactly 0.1 in doubles, so both leave nothing behind.
	const FBacklogCase Cases[] = {{false, 0.1, 8}, {false, 0.2, 16}, {true, 0.1, 4}, {true, 0.2, 8}};
	for (const FBacklogCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << (Case.bWorldWater ? "world water" : "native bed") << " at " << Case.Backlog);
		Access::NativeModel(*Reach) = FModelPtr(MakeStrip(false));
		Access::WorldModel(*Reach) = Case.bWorldWater ? FModelPtr(MakeStrip(true)) : FModelPtr();
		Access::StepBacklog(*Reach) = Case.Backlog;
		// A frame of no length adds nothing to the backlog, so this tests the threshold itself: at
		// exactly 0.1 a pass must run, which a strict greater-than would miss.
		Frame(0.0f);
		EXPECT_TRUE(HasStepped(Case.bWorldWater ? WorldWater() : Native(), Case.bWorldWater, Case.Steps));
		EXPECT_EQ(Access::StepBacklog(*Reach), 0.0);
	}
}

TEST_F(ReachTickTest, NothingIsSteppedBeforeTheNativeBedExists)
{
	Access::WorldModel(*Reach) = FModelPtr(MakeStrip(true));
	Frame(1.0f);
	EXPECT_TRUE(HasStepped(WorldWater(), true, 0));
	// The frame's second is not saved up either, so a bed that appears later starts with an empty
	// backlog.
	EXPECT_EQ(Access::StepBacklog(*Reach), 0.0);
}

TEST_F(ReachTickTest, BeginPlayBuildsNoDemoBasin)
{
	// The reach began play in SetUp; the demo basin would have made its model then.
	EXPECT_TRUE(Reach->HasActorBegunPlay());
	EXPECT_EQ(Access::DemoModel(*Reach).Get(), nullptr);
}

TEST_F(ReachTickTest, NativeWaterIsRedrawnAfterEachFrameThatStepped)
{
	Access::NativeModel(*Reach) = FModelPtr(MakeStrip(false));
	const auto Redraws = [this] { return Access::Water(*Reach)->GetSectionCallCounts(0).Creates; };
	const int32 Expected[] = {0, 1, 1, 2};
	for (int32 FrameIndex = 0; FrameIndex < 4; ++FrameIndex)
	{
		Frame(0.05f);
		EXPECT_EQ(Redraws(), Expected[FrameIndex]) << "after frame " << FrameIndex + 1;
	}
	Frame(1.0f); // four passes, one redraw
	EXPECT_EQ(Redraws(), 3);
}

TEST_F(ReachTickTest, TheWaterSurfaceIsRebuiltWhenAFifthOfASecondHasPassedSinceTheLast)
{
	Access::NativeModel(*Reach) = FModelPtr(MakeStrip(false));
	// The reach's own grid, dry: each rebuild clears the surface section.
	Access::WorldModel(*Reach) = FModelPtr(new FPatchModel(1008, 1008, 0.75, true));
	const auto Rebuilds = [this] { return Access::Water(*Reach)->GetSectionCallCounts(0).Clears; };
	// The timer starts again from zero: 0.15 s is carried into no later rebuild.
	const int32 Expected[] = {0, 1, 1, 2, 2, 3};
	for (int32 FrameIndex = 0; FrameIndex < 6; ++FrameIndex)
	{
		// If the timer kept its excess, frame 2 would leave 0.30 - 0.2 = 0.1 and frame 3 would
		// reach 0.25 and rebuild too early. Starting from zero, frame 3 stands at 0.15.
		Frame(0.15f);
		EXPECT_EQ(Rebuilds(), Expected[FrameIndex]) << "after frame " << FrameIndex + 1;
	}
	// Exactly a fifth of a second is enough.
	Access::SurfaceRefreshTimer(*Reach) = 0.2;
	Frame(0.0f);
	EXPECT_EQ(Rebuilds(), 4);
	EXPECT_EQ(Access::SurfaceRefreshTimer(*Reach), 0.0);
}
