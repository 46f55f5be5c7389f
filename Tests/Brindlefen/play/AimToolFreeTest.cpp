/*
 * Drives the free build tools through aims and clicks and compares the preview line, the crest and
 * the placed pieces. An aim only writes the preview and the candidate crest; a click at the same
 * point then places the piece that was shown. Most tests start from PlaceWall, because the next
 * aim depends on where it meets that first wall: its top stacks, its end snaps, and its middle
 * lets the ray go on to the ground behind.
 */
#include "AimToolTestFixture.h"

namespace
{
	/** Free pieces along any heading: the default game's build tools. */
	class AimToolFreeTest : public AimToolTest
	{
	protected:
		const TCHAR* Switches() const override { return TEXT("-BasinBuild -BasinFreeBuild"); }

		/** A wall along +x centred over (300.5, 400.1), crest 790. */
		FBarrierKey PlaceWall()
		{
			Select(EBuildTool::Wall);
			// Read before the click, which uses the id up. Free keys carry the id, 0 and the
			// direction 2, so the first piece is {1, 0, 2} and the second {2, 0, 2}.
			const FBarrierKey Key{Access::NextPieceId(*Reach), 0, 2};
			EXPECT_TRUE(TellAtGround(EAimMode::Click, OnGround(300.5, 400.1)));
			EXPECT_NE(PieceAt(Key), nullptr);
			return Key;
		}

		static FString Preview(const TCHAR* State, const TCHAR* Yaw, const TCHAR* Top, const TCHAR* Lock)
		{
			return FString::Printf(TEXT("%s | %s deg | top %s m (%s) | %s"), State, Yaw, Top, Lock, PreviewTail);
		}

		/** From above, straight down at the wall's top. */
		bool TellAtTop(EAimMode Mode) { return Tell(Mode, At(300.5, 400.1, 1000.0), At(300.5, 400.1, 600.0)); }

		/** Horizontally at the wall's south face, 10 cm short of its east end. */
		bool TellNearEastEnd(EAimMode Mode) { return TellAtWall(Mode, At(301.0 - 10.0 / 75.0, 400.1, 750.0)); }
	};
}

TEST_F(AimToolFreeTest, TheFreePreviewNamesTheStateHeadingAndCrest)
{
	Select(EBuildTool::Wall);
	ASSERT_TRUE(TellAtGround(EAimMode::Aim, OnGround(300.5, 400.1)));
	EXPECT_EQ(AimText(), Preview(TEXT("free"), TEXT("0"), TEXT("7.90"), TEXT("auto")));
	EXPECT_EQ(Access::CandidateTopCm(*Reach).GetValue(), 790.0);
	ASSERT_TRUE(TellAtGround(EAimMode::Aim, OnGround(300.1, 400.5)));
	EXPECT_EQ(AimText(), Preview(TEXT("free"), TEXT("90"), TEXT("7.90"), TEXT("auto"))) << "nearer a column line";

	// The offset is added to the automatic crest: 790 + 15 = 805 cm.
	Access::TopOffsetCm(*Reach) = 15.0;
	ASSERT_TRUE(TellAtGround(EAimMode::Aim, OnGround(300.5, 400.1)));
	EXPECT_EQ(AimText(), Preview(TEXT("free"), TEXT("0"), TEXT("8.05"), TEXT("auto")));
	ASSERT_TRUE(TellAtGround(EAimMode::Click, OnGround(300.5, 400.1)));
	ASSERT_NE(PieceAt({1, 0, 2}), nullptr);
	EXPECT_EQ(PieceAt({1, 0, 2})->TopCm, 805.0);
	EXPECT_EQ(Access::TopOffsetCm(*Reach), 0.0) << "a placement zeroes the offset";
	EXPECT_FALSE(Access::FirstPieceTopCm(*Reach).IsSet());

	// A lock replaces the automatic crest; the text rounds it to 8.12 while the candidate keeps
	// 812.345.
	Access::LockedTopCm(*Reach) = 812.345;
	ASSERT_TRUE(TellAtGround(EAimMode::Aim, OnGround(300.5, 410.1)));
	EXPECT_EQ(AimText(), Preview(TEXT("free"), TEXT("0"), TEXT("8.12"), TEXT("LOCKED")));
	// Through the wall to the ground under it: the same place again, which is taken.
	ASSERT_TRUE(TellAtGround(EAimMode::Aim, OnGround(300.5, 400.1)));
	EXPECT_EQ(AimText(), Preview(TEXT("blocked water edge / height"), TEXT("0"), TEXT("8.12"), TEXT("LOCKED")));
	EXPECT_EQ(Access::CandidateTopCm(*Reach).GetValue(), 812.345) << "shown also when refused";
}

TEST_F(AimToolFreeTest, AWallsTopTakesAnotherWallWhichComesOffFirst)
{
	const FBarrierKey Lower = PlaceWall();
	ASSERT_TRUE(TellAtTop(EAimMode::Aim));
	// The upper wall adds 90 cm to the lower crest: 790 + 90 = 880.
	EXPECT_EQ(AimText(), Preview(TEXT("stacked on wall"), TEXT("0"), TEXT("8.80"), TEXT("auto")));
	ASSERT_TRUE(TellAtTop(EAimMode::Click));
	const FBarrierPiece* Upper = PieceAt({2, 0, 2});
	ASSERT_NE(Upper, nullptr);
	EXPECT_TRUE(Upper->bStacked);
	EXPECT_EQ(Upper->Below, Lower);
	EXPECT_EQ(Upper->TopCm, 880.0);

	ASSERT_TRUE(TellAtWall(EAimMode::RightClick, At(300.5, 400.1, 700.0)));
	EXPECT_EQ(AimText(), FString(TEXT("Remove the upper wall first")));
	EXPECT_EQ(Access::BarrierPieces(*Reach).Num(), 2);
	// 850 cm lies between the two crests, 790 and 880, so the ray meets the upper wall.
	ASSERT_TRUE(TellAtWall(EAimMode::RightClick, At(300.5, 400.1, 850.0)));
	EXPECT_EQ(PieceAt({2, 0, 2}), nullptr);
	ASSERT_TRUE(TellAtWall(EAimMode::RightClick, At(300.5, 400.1, 700.0)));
	EXPECT_TRUE(Access::BarrierPieces(*Reach).IsEmpty());
}

TEST_F(AimToolFreeTest, SluicesAndAltDoNotStack)
{
	PlaceWall();
	Select(EBuildTool::Sluice);
	ASSERT_TRUE(TellAtTop(EAimMode::Aim));
	// The crest stays at 790 instead of 880: the aim is taken as the wall's own place, which is
	// occupied.
	EXPECT_EQ(AimText(), Preview(TEXT("blocked water edge / height"), TEXT("0"), TEXT("7.90"), TEXT("auto")));
	Select(EBuildTool::Wall);
	// Alt stays down to the end of the test, so it covers the aim near the wall's end too.
	HoldAlt();
	ASSERT_TRUE(TellAtTop(EAimMode::Aim));
	EXPECT_EQ(AimText(), Preview(TEXT("blocked water edge / height"), TEXT("0"), TEXT("7.90"), TEXT("auto")));
	// Nor does it snap to an end: with nothing behind the wall there is nothing to show.
	ASSERT_TRUE(TellNearEastEnd(EAimMode::Aim));
	EXPECT_EQ(AimText(), FString(TEXT("Aim at ground within 6 m")));
}

TEST_F(AimToolFreeTest, NearAWallsEndTheNextPieceContinuesIt)
{
	const FBarrierKey First = PlaceWall();
	ASSERT_TRUE(TellNearEastEnd(EAimMode::Aim));
	EXPECT_EQ(AimText(), Preview(TEXT("end snapped"), TEXT("0"), TEXT("7.90"), TEXT("auto")));
	ASSERT_TRUE(TellNearEastEnd(EAimMode::Click));
	const FBarrierPiece* Second = PieceAt({2, 0, 2});
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(Second->EndA, PieceAt(First)->EndB);
	EXPECT_EQ(Second->TopCm, 790.0);
	EXPECT_EQ(PieceAt(First)->MitreMask, 2) << "the two walls meet in a mitre";
}

TEST_F(AimToolFreeTest, AWheelHeadingSquareToTheWallTurnsTowardTheViewer)
{
	const FBarrierKey First = PlaceWall();
	// Heading 90 would run north, away from the eye 300 cm to the south, so it is turned round to
	// -90.
	Access::ToolHeading(*Reach) = 90.0;
	ASSERT_TRUE(TellNearEastEnd(EAimMode::Aim));
	EXPECT_EQ(AimText(), Preview(TEXT("90 deg locked"), TEXT("-90"), TEXT("7.90"), TEXT("auto")));
	ASSERT_TRUE(TellNearEastEnd(EAimMode::Click));
	const FBarrierPiece* Second = PieceAt({2, 0, 2});
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(Second->EndA, PieceAt(First)->EndB);
	EXPECT_EQ(Second->EndB, PieceAt(First)->EndB - FVector2D(0.0, 75.0)) << "south, toward the player";
}

TEST_F(AimToolFreeTest, AClickAtAWallsMiddlePlacesAPieceOnTheGroundBehindIt)
{
	PlaceWall();
	// The ray falls from 850 cm to about 700 over a distance of 300 cm. Halfway, at the wall, it
	// is at about 775, under the crest of 790, so it does meet the wall first.
	const FVector Behind = OnGround(300.5, 402.1);
	ASSERT_TRUE(Tell(EAimMode::Click, At(300.5, 398.1, 850.0), Behind));
	const FBarrierPiece* Placed = PieceAt({2, 0, 2});
	ASSERT_NE(Placed, nullptr);
	EXPECT_EQ(TArray<FBarrierKey>(Placed->BlockedFaces), (TArray<FBarrierKey>{{300, 402, 0}}));
	// The piece blocks row face 402 but stands where it was aimed, 7.5 cm north of that line.
	EXPECT_NEAR(Placed->EndA.Y, Behind.Y, 1e-6);
}
