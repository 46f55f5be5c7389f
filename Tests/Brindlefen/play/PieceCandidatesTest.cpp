#include "PieceTestFixture.h"

namespace
{
	class PieceCandidatesTest : public PieceTest
	{
	protected:
		FBarrierPiece Grid(double U, double V, double Z) const
		{
			return Access::MakeGridPieceCandidate(*Reach, FVector(VertexCm(U), VertexCm(V), Z));
		}

		FBarrierPiece Free(const FVector2D& Point, double Z = 100.0, bool bAlt = false, TOptional<double> Yaw = {})
		{
			return Access::MakeFreePieceCandidate(*Reach, FVector(Point.X, Point.Y, Z), bAlt, Yaw);
		}

		/** The unit heading of Degrees, as the candidates turn it. */
		static FVector2D Heading(double Degrees)
		{
			const double Radians = Degrees * 0.017453292519943295;
			return FVector2D(FMath::Cos(Radians), FMath::Sin(Radians));
		}

		static void ExpectNear(const FVector2D& Actual, const FVector2D& Expected, const char* What)
		{
			EXPECT_NEAR(Actual.X, Expected.X, 1e-9) << What;
			EXPECT_NEAR(Actual.Y, Expected.Y, 1e-9) << What;
		}
	};
}

TEST_F(PieceCandidatesTest, AGridCandidateStandsOnTheNearestGridLine)
{
	const struct
	{
		double U, V;
		FBarrierKey Key;
	} Cases[] = {
		{100.5, 200.5, {100, 201, 0}}, // a cell's centre: the row line above, v rounding half up
		{100.1, 200.4, {100, 200, 1}},
		{100.4, 200.1, {100, 200, 0}},
		{100.9, 200.6, {101, 200, 1}},
		{100.6, 200.9, {100, 201, 0}},
	};
	for (const auto& Case : Cases)
	{
		const FBarrierPiece Candidate = Grid(Case.U, Case.V, 100.0);
		EXPECT_EQ(Candidate.Key, Case.Key) << Case.U << ", " << Case.V;
		EXPECT_FALSE(Candidate.bFree);
		EXPECT_FALSE(Candidate.bSluice);
		EXPECT_TRUE(Candidate.BlockedFaces.IsEmpty());
		EXPECT_EQ(Candidate.EndA, FVector2D::ZeroVector);
	}
}

TEST_F(PieceCandidatesTest, AGridCrestIsTheAimHeightPlus90RoundedTo5Cm)
{
	const struct
	{
		double Z;
		double TopCm;
	} Cases[] = {{100.0, 190.0}, {102.4, 190.0}, {102.5, 195.0}, {-7.5, 85.0}, {-7.6, 80.0}};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Grid(100.5, 200.5, Case.Z).TopCm, Case.TopCm) << Case.Z;
	}
	Access::FirstPieceTopCm(*Reach) = 780.0;
	EXPECT_EQ(Grid(100.5, 200.5, 102.5).TopCm, 780.0) << "a remembered crest ignores the aim";
	Access::CurrentTool(*Reach) = EBuildTool::Sluice;
	EXPECT_TRUE(Grid(100.5, 200.5, 102.5).bSluice);
}

TEST_F(PieceCandidatesTest, AFreeCandidateWithNothingToSnapToIsCentredOnTheAim)
{
	// Heading 90 from the column line the aim lies nearest to.
	const FVector2D Aim = VertexAt(100.1, 200.5);
	FBarrierPiece Plain = Free(Aim, 100.0);
	EXPECT_EQ(Access::CandidateHeading(*Reach), 90.0);
	EXPECT_EQ(Plain.Key, (FBarrierKey{1, 0, 2}));
	EXPECT_TRUE(Plain.bFree);
	EXPECT_FALSE(Plain.bEndSnapped || Plain.bRightAngleLocked || Plain.bStacked);
	ExpectNear(Plain.EndA, Aim - Heading(90.0) * 37.5, "end A");
	ExpectNear(Plain.EndB, Aim + Heading(90.0) * 37.5, "end B");
	EXPECT_EQ(TArray<FBarrierKey>(Plain.BlockedFaces), (TArray<FBarrierKey>{{100, 200, 1}}));
	EXPECT_EQ(Plain.TopCm, 190.0);

	// Heading 0 near a row line; the wheel's heading before that; a given yaw before both.
	EXPECT_EQ(Free(VertexAt(100.5, 200.1)).Key, (FBarrierKey{1, 0, 2}));
	EXPECT_EQ(Access::CandidateHeading(*Reach), 0.0);
	Access::ToolHeading(*Reach) = 30.0;
	ExpectNear(Free(Aim).EndB, Aim + Heading(30.0) * 37.5, "wheel heading");
	EXPECT_EQ(Access::CandidateHeading(*Reach), 30.0);
	ExpectNear(Free(Aim, 100.0, false, -45.0).EndB, Aim + Heading(-45.0) * 37.5, "given yaw");
	EXPECT_EQ(Access::CandidateHeading(*Reach), -45.0);

	// Crest: the height offset, then the locked crest.
	Access::TopOffsetCm(*Reach) = 15.0;
	EXPECT_EQ(Free(Aim, 100.0).TopCm, 205.0);
	Access::LockedTopCm(*Reach) = 333.3;
	EXPECT_EQ(Free(Aim, 100.0).TopCm, 333.3);
	Access::CurrentTool(*Reach) = EBuildTool::Sluice;
	EXPECT_TRUE(Free(Aim).bSluice);
}

TEST_F(PieceCandidatesTest, AnEndNearAWallsEndSnapsOnWithTheHeadingKept)
{
	PlaceFree(VertexAt(100, 100), VertexAt(101, 100), 790.0);
	const FVector2D WallEnd = VertexAt(101, 100);
	Access::ToolHeading(*Reach) = 30.0;
	// The candidate's end A lies 39 cm from the wall's end B.
	const FVector2D Aim = WallEnd + FVector2D(39.0, 0.0) + Heading(30.0) * 37.5;
	const FBarrierPiece Snapped = Free(Aim);
	EXPECT_TRUE(Snapped.bEndSnapped);
	EXPECT_FALSE(Snapped.bRightAngleLocked);
	EXPECT_EQ(Snapped.EndA, WallEnd);
	ExpectNear(Snapped.EndB, WallEnd + Heading(30.0) * 75.0, "end B");
	EXPECT_EQ(TArray<FBarrierKey>(Snapped.BlockedFaces), (TArray<FBarrierKey>{{101, 100, 0}, {102, 100, 1}}));
	EXPECT_EQ(Snapped.TopCm, 790.0) << "the wall's crest";
	EXPECT_EQ(Snapped.Key, (FBarrierKey{2, 0, 2}));
	EXPECT_EQ(Access::CandidateHeading(*Reach), 30.0);

	// 41 cm away it does not snap; with Alt it does not look.
	EXPECT_FALSE(Free(Aim + FVector2D(2.0, 0.0)).bEndSnapped);
	EXPECT_FALSE(Free(Aim, 100.0, true).bEndSnapped);

	// A locked crest snaps only to walls within 180 cm of it, and keeps its own crest.
	Access::LockedTopCm(*Reach) = 970.0;
	const FBarrierPiece Locked = Free(Aim);
	EXPECT_TRUE(Locked.bEndSnapped);
	EXPECT_EQ(Locked.TopCm, 970.0);
	Access::LockedTopCm(*Reach) = 970.5;
	EXPECT_FALSE(Free(Aim).bEndSnapped);
}

TEST_F(PieceCandidatesTest, AHeadingSquareToAWallTurnsToItsNormal)
{
	PlaceFree(VertexAt(100, 100), VertexAt(101, 100), 790.0);
	const FVector2D WallEnd = VertexAt(101, 100);
	Access::ToolHeading(*Reach) = 80.0;
	const FVector2D Aim = WallEnd + FVector2D(20.0, 0.0) + Heading(80.0) * 37.5;
	const FBarrierPiece Square = Free(Aim);
	EXPECT_TRUE(Square.bEndSnapped);
	EXPECT_TRUE(Square.bRightAngleLocked);
	EXPECT_EQ(Square.EndA, WallEnd);
	EXPECT_EQ(Square.EndB, VertexAt(101, 101));
	EXPECT_EQ(TArray<FBarrierKey>(Square.BlockedFaces), (TArray<FBarrierKey>{{101, 100, 1}}));
	EXPECT_TRUE(Access::CanPlacePiece(*Reach, Square));

	// With that face taken the right angle is still offered, flagged, though it cannot be placed.
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate({101, 100, 1}, 790.0)));
	const FBarrierPiece Refused = Free(Aim);
	EXPECT_TRUE(Refused.bRightAngleLocked);
	EXPECT_EQ(Refused.EndB, VertexAt(101, 101));
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, Refused));

	// A wall whose end lies 30 cm from the candidate's, farther than the first's 20: its right angle can be
	// placed, and that wins.
	const FVector2D OtherEnd = WallEnd + FVector2D(50.0, 0.0);
	PlaceFree(OtherEnd, OtherEnd + FVector2D(75.0, 0.0), 790.0);
	const FBarrierPiece Accepted = Free(Aim);
	EXPECT_TRUE(Accepted.bRightAngleLocked);
	EXPECT_EQ(Accepted.EndA, OtherEnd);
	EXPECT_EQ(Accepted.EndB, OtherEnd + FVector2D(0.0, 75.0));
	EXPECT_TRUE(Access::CanPlacePiece(*Reach, Accepted));
}

TEST_F(PieceCandidatesTest, AtAJointOfTwoWallsTheFirstPlacedGivesTheCrest)
{
	// Two walls in line at different crests, meeting at Joint: every snap there is as near to both.
	const FVector2D Joint = VertexAt(101, 100);
	PlaceFree(VertexAt(100, 100), Joint, 790.0);
	PlaceFree(Joint, VertexAt(102, 100), 820.0);
	const FVector2D EndA = Joint + FVector2D(5.0, 10.0);

	Access::ToolHeading(*Reach) = 90.0;
	const FBarrierPiece Square = Free(EndA + Heading(90.0) * 37.5);
	EXPECT_TRUE(Square.bRightAngleLocked);
	EXPECT_EQ(Square.EndA, Joint);
	EXPECT_EQ(Square.TopCm, 790.0);

	Access::ToolHeading(*Reach) = 45.0;
	const FBarrierPiece Along = Free(EndA + Heading(45.0) * 37.5);
	EXPECT_TRUE(Along.bEndSnapped);
	EXPECT_FALSE(Along.bRightAngleLocked);
	EXPECT_EQ(Along.EndA, Joint);
	EXPECT_EQ(Along.TopCm, 790.0);

	// The right angle's face taken: the refused one comes from the first wall too.
	ASSERT_TRUE(Access::PlacePiece(*Reach, GridCandidate({101, 100, 1}, 790.0)));
	Access::ToolHeading(*Reach) = 90.0;
	const FBarrierPiece Refused = Free(EndA + Heading(90.0) * 37.5);
	EXPECT_TRUE(Refused.bRightAngleLocked);
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, Refused));
	EXPECT_EQ(Refused.TopCm, 790.0);
}

TEST_F(PieceCandidatesTest, ARefusedRightAngleWinsOverAnAcceptedContinuation)
{
	// A north-south wall whose end B is 5 cm west of the candidate's end A.
	PlaceFree(VertexAt(100, 98), VertexAt(100, 99), 790.0);
	Access::ToolHeading(*Reach) = 90.0;
	const FVector2D Aim = VertexAt(100, 99.5) + FVector2D(5.0, 0.0);
	const FBarrierPiece Continued = Free(Aim);
	EXPECT_TRUE(Continued.bEndSnapped);
	EXPECT_FALSE(Continued.bRightAngleLocked);
	EXPECT_EQ(Continued.EndA, VertexAt(100, 99));
	ExpectNear(Continued.EndB, VertexAt(100, 100), "continued end B");

	// An east-west wall ending 5 cm west of the candidate's end B, too high for a piece joining it here.
	FBarrierPiece High;
	High.Key = {50, 0, 2};
	High.TopCm = 1300.0;
	High.bFree = true;
	High.EndA = VertexAt(99, 100);
	High.EndB = VertexAt(100, 100);
	High.BlockedFaces.Add({99, 100, 0});
	Access::BarrierPieces(*Reach).Add(High.Key, High);
	Access::FaceOwners(*Reach).Add({99, 100, 0}, High.Key);

	const FBarrierPiece Square = Free(Aim);
	EXPECT_TRUE(Square.bRightAngleLocked);
	EXPECT_EQ(Square.EndB, VertexAt(100, 100));
	EXPECT_EQ(Square.EndA, VertexAt(100, 99));
	EXPECT_EQ(Square.TopCm, 1300.0);
	EXPECT_FALSE(Access::CanPlacePiece(*Reach, Square));
}

TEST_F(PieceCandidatesTest, AnEndNearTheMiddleOfAWallMakesATJunction)
{
	PlaceFree(VertexAt(99, 100), VertexAt(100, 100), 790.0);
	Access::ToolHeading(*Reach) = 90.0;
	// End A 10 cm north of the wall's midpoint and 38.8 cm from its west end.
	const FVector2D EndA = VertexAt(99.5, 100) + FVector2D(0.0, 10.0);
	const FBarrierPiece Junction = Free(EndA + Heading(90.0) * 37.5);
	EXPECT_TRUE(Junction.bRightAngleLocked);
	EXPECT_TRUE(Junction.bEndSnapped);
	EXPECT_EQ(Junction.EndA, FVector2D(-30337.5, -30300.0));
	EXPECT_EQ(Junction.EndB, FVector2D(-30337.5, -30225.0));
	EXPECT_EQ(TArray<FBarrierKey>(Junction.BlockedFaces), (TArray<FBarrierKey>{{100, 100, 1}}));

	// Within 14 cm of an end there is no junction: the end itself is nearer.
	const FVector2D NearEnd = VertexAt(99, 100) + FVector2D(13.0, 10.0);
	const FBarrierPiece AtEnd = Free(NearEnd + Heading(90.0) * 37.5);
	EXPECT_TRUE(AtEnd.bRightAngleLocked);
	EXPECT_EQ(AtEnd.EndA, VertexAt(99, 100));

	// A second wall's end sqrt(116) cm from end A beats the junction 10 cm away:
	// the junction's squared distance carries 25 more.
	const FVector2D OtherEnd = EndA + FVector2D(10.0, 4.0);
	PlaceFree(OtherEnd, OtherEnd + FVector2D(75.0, 0.0), 790.0);
	const FBarrierPiece AtOtherEnd = Free(EndA + Heading(90.0) * 37.5);
	EXPECT_TRUE(AtOtherEnd.bRightAngleLocked);
	EXPECT_EQ(AtOtherEnd.EndA, OtherEnd);
	EXPECT_EQ(AtOtherEnd.EndB, OtherEnd + FVector2D(0.0, 75.0));
}
