// The local player logs in as the engine does it: controller, HUD, then a
// RestartPlayer before play begins, which a game mode may answer by placing
// nobody; StartPlay then begins play, and the game mode places the player.
#include "GameFrameworkTestActors.h"

#include "GameFramework/HUD.h"

namespace
{
	// The tests take a player through login and the start of play, then check which pawn it has,
	// where that pawn is and whether it has begun play. The order is SpawnGameMode,
	// LoginLocalPlayer, StartPlay; some tests do these one by one, others start the game in a
	// single call. One mode records the state at each RestartPlayer call and places the player
	// only once its StartPlay has set a flag, so its record tells the restart at login from the
	// later one.
	struct FRestartSeen
	{
		bool bWorldPlaying = false;
		bool bHadHUD = false;
		bool bHadPawn = false;
	};

	// Like the game's own mode: nobody is placed until StartPlay has made the world.
	class AWorldFirstMode : public AGameModeBase
	{
		UCLASS_BODY(AWorldFirstMode, AGameModeBase)

	public:
		AWorldFirstMode() { DefaultPawnClass = ATestWalker::StaticClass(); }

		void StartPlay() override
		{
			// Set before the loop below, whose RestartPlayer calls would otherwise be recorded but
			// place nobody.
			bWorldReady = true;
			// The base call begins play, so it comes before the loop: the restart made there then
			// sees a playing world, and the new pawn has begun play by the time StartPlay returns.
			AGameModeBase::StartPlay();
			for (FConstPlayerControllerIterator It = GetWorld()->GetPlayerControllerIterator(); It; ++It)
			{
				// A player who already has a pawn is passed over, so the loop restarts only those
				// whom login left without one.
				if (APlayerController* Player = It->Get(); Player && !Player->GetPawn())
				{
					RestartPlayer(Player);
				}
			}
		}

		void RestartPlayer(AController* NewPlayer) override
		{
			APlayerController* Player = Cast<APlayerController>(NewPlayer);
			// Recorded before any placing, so the entry holds the state on arrival, and a call
			// that places nobody is recorded too.
			Seen.Add({GetWorld()->HasBegunPlay(), Player && Player->GetHUD(), NewPlayer->GetPawn() != nullptr});
			if (bWorldReady)
			{
				// The arguments are pitch 20, yaw 15 and roll 30. The roll is there to be dropped:
				// the test expects a control rotation of 20, 15, 0.
				RestartPlayerAtTransform(NewPlayer, FTransform(FRotator(20.0, 15.0, 30.0), FVector(100.0, 200.0, 300.0)));
			}
		}

		bool bWorldReady = false;
		TArray<FRestartSeen> Seen;
	};
}

TEST(LoginFlowTest, TheRestartAtLoginComesBeforePlayAndMayPlaceNobody)
{
	FFrameDriver Driver;
	AGameModeBase* Spawned = Driver.SpawnGameMode(AWorldFirstMode::StaticClass());
	ASSERT_NE(Spawned, nullptr);
	AWorldFirstMode* Mode = Cast<AWorldFirstMode>(Spawned);
	APlayerController* Player = Driver.LoginLocalPlayer();
	ASSERT_NE(Player, nullptr);
	EXPECT_TRUE(Player->IsLocalController());
	EXPECT_EQ(Driver.GetWorld()->GetFirstPlayerController(), Player);
	ASSERT_NE(Player->GetHUD(), nullptr);
	EXPECT_EQ(Player->GetHUD()->GetOwningPlayerController(), Player);
	// Exactly one restart has happened by now, the one at login. The count is fatal because the
	// next lines read entry 0.
	ASSERT_EQ(Mode->Seen.Num(), 1);
	EXPECT_FALSE(Mode->Seen[0].bWorldPlaying);
	EXPECT_TRUE(Mode->Seen[0].bHadHUD);
	EXPECT_EQ(Player->GetPawn(), nullptr);

	Driver.StartPlay();
	// The second entry comes from the loop in the mode's StartPlay.
	ASSERT_EQ(Mode->Seen.Num(), 2);
	EXPECT_TRUE(Mode->Seen[1].bWorldPlaying);
	APawn* Pawn = Player->GetPawn();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_TRUE(Pawn->HasActorBegunPlay());
	EXPECT_EQ(Pawn->GetController(), Player);
	EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(100.0, 200.0, 300.0), 1e-9));
	// The player looks the way the transform turns, without roll.
	EXPECT_TRUE(Player->GetControlRotation().Equals(FRotator(20.0, 15.0, 0.0), 1e-9));
	EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 15.0, 1e-9);
	EXPECT_EQ(Player->GetHUD()->GetOwningPawn(), Pawn);
}

TEST(LoginFlowTest, TheBaseGameModePlacesThePlayerAtLoginAtTheOrigin)
{
	FFrameDriver Driver;
	ATestWalkerMode::StartTransform = FTransform::Identity;
	ASSERT_NE(Driver.SpawnGameMode(AGameModeBase::StaticClass()), nullptr);
	// Set between spawning the mode and logging in, because the restart at login already spawns a
	// pawn of this class.
	Driver.GetGameMode()->DefaultPawnClass = ATestWalker::StaticClass();
	APlayerController* Player = Driver.LoginLocalPlayer();
	APawn* Pawn = Player->GetPawn();
	ASSERT_NE(Pawn, nullptr);
	// The pawn exists before play does; it begins play together with the world in StartPlay below.
	EXPECT_FALSE(Pawn->HasActorBegunPlay());
	EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(0.0, 0.0, 0.0), 1e-9));
	Driver.StartPlay();
	EXPECT_TRUE(Pawn->HasActorBegunPlay());
}

TEST(LoginFlowTest, ARestartOfAControllerWithAPawnKeepsThePawnWhereItIs)
{
	FFrameDriver Driver;
	ATestWalker* Walker = StartTestWalker(Driver, FVector(0.0, 0.0, 0.0));
	ASSERT_NE(Walker, nullptr);
	// This place differs from both the start and the restart transform, so a pawn that was moved
	// or spawned anew would show.
	Walker->SetActorLocation(FVector(500.0, 600.0, 700.0));

	APlayerController* Player = Driver.GetPlayerController();
	Driver.GetGameMode()->RestartPlayerAtTransform(Player, FTransform(FRotator(0.0, 90.0, 0.0), FVector(1.0, 2.0, 3.0)));
	EXPECT_EQ(Player->GetPawn(), Walker);
	EXPECT_TRUE(Walker->GetActorLocation().Equals(FVector(500.0, 600.0, 700.0), 1e-9));
	// The restart still turns the player's view to the transform's yaw, although the pawn stays
	// where it is.
	EXPECT_NEAR(Player->GetControlRotation().Yaw, 90.0, 1e-9);
	EXPECT_EQ(Driver.GetWorld()->GetActorCount(), 4) << "game mode, controller, HUD and the one walker";
}

TEST(LoginFlowTest, APawnThatCannotBeSpawnedLeavesThePlayerWithout)
{
	FFrameDriver Driver;
	// This has to come before the start, because the pawn is spawned inside StartTestWalker.
	Driver.GetWorld()->FailNextSpawn(ATestWalker::StaticClass());
	StartTestWalker(Driver, FVector(0.0, 0.0, 0.0));
	EXPECT_EQ(Driver.GetPlayerController()->GetPawn(), nullptr);
	// Running on shows that the spawn is not tried again and that frames pass without a pawn.
	Driver.RunFor(0.1);
	EXPECT_EQ(Driver.GetPlayerController()->GetPawn(), nullptr);
}

TEST(LoginFlowTest, TheCharactersCapsuleDoesNotBlockVisibilityTraces)
{
	FFrameDriver Driver;
	SpawnBlock(Driver.GetWorld(), FVector(-500.0, -500.0, -100.0), FVector(500.0, 500.0, 0.0));
	ATestWalker* Walker = StartTestWalker(Driver, FVector(0.0, 0.0, 88.0));
	Driver.Step(1.0f / 60.0f);
	FHitResult Hit;
	// The trace runs straight down the walker's axis, from above it to below the top of the block
	// at Z 0. A capsule that blocked it would be hit first, at a height above 0.
	ASSERT_TRUE(Driver.GetWorld()->LineTraceSingleByChannel(
		Hit, FVector(0.0, 0.0, 500.0), FVector(0.0, 0.0, -50.0), ECC_Visibility));
	EXPECT_NE(Hit.GetActor(), Walker);
	EXPECT_NEAR(Hit.ImpactPoint.Z, 0.0, 1e-6);
	EXPECT_EQ(Walker->GetCapsuleComponent()->GetCollisionResponseToChannel(ECC_Visibility), ECR_Ignore);
	// Only the visibility channel is let through here; the capsule still blocks pawns.
	EXPECT_EQ(Walker->GetCapsuleComponent()->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block);
}
