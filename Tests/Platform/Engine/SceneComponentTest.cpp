// Transforms through scaled and turned parents, attachment rules, mobility and
// visibility of scene components.
#include "Components/StaticMeshComponent.h"
#include "EngineTestActors.h"

namespace
{
	// Compares axis by axis, so a failure names the coordinate that is off. The default tolerance
	// leaves room for rounding only.
	void ExpectNear(const FVector& Actual, const FVector& Expected, double Tolerance = 1e-9)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}
}

TEST_F(WorldTest, WorldTransformComposesThroughScaledTurnedParents)
{
	ARecordingActor* Actor = Spawn(TEXT("Parent"), FVector(100.0, 0.0, 0.0));
	USceneComponent* Root = Actor->GetRootComponent();
	Root->SetWorldRotation(FRotator(0.0, 90.0, 0.0));
	Root->SetWorldScale3D(FVector(2.0, 2.0, 2.0));

	USceneComponent* Child = NewObject<USceneComponent>(Actor);
	Child->SetupAttachment(Root);
	Child->SetRelativeLocation(FVector(10.0, 0.0, 5.0));
	Child->SetRelativeScale3D(FVector(1.0, 2.0, 3.0));
	// Scale 2, then a quarter turn: local +X of 20 cm points along world +Y.
	ExpectNear(Child->GetComponentLocation(), FVector(100.0, 20.0, 10.0));
	// Scales multiply along each axis: 2 * 1, 2 * 2 and 2 * 3.
	ExpectNear(Child->GetComponentScale(), FVector(2.0, 4.0, 6.0));

	// A world move of the child goes through the parent, so it lands exactly.
	Child->SetWorldLocation(FVector(90.0, -6.0, 4.0));
	ExpectNear(Child->GetComponentLocation(), FVector(90.0, -6.0, 4.0));
	// The parent's transform undone step by step: the offset from (100, 0, 0) is (-10, -6, 4),
	// turned back a quarter it is (-6, 10, 4), and halved (-3, 5, 2).
	ExpectNear(Child->GetRelativeLocation(), FVector(-3.0, 5.0, 2.0));

	// Children follow a moved and rescaled parent.
	Root->SetWorldLocation(FVector(0.0, 0.0, 0.0));
	Root->SetWorldScale3D(FVector(1.0, 1.0, 1.0));
	// The root keeps its quarter turn, so the relative (-3, 5, 2) becomes (-5, -3, 2), now without
	// offset or doubling.
	ExpectNear(Child->GetComponentLocation(), FVector(-5.0, -3.0, 2.0));
	ExpectNear(Child->GetComponentScale(), FVector(1.0, 2.0, 3.0));
}

TEST_F(WorldTest, BoxUnderAScaledBlockCoversTheBlockAndFollowsIt)
{
	// A wall block as the world builds them: a cube scaled to its size, set in
	// place before registration, with a box of extent 50 attached.
	ARecordingActor* Owner = Spawn(TEXT("Reach"));
	UStaticMeshComponent* Block = NewObject<UStaticMeshComponent>(Owner);
	Owner->AddInstanceComponent(Block);
	Block->SetupAttachment(Owner->GetRootComponent());
	// Movable, because the block is moved again after play has begun, which a registered static
	// component would refuse.
	Block->SetMobility(EComponentMobility::Movable);
	// With the block's own collision off, the traces below can hit only the attached box. The
	// owner's box is at the origin, far out of their way.
	Block->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Block->SetWorldScale3D(FVector(0.75, 0.36, 0.70));
	Block->SetWorldLocation(FVector(-150.0, -18675.0, 720.0));
	Block->RegisterComponent();
	UBoxComponent* Box = NewObject<UBoxComponent>(Owner);
	Owner->AddInstanceComponent(Box);
	// The box is given no location or scale of its own, so both come from the block.
	Box->SetupAttachment(Block);
	Box->SetMobility(EComponentMobility::Movable);
	Box->SetBoxExtent(FVector(50.0, 50.0, 50.0));
	Box->SetCollisionProfileName(TEXT("BlockAllDynamic"));
	Box->RegisterComponent();
	World->NotifyBeginPlay();

	// The extent of 50 times the block's scale: 50 * 0.75 = 37.5, 50 * 0.36 = 18 and 50 * 0.70 =
	// 35.
	ExpectNear(Box->GetScaledBoxExtent(), FVector(37.5, 18.0, 35.0));
	ExpectNear(Box->GetComponentLocation(), FVector(-150.0, -18675.0, 720.0));
	// The centre at 720 plus the half height of 35.
	EXPECT_DOUBLE_EQ(TraceDown(-150.0, -18675.0, 2000.0, 0.0).ImpactPoint.Z, 755.0);
	// An offset of 18.5 is just past the half thickness of 18.
	EXPECT_FALSE(TraceDown(-150.0, -18675.0 + 18.5, 2000.0, 0.0).bBlockingHit) << "beside the 36 cm thickness";

	Block->SetWorldLocation(FVector(-150.0, -18675.0, 810.0));
	// Only the block was moved, to 810; the box's collision must have followed for the top to be
	// at 810 + 35.
	EXPECT_DOUBLE_EQ(TraceDown(-150.0, -18675.0, 2000.0, 0.0).ImpactPoint.Z, 845.0);
}

TEST_F(WorldTest, AttachToActorSnapsLocationAndKeepsWorldScale)
{
	ARecordingActor* Pawn = Spawn(TEXT("Pawn"), FVector(10.0, 20.0, 30.0));
	ARecordingActor* Light = Spawn(TEXT("Light"), FVector(500.0, 0.0, 0.0));
	Light->SetActorScale3D(FVector(3.0, 3.0, 3.0));
	ASSERT_TRUE(Light->AttachToActor(Pawn, FAttachmentTransformRules::SnapToTargetNotIncludingScale));
	EXPECT_EQ(Light->GetAttachParentActor(), Pawn);
	ExpectNear(Light->GetActorLocation(), FVector(10.0, 20.0, 30.0));
	ExpectNear(Light->GetActorScale3D(), FVector(3.0, 3.0, 3.0));
	Light->SetActorRelativeLocation(FVector(0.0, 0.0, 270.0));
	// The relative offset counts from the pawn at z = 30, giving 300. The light's own scale of 3
	// does not stretch it.
	ExpectNear(Light->GetActorLocation(), FVector(10.0, 20.0, 300.0));

	// Destroying the parent leaves the attached actor where it is.
	Pawn->Destroy();
	// Taken off its parent, the light must have its relative offset turned back into a world
	// location, or it would drop to z = 270.
	EXPECT_EQ(Light->GetAttachParentActor(), nullptr);
	ExpectNear(Light->GetActorLocation(), FVector(10.0, 20.0, 300.0));
}

TEST_F(WorldTest, StaticComponentsDoNotMoveOnceRegisteredInPlay)
{
	// A move is refused only when static, registered and in play hold together; three of the rows
	// change one of these at a time.
	struct FCase
	{
		const char* Name;
		bool bRegistered;
		bool bPlaying;
		EComponentMobility::Type Mobility;
		bool bMoves;
	};
	const FCase Cases[] = {
		{"static, registered, in play", true, true, EComponentMobility::Static, false},
		{"static, registered, before play", true, false, EComponentMobility::Static, true},
		{"static, not registered, in play", false, true, EComponentMobility::Static, true},
		{"movable, registered, in play", true, true, EComponentMobility::Movable, true},
		{"stationary, registered, in play", true, true, EComponentMobility::Stationary, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case needs a world of its own, because play cannot be left again for the rows that
		// test the time before it. The fixture's world stays unused.
		UWorld* CaseWorld = UWorld::CreateWorld();
		AActor* Actor = CaseWorld->SpawnActor<AActor>();
		UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Actor);
		// Set before registration and play, so that the choice of mobility is not itself subject
		// to the rule under test.
		Mesh->SetMobility(Case.Mobility);
		Actor->SetRootComponent(Mesh);
		if (Case.bRegistered)
		{
			Mesh->RegisterComponent();
		}
		if (Case.bPlaying)
		{
			CaseWorld->NotifyBeginPlay();
		}
		const FVector Target(10.0, 20.0, 30.0);
		// A refused move is reported by the return value and leaves the location as it was, which
		// the next line checks.
		EXPECT_EQ(Actor->SetActorLocation(Target, false, nullptr, ETeleportType::TeleportPhysics), Case.bMoves);
		EXPECT_EQ(Mesh->GetComponentLocation() == Target, Case.bMoves);
		Mesh->SetWorldScale3D(FVector(2.0, 2.0, 2.0));
		EXPECT_EQ(Mesh->GetComponentScale() == FVector(2.0, 2.0, 2.0), Case.bMoves);
		// The location and the scale are each refused and counted once, hence 2.
		EXPECT_EQ(Mesh->GetRefusedMoveCount(), Case.bMoves ? 0 : 2);
		// TearDown knows only the fixture's world, so this one has to be destroyed here.
		CaseWorld->DestroyWorld();
	}
}

TEST_F(WorldTest, VisibilityWithAndWithoutChildrenLeavesCollisionAlone)
{
	ARecordingActor* Actor = Spawn(TEXT("Shown"));
	USceneComponent* Child = Actor->Part;
	Actor->Box->SetVisibility(false);
	EXPECT_FALSE(Actor->Box->IsVisible());
	EXPECT_TRUE(Child->IsVisible()) << "not propagated";
	EXPECT_TRUE(TraceDown(0.0, 0.0).bBlockingHit) << "a hidden component still collides";

	// Both are made visible first, so that the hiding which follows has to reach the child to
	// pass.
	Actor->Box->SetVisibility(true, true);
	Actor->Box->SetVisibility(false, true);
	EXPECT_FALSE(Child->IsVisible());
	Actor->Box->SetVisibility(true, true);
	EXPECT_TRUE(Child->IsVisible());

	Actor->Box->SetHiddenInGame(true);
	// IsVisible takes both switches into account, while GetVisibleFlag reports only the one that
	// SetVisibility changes. Hiding in game leaves that flag true, and here it does not pass to
	// the child.
	EXPECT_FALSE(Actor->Box->IsVisible());
	EXPECT_TRUE(Actor->Box->GetVisibleFlag());
	EXPECT_TRUE(Child->IsVisible());
	EXPECT_TRUE(TraceDown(0.0, 0.0).bBlockingHit);
}
