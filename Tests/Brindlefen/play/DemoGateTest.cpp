#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "PieceTestFixture.h"

namespace
{
	/** A pawn standing where it is put. */
	class AGateTestPawn : public APawn
	{
		UCLASS_BODY(AGateTestPawn, APawn)

	public:
		AGateTestPawn() { RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("Root")); }
	};

	/** A pawn without a root component. */
	class ARootlessTestPawn : public APawn
	{
		UCLASS_BODY(ARootlessTestPawn, APawn)
	};

	/** The demo dam on flat ground, and a player who can walk up to it. */
	class DemoGateTest : public PieceTest
	{
	protected:
		void SetUp() override
		{
			PieceTest::SetUp();
			Player = World->SpawnActor<APlayerController>();
			World->AddPlayerController(Player);
		}

		template <typename PawnType = AGateTestPawn>
		void StandAt(const FVector& Where)
		{
			if (APawn* Old = Player->GetPawn())
			{
				Old->Destroy();
			}
			Player->Possess(World->SpawnActor<PawnType>(Where, FRotator(0.0, 0.0, 0.0)));
		}

		/** Presses E once; true when the gate changed. */
		bool PressE()
		{
			const bool bWasOpen = Access::bDemoGateOpen(*Reach);
			Reach->UseNearby();
			return Access::bDemoGateOpen(*Reach) != bWasOpen;
		}

		APlayerController* Player = nullptr;
	};

	const FVector Gate(-112.5, -18675.0, 0.0);
}

TEST_F(DemoGateTest, EWithin650CmOfTheGateTogglesIt)
{
	ASSERT_TRUE(Access::BuildDemoDam(*Reach));
	const double ClosedZ = Access::GateClosedZ(*Reach);
	const struct
	{
		FVector Offset;
		bool bToggles;
	} Cases[] = {
		{{649.0, 0.0, 0.0}, true},
		{{0.0, -649.0, 50000.0}, true},
		{{459.5, 459.5, -3000.0}, true},
		{{650.0, 0.0, 0.0}, false},
		{{0.0, 650.0, 0.0}, false},
		{{460.0, 460.0, 0.0}, false},
	};
	for (const auto& Case : Cases)
	{
		StandAt(Gate + Case.Offset);
		EXPECT_EQ(PressE(), Case.bToggles) << Case.Offset;
	}
	// Three toggles so far: open, closed, open.
	EXPECT_TRUE(Access::bDemoGateOpen(*Reach));
	ExpectModelFace({502, 255, 0}, 7.55, -100.0, 1.0);
	EXPECT_EQ(Access::DemoGate(*Reach)->GetComponentLocation().Z, ClosedZ + Access::GateLift(*Reach));
	StandAt(Gate);
	EXPECT_TRUE(PressE());
	ExpectModelFace({502, 255, 0}, 7.55, -100.0, 0.0);
	EXPECT_EQ(Access::DemoGate(*Reach)->GetComponentLocation().Z, ClosedZ);
}

TEST_F(DemoGateTest, WithoutAPawnOrADamNothingHappens)
{
	StandAt(Gate);
	EXPECT_FALSE(PressE()) << "no dam";
	EXPECT_TRUE(Access::WorldModel(*Reach)->Faces.empty());

	ASSERT_TRUE(Access::BuildDemoDam(*Reach));
	Player->GetPawn()->Destroy();
	EXPECT_FALSE(PressE()) << "no pawn";
	// A pawn without a root stands at the origin, far from the gate.
	StandAt<ARootlessTestPawn>(Gate);
	EXPECT_FALSE(PressE()) << "no root";
}
