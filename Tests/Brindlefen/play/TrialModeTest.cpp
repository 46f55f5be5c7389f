// The game mode appends its switches once per process, so every test here is
// its own process with its own command line.
#include "DemoValleyLevel.h"
#include "Engine/World.h"
#include "EngineUtils.h"
#include "FrameDriver.h"
#include "GameProgram.h"
#include "GameFramework/PlayerController.h"
#include "Engine/StaticMeshActor.h"
#include "LandscapeComponent.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "LandscapeProxy.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "NativeRiverReach.h"
#include "PlayTestGame.h"
#include "QuillmoorHUD.h"
#include "QuillmoorPatch.h"
#include "QuillmoorTrialMode.h"
#include "QuillmoorWalker.h"
#include "UObject/LoadableAssets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

struct FTrialModeTestAccess
{
	static AQuillmoorPatch* Patch(AQuillmoorTrialMode& Mode) { return Mode.Patch; }
};

namespace
{
	const std::string DefaultSwitches =
		" -NativeRiverReach -WorldWater -BasinBuild -BasinFlowLook -WorldWaterStitchedShore -WorldWaterFineShore"
		" -BasinGradeBrush -BasinFreeBuild -BasinSpillSheets -BasinRicePaddies -BasinClimate";

	/** A command line of exactly 16384 - Room characters beginning with Start, padded with a filler switch. */
	std::string PrefilledLeaving(int32 Room, const std::string& Start = "Game")
	{
		std::string Line = Start + " -Filler=";
		Line.append(static_cast<std::size_t>(16384 - Room) - Line.size(), 'x');
		return Line;
	}

	int32 CountOf(const std::string& Text, const std::string& Part)
	{
		int32 Count = 0;
		for (std::size_t At = Text.find(Part); At != std::string::npos; At = Text.find(Part, At + 1))
		{
			++Count;
		}
		return Count;
	}

	class TrialModeTest : public testing::Test
	{
	protected:
		/** The built demo valley in a driver's world. */
		static void LoadValley(FFrameDriver& Into)
		{
			const FString ProjectDir(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR));
			FPaths::SetProjectDir(ProjectDir);
			ASSERT_NO_FATAL_FAILURE(LoadDemoValleyLevel(Into.GetWorld(), ProjectDir));
		}

		void LoadValley() { LoadValley(Driver); }

		/** Flat ground under the demo basin's probes, and nothing else. */
		void AddBasinGround() { ASSERT_NE(SpawnBasinGround(Driver.GetWorld()), nullptr); }

		void Start()
		{
			FString Error;
			ASSERT_TRUE(Driver.StartGame(AQuillmoorTrialMode::StaticClass(), &Error)) << *Error;
		}

		AQuillmoorTrialMode* Mode() const { return Cast<AQuillmoorTrialMode>(Driver.GetGameMode()); }
		AQuillmoorPatch* Patch() const { return FTrialModeTestAccess::Patch(*Mode()); }
		APawn* Pawn() const { return Driver.GetPlayerController()->GetPawn(); }

		/** The player stands at the world's view start facing Yaw, and the walker knows the world. */
		void ExpectPlacedAt(double Yaw)
		{
			ASSERT_NE(Patch(), nullptr);
			AQuillmoorWalker* Walker = Cast<AQuillmoorWalker>(Pawn());
			ASSERT_NE(Walker, nullptr);
			EXPECT_EQ(Walker->Patch, Patch());
			EXPECT_TRUE(Walker->GetActorLocation().Equals(Patch()->GetViewStart(), 1e-6));
			EXPECT_EQ(Walker->GetActorScale3D(), FVector(1.0, 1.0, 1.0));
			const FRotator Rotation = Driver.GetPlayerController()->GetControlRotation();
			EXPECT_NEAR(Rotation.Yaw, Yaw, 1e-9);
			EXPECT_EQ(Rotation.Pitch, 0.0);
			EXPECT_EQ(Rotation.Roll, 0.0);
		}

		FFrameDriver Driver;
	};
}

TEST(TrialMode, IsTheProgramsGameModeWithTheWalkerAndTheHUD)
{
	EXPECT_EQ(UClass::FindClassByName(TEXT("QuillmoorTrialMode")), AQuillmoorTrialMode::StaticClass());
	const AQuillmoorTrialMode* Defaults = AQuillmoorTrialMode::StaticClass()->GetDefaultObject<AQuillmoorTrialMode>();
	EXPECT_EQ(Defaults->DefaultPawnClass.Get(), AQuillmoorWalker::StaticClass());
	EXPECT_EQ(Defaults->HUDClass.Get(), AQuillmoorHUD::StaticClass());
}

TEST(TrialMode, TheProgramStartsTheRiverReachOnTheDemoValley)
{
	std::ostringstream Out;
	std::ostringstream Err;
	const TArray<FString> Arguments = {TEXT("--headless"), TEXT("--seconds"), TEXT("0.5")};
	EXPECT_EQ(RunBrindlefen(Arguments, TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR), {}, Out, Err), 0) << Err.str();
	EXPECT_EQ(Err.str(), "");
	// The title, and the river reach's own hint.
	EXPECT_NE(Out.str().find("BRINDLEFEN |"), std::string::npos) << Out.str();
	EXPECT_NE(Out.str().find("MAP EDIT |"), std::string::npos) << Out.str();
}

TEST_F(TrialModeTest, DefaultSwitchesStartTheRiverReachFacingTheDamSite)
{
	FCommandLine::Set(TEXT("Game"));
	LoadValley();
	Start();
	EXPECT_EQ(std::string(FCommandLine::Get()), "Game" + DefaultSwitches);
	ASSERT_NE(Patch(), nullptr);
	EXPECT_TRUE(Patch()->IsA<ANativeRiverReach>());
	ExpectPlacedAt(15.0);
	// The world actor began play with the world.
	EXPECT_TRUE(Patch()->HasActorBegunPlay());
}

TEST_F(TrialModeTest, SwitchesAreAppendedOncePerProcess)
{
	FCommandLine::Set(TEXT("Game"));
	Start(); // an empty world: the reach cannot set itself up
	EXPECT_EQ(Patch(), nullptr);
	EXPECT_EQ(Pawn(), nullptr);
	const std::string AfterFirst = FCommandLine::Get();
	EXPECT_EQ(CountOf(AfterFirst, "-NativeRiverReach"), 1);

	// A second world in the same process appends nothing and again gets the reach.
	FFrameDriver Second;
	LoadValley(Second);
	FString Error;
	ASSERT_TRUE(Second.StartGame(AQuillmoorTrialMode::StaticClass(), &Error)) << *Error;
	EXPECT_EQ(std::string(FCommandLine::Get()), AfterFirst);
	AQuillmoorTrialMode* SecondMode = Cast<AQuillmoorTrialMode>(Second.GetGameMode());
	ASSERT_NE(FTrialModeTestAccess::Patch(*SecondMode), nullptr);
	EXPECT_TRUE(FTrialModeTestAccess::Patch(*SecondMode)->IsA<ANativeRiverReach>());
}

TEST_F(TrialModeTest, WithoutRoomForTheReachSwitchTheDemoBasinStartsFacingSouth)
{
	// Room for " -NativeRi" only: no whole "-NativeRiverReach" token.
	const std::string Prefilled = PrefilledLeaving(10);
	FCommandLine::Set(Prefilled.c_str());
	AddBasinGround();
	Start();
	EXPECT_EQ(std::string(FCommandLine::Get()), Prefilled + " -NativeRi");
	ASSERT_NE(Patch(), nullptr);
	EXPECT_FALSE(Patch()->IsA<ANativeRiverReach>());
	ExpectPlacedAt(-90.0);
}

TEST_F(TrialModeTest, ReachWithoutTheBuildToolsStartsFacingDownTheRiver)
{
	// The append stops just after "-WorldWater".
	FCommandLine::Set(PrefilledLeaving(static_cast<int32>(std::string(" -NativeRiverReach -WorldWater").size())).c_str());
	LoadValley();
	Start();
	EXPECT_FALSE(FParse::Param(FCommandLine::Get(), TEXT("BasinBuild")));
	ASSERT_NE(Patch(), nullptr);
	EXPECT_TRUE(Patch()->IsA<ANativeRiverReach>());
	ExpectPlacedAt(180.0);
}

TEST_F(TrialModeTest, ReachWithTheDemoDamStartsFacingTheDamSite)
{
	FCommandLine::Set(
		PrefilledLeaving(static_cast<int32>(std::string(" -NativeRiverReach -WorldWater").size()), "Game -BasinDam").c_str());
	LoadValley();
	Start();
	EXPECT_FALSE(FParse::Param(FCommandLine::Get(), TEXT("BasinBuild")));
	ExpectPlacedAt(15.0);
}

TEST_F(TrialModeTest, AFailedSetUpPlacesNobodyNowOrLater)
{
	FCommandLine::Set(TEXT("Game"));
	Start();
	EXPECT_EQ(Patch(), nullptr);
	EXPECT_EQ(Pawn(), nullptr);
	// The failed reach is gone from the world.
	EXPECT_FALSE(TActorIterator<AQuillmoorPatch>(Driver.GetWorld()));
	Mode()->RestartPlayer(Driver.GetPlayerController());
	EXPECT_EQ(Pawn(), nullptr);
	Driver.RunFor(0.2);
	EXPECT_EQ(Pawn(), nullptr);
}

TEST_F(TrialModeTest, ASetUpThatFailsLateLeavesNoPawnAndTheLevelAsItWas)
{
	// The default game without the engine's cube: the reach fails at its build
	// tools, after it had hidden the stream and the paddies had their own tiles.
	FCommandLine::Set(TEXT("Game"));
	LoadValley();
	ASSERT_TRUE(FLoadableAssets::Remove(TEXT("/Engine/BasicShapes/Cube.Cube")));
	Start();
	EXPECT_EQ(Patch(), nullptr);
	EXPECT_EQ(Pawn(), nullptr);
	EXPECT_FALSE(TActorIterator<AQuillmoorPatch>(Driver.GetWorld()));
	for (TActorIterator<ALandscapeProxy> It(Driver.GetWorld()); It; ++It)
	{
		for (ULandscapeComponent* Component : It->LandscapeComponents)
		{
			EXPECT_TRUE(Component->IsVisible()) << *Component->GetName();
			EXPECT_EQ(Component->GetCollisionComponent()->GetCollisionEnabled(), ECollisionEnabled::QueryAndPhysics);
		}
	}
	for (TActorIterator<AStaticMeshActor> It(Driver.GetWorld()); It; ++It)
	{
		EXPECT_TRUE(It->GetStaticMeshComponent()->IsVisible()) << *It->GetName();
	}
	Driver.RunFor(0.2);
	EXPECT_EQ(Pawn(), nullptr);
}

TEST_F(TrialModeTest, AFailedSpawnPlacesNobody)
{
	FCommandLine::Set(TEXT("Game"));
	LoadValley();
	Driver.GetWorld()->FailNextSpawn(ANativeRiverReach::StaticClass());
	Start();
	EXPECT_EQ(Patch(), nullptr);
	EXPECT_EQ(Pawn(), nullptr);
	EXPECT_FALSE(TActorIterator<AQuillmoorPatch>(Driver.GetWorld()));
}

TEST_F(TrialModeTest, APlayerWhoHasAPawnIsNotRestarted)
{
	FCommandLine::Set(TEXT("Game"));
	LoadValley();
	FString Error;
	ASSERT_NE(Driver.SpawnGameMode(AQuillmoorTrialMode::StaticClass(), &Error), nullptr) << *Error;
	APlayerController* Controller = Driver.LoginLocalPlayer(&Error);
	ASSERT_NE(Controller, nullptr) << *Error;
	ASSERT_EQ(Controller->GetPawn(), nullptr); // the login came before the world
	const FVector Elsewhere(3000.0, 3000.0, 5000.0);
	AQuillmoorWalker* Own = Driver.GetWorld()->SpawnActor<AQuillmoorWalker>(Elsewhere, FRotator(0.0, 40.0, 0.0));
	Controller->Possess(Own);
	Controller->SetControlRotation(FRotator(0.0, 40.0, 0.0));
	Driver.StartPlay();
	ASSERT_NE(Patch(), nullptr);
	EXPECT_EQ(Controller->GetPawn(), Own);
	EXPECT_EQ(Own->Patch, nullptr);
	EXPECT_EQ(Controller->GetControlRotation().Yaw, 40.0);
}
