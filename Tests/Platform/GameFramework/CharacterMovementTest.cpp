// A character driven by keys, as a player drives one: it walks where it looks,
// is stopped by walls, slides along them, climbs steps up to its step height,
// jumps once per press and follows whatever ground blocks it.
#include "GameFrameworkTestActors.h"

#include "Landscape.h"
#include "LandscapeGridBuilder.h"
#include "ProceduralMeshComponent.h"

#include <cmath>
#include <functional>

namespace
{
	// Frame length in seconds, so 60 steps make one second of game time.
	constexpr float Frame = 1.0f / 60.0f;

	// Each test gets its own driver and world. Tests that need walls or ceilings spawn them before
	// StartOnFloor(), so the scene is complete when the walker settles.
	class CharacterMovementTest : public ::testing::Test
	{
	protected:
		// A floor whose top is z = 0 and a walker standing on it at the origin.
		ATestWalker* StartOnFloor(double Yaw = 0.0)
		{
			// The floor goes in first, then the walker drops onto it and has half a second to come
			// to rest.
			SpawnBlock(Driver.GetWorld(), FVector(-5000.0, -5000.0, -100.0), FVector(5000.0, 5000.0, 0.0));
			ATestWalker* Walker = StartTestWalker(Driver, FVector(0.0, 0.0, 120.0), Yaw);
			Driver.RunFor(0.5, Frame);
			return Walker;
		}

		// Holds Key for Seconds of game time.
		void Hold(const FKey& Key, double Seconds)
		{
			Driver.Press(Key);
			Driver.RunFor(Seconds, Frame);
			Driver.Release(Key);
			// One more frame with the key up, so the release has been processed before the caller
			// measures or presses again.
			Driver.Step(Frame);
		}

		FFrameDriver Driver;
	};

	double HeadingDegrees(const FVector& Delta)
	{
		// Zero is along +x and 90 along +y, in the range -180 to 180.
		return FMath::RadiansToDegrees(std::atan2(Delta.Y, Delta.X));
	}
}

TEST_F(CharacterMovementTest, SettlesOnTheFloorAndWalksWhereTheViewPoints)
{
	ATestWalker* Walker = StartOnFloor(30.0);
	ASSERT_NE(Walker, nullptr);
	EXPECT_NEAR(Walker->Feet().Z, 0.0, 1.0);
	EXPECT_TRUE(Walker->GetCharacterMovement()->IsMovingOnGround());

	const FVector Before = Walker->GetActorLocation();
	Hold(EKeys::W, 1.0);
	const FVector Moved = Walker->GetActorLocation() - Before;
	EXPECT_NEAR(HeadingDegrees(Moved), 30.0, 2.0);
	// One second at about 420 cm/s. The tolerance leaves room for speeding up and for the frame
	// after the release.
	EXPECT_NEAR(Moved.Size2D(), 420.0, 40.0);
	EXPECT_NEAR(Walker->Feet().Z, 0.0, 1.0);
}

TEST_F(CharacterMovementTest, KeysMoveRelativeToTheViewAndOpposingKeysCancel)
{
	struct FCase
	{
		TArray<FKey> Keys;
		// Relative to a view along +x. For pairs that cancel it is not checked.
		double ExpectedHeading;
		bool bMoves;
	};
	const FCase Cases[] = {
		{{EKeys::D}, 90.0, true},
		{{EKeys::A}, -90.0, true},
		{{EKeys::S}, 180.0, true},
		{{EKeys::W, EKeys::D}, 45.0, true},
		{{EKeys::W, EKeys::S}, 0.0, false},
		{{EKeys::A, EKeys::D}, 0.0, false},
	};
	ATestWalker* Walker = StartOnFloor(0.0);
	for (const FCase& Case : Cases)
	{
		const FVector Before = Walker->GetActorLocation();
		// All keys go down before a frame runs, so a pair acts together from the first step.
		for (const FKey& Key : Case.Keys)
		{
			Driver.Press(Key);
		}
		// Half a second gives about 210 cm. If two keys simply added up, the diagonal would come
		// to about 297 cm and miss the tolerance.
		Driver.RunFor(0.5, Frame);
		for (const FKey& Key : Case.Keys)
		{
			Driver.Release(Key);
		}
		Driver.Step(Frame);
		const FVector Moved = Walker->GetActorLocation() - Before;
		if (Case.bMoves)
		{
			// Diagonals are not faster than straight walking.
			EXPECT_NEAR(Moved.Size2D(), 210.0, 25.0) << Case.ExpectedHeading;
			// Walking backwards may be measured as -179.5 instead of 180. The difference of -359.5
			// wraps to 0.5, so both count as the same heading.
			EXPECT_NEAR(FRotator::NormalizeAxis(HeadingDegrees(Moved) - Case.ExpectedHeading), 0.0, 2.0);
		}
		else
		{
			EXPECT_LT(Moved.Size(), 0.01);
		}
	}
}

TEST_F(CharacterMovementTest, AWallStopsTheCapsuleAndItSlidesAlongIt)
{
	// A wall across the x axis from x = 300.
	SpawnBlock(Driver.GetWorld(), FVector(300.0, -2000.0, 0.0), FVector(340.0, 2000.0, 300.0));
	ATestWalker* Walker = StartOnFloor(0.0);

	Hold(EKeys::W, 2.0);
	const double Radius = Walker->GetCapsuleComponent()->GetScaledCapsuleRadius();
	// The capsule's centre stays at least one radius from the wall's face at x = 300, and the next
	// check allows a gap of less than 3 cm.
	EXPECT_LE(Walker->GetActorLocation().X, 300.0 - Radius);
	EXPECT_GT(Walker->GetActorLocation().X, 300.0 - Radius - 3.0);
	EXPECT_NEAR(Walker->GetActorLocation().Y, 0.0, 0.01);

	// Walking into it at 45 degrees keeps the part along the wall.
	Driver.SetControlRotation(FRotator(0.0, 45.0, 0.0));
	const FVector Before = Walker->GetActorLocation();
	Hold(EKeys::W, 1.0);
	EXPECT_LE(Walker->GetActorLocation().X, 300.0 - Radius);
	// At 45 degrees the part of 420 cm along the wall is about 297 cm, so 250 allows some loss but
	// not sticking to the wall.
	EXPECT_GT(Walker->GetActorLocation().Y - Before.Y, 250.0);
}

TEST_F(CharacterMovementTest, StepsUpToTheStepHeightAndNoHigher)
{
	struct FCase
	{
		double LedgeHeight;
		bool bClimbs;
	};
	// The walker's step height is 38 cm.
	for (const FCase Case : {FCase{20.0, true}, FCase{37.0, true}, FCase{40.0, false}, FCase{80.0, false}})
	{
		// A world of its own for each ledge, so that no ledge from an earlier case remains. The
		// fixture's driver is not used here.
		FFrameDriver Local;
		SpawnBlock(Local.GetWorld(), FVector(-5000.0, -5000.0, -100.0), FVector(5000.0, 5000.0, 0.0));
		SpawnBlock(Local.GetWorld(), FVector(200.0, -500.0, 0.0), FVector(1500.0, 500.0, Case.LedgeHeight));
		ATestWalker* Walker = StartTestWalker(Local, FVector(0.0, 0.0, 120.0), 0.0);
		Local.RunFor(0.5, Frame);
		Local.Press(EKeys::W);
		Local.RunFor(1.5, Frame);
		if (Case.bClimbs)
		{
			// The ledge starts at x = 200 and 1.5 s of walking covers about 630 cm, so 450 is well
			// onto it.
			EXPECT_GT(Walker->GetActorLocation().X, 450.0) << Case.LedgeHeight;
			EXPECT_NEAR(Walker->Feet().Z, Case.LedgeHeight, 1.0) << Case.LedgeHeight;
		}
		else
		{
			// The centre must stay short of the ledge's face and the feet on the floor, which also
			// rules out a walker left hanging halfway up.
			EXPECT_LT(Walker->GetActorLocation().X, 200.0) << Case.LedgeHeight;
			EXPECT_NEAR(Walker->Feet().Z, 0.0, 1.0) << Case.LedgeHeight;
		}
	}
}

TEST_F(CharacterMovementTest, JumpsOncePerPressAndLands)
{
	ATestWalker* Walker = StartOnFloor(0.0);
	const double Ground = Walker->GetActorLocation().Z;

	// Held for three seconds: one jump, up by about v^2 / 2g = 99 cm, then down.
	Driver.Press(EKeys::SpaceBar);
	double Highest = Ground;
	int32 Takeoffs = 0;
	bool bWasOnGround = true;
	// 180 frames are three seconds, long enough for a second jump to show if the held key
	// triggered one.
	for (int32 Step = 0; Step < 180; ++Step)
	{
		Driver.Step(Frame);
		Highest = FMath::Max(Highest, Walker->GetActorLocation().Z);
		const bool bOnGround = Walker->GetCharacterMovement()->IsMovingOnGround();
		// Counts changes from ground to air, so a whole flight adds one however many frames it
		// lasts.
		Takeoffs += (bWasOnGround && !bOnGround) ? 1 : 0;
		bWasOnGround = bOnGround;
	}
	Driver.Release(EKeys::SpaceBar);
	Driver.Step(Frame);
	EXPECT_EQ(Takeoffs, 1);
	EXPECT_NEAR(Highest - Ground, 99.0, 10.0);
	EXPECT_NEAR(Walker->GetActorLocation().Z, Ground, 0.5);

	// A new press jumps again.
	Driver.Click(EKeys::SpaceBar);
	// Checked while still in the air: with g at 980 cm/s^2, a 99 cm jump starts at about 440 cm/s
	// and is some 79 cm up after a quarter of a second.
	Driver.RunFor(0.25, Frame);
	EXPECT_GT(Walker->GetActorLocation().Z, Ground + 50.0);
}

TEST_F(CharacterMovementTest, ALowCeilingCutsTheJumpShort)
{
	// The ceiling leaves 24 cm over a capsule 176 cm tall, much less than the 99 cm of a free
	// jump.
	SpawnBlock(Driver.GetWorld(), FVector(-500.0, -500.0, 200.0), FVector(500.0, 500.0, 250.0));
	ATestWalker* Walker = StartOnFloor(0.0);
	Driver.Click(EKeys::SpaceBar);
	double Highest = 0.0;
	for (int32 Step = 0; Step < 90; ++Step)
	{
		Driver.Step(Frame);
		// The actor's location is the capsule's centre, so half the height is added to follow its
		// top.
		Highest = FMath::Max(Highest, Walker->GetActorLocation().Z + Walker->GetCapsuleComponent()->GetScaledCapsuleHalfHeight());
	}
	EXPECT_LE(Highest, 200.0);
	// The top must come close to the ceiling, so a jump that was refused altogether fails here.
	EXPECT_GT(Highest, 190.0);
	EXPECT_NEAR(Walker->Feet().Z, 0.0, 1.0);
}

TEST_F(CharacterMovementTest, WalkingOffAnEdgeFalls)
{
	SpawnBlock(Driver.GetWorld(), FVector(-200.0, -200.0, -100.0), FVector(200.0, 200.0, 0.0));
	ATestWalker* Walker = StartTestWalker(Driver, FVector(0.0, 0.0, 120.0), 0.0);
	Driver.RunFor(0.5, Frame);
	Driver.Press(EKeys::W);
	Driver.RunFor(1.5, Frame);
	EXPECT_TRUE(Walker->GetCharacterMovement()->IsFalling());
	// The edge is 200 cm away, passed after about half a second, which leaves about one second to
	// fall.
	EXPECT_LT(Walker->Feet().Z, -200.0);
}

TEST(CharacterGroundTest, FollowsEveryKindOfGroundThatBlocksIt)
{
	// Ground rising 20 cm per metre eastward, as a landscape, a procedural mesh
	// with collision, and a staircase of boxes of 15 cm steps.
	const auto Slope = [](double X) { return 0.2 * X; };
	struct FGround
	{
		const char* Name;
		std::function<void(UWorld*)> Build;
		// The height the feet should have at a world x, used both to place the walker and to check
		// it.
		std::function<double(double)> HeightAt;
	};
	const FGround Grounds[] = {
		{"landscape",
			[&](UWorld* World) {
				FLandscapeGridDesc Desc;
				Desc.Location = FVector(-1000.0, -1000.0, 0.0);
				Desc.Scale = FVector(100.0, 100.0, 100.0);
				Desc.ComponentSizeQuads = 10;
				Desc.ComponentsX = 4;
				Desc.ComponentsY = 2;
				// Vertices are 100 cm apart from x = -1000, so I = 10 is x = 0 with height 0. The
				// grid spans 40 by 20 quads, up to x = 3000.
				Desc.HeightAt = [&](int32 I, int32 J) { (void)J; return Slope(-1000.0 + I * 100.0); };
				SpawnLandscapeGrid(World, Desc);
			},
			Slope},
		{"procedural mesh",
			[&](UWorld* World) {
				AActor* Ramp = World->SpawnActor<AActor>();
				UProceduralMeshComponent* Mesh = NewObject<UProceduralMeshComponent>(Ramp, TEXT("Ramp"));
				Ramp->SetRootComponent(Mesh);
				Mesh->RegisterComponent();
				const TArray<FVector> Vertices = {FVector(-1000.0, -1000.0, Slope(-1000.0)),
					FVector(3000.0, -1000.0, Slope(3000.0)), FVector(3000.0, 1000.0, Slope(3000.0)),
					FVector(-1000.0, 1000.0, Slope(-1000.0))};
				// Two triangles make up the ramp, and the last argument asks for collision,
				// without which the walker would fall through.
				Mesh->CreateMeshSection_LinearColor(0, Vertices, {0, 2, 1, 0, 3, 2}, {}, {}, {}, {}, true);
			},
			Slope},
		{"boxes",
			[](UWorld* World) {
				// Each stair is 75 cm deep and 15 cm higher than the last, the same 20 cm per
				// metre. At x = 0 the walker is on stair 13, whose top is -200 + 15 * 14 = 10.
				for (int32 Stair = 0; Stair < 40; ++Stair)
				{
					SpawnBlock(World, FVector(-1000.0 + Stair * 75.0, -1000.0, -200.0),
						FVector(-925.0 + Stair * 75.0, 1000.0, -200.0 + 15.0 * (Stair + 1)));
				}
			},
			[](double X) { return -200.0 + 15.0 * (std::floor((X + 1000.0) / 75.0) + 1.0); }},
	};
	for (const FGround& Ground : Grounds)
	{
		FFrameDriver Driver;
		Ground.Build(Driver.GetWorld());
		ATestWalker* Walker = StartTestWalker(Driver, FVector(0.0, 0.0, Ground.HeightAt(0.0) + 100.0), 0.0);
		Driver.RunFor(0.5, Frame);
		EXPECT_NEAR(Walker->Feet().Z, Ground.HeightAt(Walker->GetActorLocation().X), 1.0) << Ground.Name;

		Driver.Press(EKeys::W);
		Driver.RunFor(1.5, Frame);
		const FVector Location = Walker->GetActorLocation();
		// 1.5 s at about 420 cm/s is 630 cm along x, the same for all three grounds: climbing must
		// not cost noticeable horizontal distance.
		EXPECT_NEAR(Location.X, 630.0, 60.0) << Ground.Name;
		EXPECT_NEAR(Walker->Feet().Z, Ground.HeightAt(Location.X), 1.0) << Ground.Name;
		EXPECT_TRUE(Walker->GetCharacterMovement()->IsMovingOnGround()) << Ground.Name;
	}
}

TEST(CharacterGroundTest, GroundRaisedIntoTheCapsuleLiftsItOntoTheNewGround)
{
	// The walker's capsule is 176 cm tall and steps 38 cm; each ground comes up
	// under its feet between two frames, by more than a step, the last two over
	// the whole capsule.
	const auto FlatSquare = [](double Z) {
		return TArray<FVector>{FVector(-2000.0, -2000.0, Z), FVector(2000.0, -2000.0, Z), FVector(2000.0, 2000.0, Z),
			FVector(-2000.0, 2000.0, Z)};
	};
	struct FGround
	{
		const char* Name;
		std::function<void(UWorld*, UProceduralMeshComponent*, double)> Raise;
	};
	const FGround Grounds[] = {
		{"block set down",
			[](UWorld* World, UProceduralMeshComponent*, double Rise) {
				// The mesh floor stays at zero and the block fills the space from there up to
				// Rise, around the walker's feet.
				SpawnBlock(World, FVector(-2000.0, -2000.0, 0.0), FVector(2000.0, 2000.0, Rise));
			}},
		{"mesh rebuilt higher",
			[&](UWorld*, UProceduralMeshComponent* Floor, double Rise) {
				// Section 0 is replaced, so the old surface is gone and the new one has nothing
				// solid beneath it.
				Floor->CreateMeshSection_LinearColor(0, FlatSquare(Rise), {0, 2, 1, 0, 3, 2}, {}, {}, {}, {}, true);
			}},
	};
	for (const FGround& Ground : Grounds)
	{
		// 40 is just over a step and 170 just under the capsule's height, while 300 and 500 leave
		// the whole walker below the new surface.
		for (const double Rise : {40.0, 100.0, 170.0, 300.0, 500.0})
		{
			// The long frame checks that the lift does not depend on the frame rate.
			for (const float FrameTime : {Frame, 0.1f})
			{
				const std::string Case = std::string(Ground.Name) + ", " + std::to_string(Rise) + " cm, "
					+ std::to_string(FrameTime) + " s";
				FFrameDriver Driver;
				AActor* Owner = Driver.GetWorld()->SpawnActor<AActor>();
				UProceduralMeshComponent* Floor = NewObject<UProceduralMeshComponent>(Owner, TEXT("Floor"));
				Owner->SetRootComponent(Floor);
				Floor->RegisterComponent();
				Floor->CreateMeshSection_LinearColor(0, FlatSquare(0.0), {0, 2, 1, 0, 3, 2}, {}, {}, {}, {}, true);
				ATestWalker* Walker = StartTestWalker(Driver, FVector(0.0, 0.0, 100.0), 0.0);
				Driver.RunFor(0.5, FrameTime);
				// The walker has to stand on the old ground first, or the lift below would prove
				// nothing.
				ASSERT_NEAR(Walker->Feet().Z, 0.0, 1.0) << Case;

				Ground.Raise(Driver.GetWorld(), Floor, Rise);
				// A single step: the walker must be on the new ground within the first frame after
				// it rises.
				Driver.Step(FrameTime);
				EXPECT_NEAR(Walker->Feet().Z, Rise, 1.0) << Case;
				EXPECT_TRUE(Walker->GetCharacterMovement()->IsMovingOnGround()) << Case;

				// It walks on the new ground as on any other.
				Driver.Press(EKeys::W);
				Driver.RunFor(1.0, FrameTime);
				EXPECT_NEAR(Walker->GetActorLocation().X, 420.0, 45.0) << Case;
				EXPECT_NEAR(Walker->Feet().Z, Rise, 1.0) << Case;
				EXPECT_TRUE(Walker->GetCharacterMovement()->IsMovingOnGround()) << Case;
			}
		}
	}
}

TEST(CharacterGroundTest, ASlabSetDownThroughTheCapsuleAboveItsFeetIsNoFloor)
{
	// Higher than a step and clear of the feet: nothing came up from under them.
	FFrameDriver Driver;
	SpawnBlock(Driver.GetWorld(), FVector(-2000.0, -2000.0, -100.0), FVector(2000.0, 2000.0, 0.0));
	ATestWalker* Walker = StartTestWalker(Driver, FVector(0.0, 0.0, 100.0), 0.0);
	Driver.RunFor(0.5, Frame);
	// The slab fills z = 100 to 130 inside a capsule that reaches from 0 to 176. Taken for a
	// floor, it would put the feet at 130.
	SpawnBlock(Driver.GetWorld(), FVector(-200.0, -200.0, 100.0), FVector(200.0, 200.0, 130.0));
	Driver.RunFor(0.5, Frame);
	EXPECT_NEAR(Walker->Feet().Z, 0.0, 1.0);
	EXPECT_TRUE(Walker->GetCharacterMovement()->IsMovingOnGround());
}
