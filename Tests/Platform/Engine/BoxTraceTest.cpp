// Traces against boxes and static meshes: hits, misses, what the query and the
// profiles let through, and the counters.
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "EngineTestActors.h"
#include "UObject/LoadableAssets.h"

#include <cmath>

// The target is a box of half size 50 at the origin. The switches near the end are turned on one
// box in sequence, so the order of those steps matters.
TEST_F(WorldTest, BoxHitsMissesAndWhatLetsATraceThrough)
{
	ARecordingActor* Target = Spawn(TEXT("Target"));
	ARecordingActor* Other = Spawn(TEXT("Other"), FVector(1000.0, 0.0, 0.0));
	(void)Other;

	const FHitResult Down = TraceDown(0.0, 0.0, 1000.0, -1000.0);
	ASSERT_TRUE(Down.bBlockingHit);
	EXPECT_DOUBLE_EQ(Down.ImpactPoint.Z, 50.0);
	EXPECT_EQ(Down.ImpactNormal, FVector(0.0, 0.0, 1.0));
	// The trace runs 2000 down from z = 1000 and meets the top face at z = 50, so it has covered
	// 950. Time is that as a fraction of the whole length, 0.475; Distance is the length itself.
	EXPECT_FLOAT_EQ(Down.Time, 950.0f / 2000.0f);
	EXPECT_FLOAT_EQ(Down.Distance, 950.0f);
	EXPECT_EQ(Down.GetComponent(), Target->Box);
	EXPECT_FALSE(Down.bStartPenetrating);
	// x = 60 lies 10 beyond the side of the box at x = 50.
	EXPECT_FALSE(TraceDown(60.0, 0.0).bBlockingHit);

	// A trace that starts inside a box hits at its start.
	const FHitResult Inside = TraceDown(10.0, 10.0, 0.0, -1000.0);
	ASSERT_TRUE(Inside.bBlockingHit);
	EXPECT_TRUE(Inside.bStartPenetrating);
	EXPECT_EQ(Inside.Time, 0.0f);
	EXPECT_EQ(Inside.ImpactPoint, FVector(10.0, 10.0, 0.0));

	// The last argument is the actor to ignore, which takes its box out of the trace; the next
	// case ignores only the component.
	FCollisionQueryParams IgnoreActor(TEXT("Test"), false, Target);
	EXPECT_FALSE(TraceDown(0.0, 0.0, 1000.0, -1000.0, IgnoreActor).bBlockingHit);
	FCollisionQueryParams IgnoreComponent(TEXT("Test"));
	IgnoreComponent.AddIgnoredComponent(Target->Box);
	EXPECT_FALSE(TraceDown(0.0, 0.0, 1000.0, -1000.0, IgnoreComponent).bBlockingHit);

	Target->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	EXPECT_FALSE(TraceDown(0.0, 0.0).bBlockingHit);
	Target->Box->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly);
	EXPECT_FALSE(TraceDown(0.0, 0.0).bBlockingHit) << "physics-only collision answers no queries";
	// Collision is switched back on and checked, so that the miss after SetActorEnableCollision
	// can come only from the actor's own switch.
	Target->Box->SetCollisionEnabled(ECollisionEnabled::QueryOnly);
	EXPECT_TRUE(TraceDown(0.0, 0.0).bBlockingHit);

	Target->SetActorEnableCollision(false);
	EXPECT_FALSE(TraceDown(0.0, 0.0).bBlockingHit);
}

TEST_F(WorldTest, ProfilesDecideWhatBlocksVisibility)
{
	// The expected answers on two channels. The Pawn row is the one that tells them apart: it lets
	// Visibility through but blocks WorldStatic.
	struct FCase
	{
		const TCHAR* Profile;
		bool bBlocksVisibility;
		bool bBlocksWorldStatic;
	};
	const FCase Cases[] = {
		{TEXT("BlockAll"), true, true},
		{TEXT("BlockAllDynamic"), true, true},
		{TEXT("Pawn"), false, true},
		{TEXT("NoCollision"), false, false},
		{TEXT("OverlapAllDynamic"), false, false},
	};
	ARecordingActor* Target = Spawn(TEXT("Target"));
	// One box goes through all the profiles, so each has to replace every setting left by the one
	// before. OverlapAllDynamic, for instance, follows NoCollision.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Profile);
		Target->Box->SetCollisionProfileName(Case.Profile);
		EXPECT_EQ(Target->Box->GetCollisionProfileName(), FName(Case.Profile));
		FHitResult Hit;
		// The two trace calls differ in form as well as channel: the first only says whether
		// something blocks, the second also fills Hit. Both return values must agree with the
		// table.
		EXPECT_EQ(World->LineTraceTestByChannel(FVector(0, 0, 500), FVector(0, 0, -500), ECC_Visibility),
			Case.bBlocksVisibility);
		EXPECT_EQ(World->LineTraceSingleByChannel(Hit, FVector(0, 0, 500), FVector(0, 0, -500), ECC_WorldStatic),
			Case.bBlocksWorldStatic);
	}
	// A new box overlaps and does not block until given a profile.
	UBoxComponent* Fresh = NewObject<UBoxComponent>(Target);
	EXPECT_EQ(Fresh->GetCollisionProfileName(), FName(TEXT("OverlapAllDynamic")));
	EXPECT_EQ(Fresh->GetCollisionResponseToChannel(ECC_Visibility), ECR_Overlap);
}

TEST_F(WorldTest, TurnedScaledAndNearestBoxes)
{
	ARecordingActor* Turned = Spawn(TEXT("Turned"));
	Turned->SetActorRotation(FRotator(0.0, 45.0, 0.0));
	// The scale applies along the box's own axes, before the turn, so its half sizes become 100 by
	// 50 and the long side lies along the 45 degree direction.
	Turned->SetActorScale3D(FVector(2.0, 1.0, 1.0));
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(-1000, 0, 0), FVector(1000, 0, 0), ECC_Visibility));
	// The ray (t, 0) in box space is (t / sqrt2, -t / sqrt2): it leaves |y'| <= 50 at
	// t = -50 sqrt2 last, so it enters through the face y' = 50.
	EXPECT_NEAR(Hit.ImpactPoint.X, -50.0 * std::sqrt(2.0), 1e-9);
	// The face's normal is the box's +Y axis turned by 45 degrees: (-sin 45, cos 45), about
	// (-0.707, 0.707).
	EXPECT_NEAR(Hit.ImpactNormal.X, -std::sqrt(0.5), 1e-12);
	EXPECT_NEAR(Hit.ImpactNormal.Y, std::sqrt(0.5), 1e-12);

	// Of two boxes on the path the nearer is reported, whichever came first.
	Spawn(TEXT("Far"), FVector(0.0, 3000.0, -500.0));
	// Near comes second and its top is at z = 50, while Far's is at -450. A search that stopped at
	// the first box in spawn order would report Far.
	ARecordingActor* Near = Spawn(TEXT("Near"), FVector(0.0, 3000.0, 0.0));
	const FHitResult Stacked = TraceDown(0.0, 3000.0);
	EXPECT_EQ(Stacked.GetActor(), Near);
	EXPECT_DOUBLE_EQ(Stacked.ImpactPoint.Z, 50.0);
}

TEST_F(WorldTest, StaticMeshCollidesAsItsBoundsWhileCollisionIsOn)
{
	UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
	ASSERT_NE(Cube, nullptr);
	AActor* Actor = World->SpawnActor<AActor>();
	UStaticMeshComponent* Mesh = NewObject<UStaticMeshComponent>(Actor);
	// The plain actor was spawned without a component of its own, so the mesh becomes its root and
	// gives it a place in the world.
	Actor->SetRootComponent(Mesh);
	Mesh->SetStaticMesh(Cube);
	Mesh->SetWorldScale3D(FVector(1.0, 1.0, 3.0));
	Mesh->RegisterComponent();
	EXPECT_EQ(Mesh->Mobility, EComponentMobility::Static);
	// The cube reaches z = 50 and is scaled by 3, which puts the top at 150.
	EXPECT_DOUBLE_EQ(TraceDown(0.0, 0.0).ImpactPoint.Z, 150.0);
	Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	EXPECT_FALSE(TraceDown(0.0, 0.0).bBlockingHit);
}

TEST_F(WorldTest, TracesAreCountedPerTag)
{
	Spawn(TEXT("Target"));
	const FName Sample(TEXT("ReachSample"));
	const FName Edit(TEXT("MapEditSample"));
	for (int32 Index = 0; Index < 3; ++Index)
	{
		TraceDown(0.0, 0.0, 1000.0, -1000.0, FCollisionQueryParams(Sample));
	}
	// This trace passes far to the side of the box and hits nothing, yet it counts: the counters
	// record traces made, not hits.
	TraceDown(5000.0, 0.0, 1000.0, -1000.0, FCollisionQueryParams(Edit));
	// The yes-or-no form of the trace counts too, which brings this tag to 2 and the total to 3 +
	// 2 = 5.
	World->LineTraceTestByChannel(FVector(0, 0, 10), FVector(0, 0, -10), ECC_Visibility, FCollisionQueryParams(Edit));
	EXPECT_EQ(World->GetTraceCount(Sample), 3);
	EXPECT_EQ(World->GetTraceCount(Edit), 2);
	// Asking for a tag that was never used gives zero.
	EXPECT_EQ(World->GetTraceCount(TEXT("Other")), 0);
	EXPECT_EQ(World->GetTotalTraceCount(), 5);
	World->ResetTraceCounts();
	EXPECT_EQ(World->GetTraceCount(Sample), 0);
}

TEST_F(WorldTest, LongSlantedTracesMeetBoxesWhereverTheyMove)
{
	// A trace rising at 1 in 10 over 6 km (far beyond the box) passes x = 0 at z = 100.
	const auto Rising = [this](double Z)
	{ return World->LineTraceTestByChannel(FVector(-1000.0, 0.0, Z), FVector(5000.0, 0.0, Z + 600.0), ECC_Visibility); };
	ARecordingActor* Target = Spawn(TEXT("Target"));
	// At the box's sides the trace is at z = 95 and z = 105, above its top.
	EXPECT_FALSE(Rising(0.0)) << "the box reaches z = 50 only";
	EXPECT_TRUE(Rising(-100.0));
	// The trace is at z = -55 under the near side, x = -50, and climbs to the bottom face at z =
	// -50 only at x = 0.
	EXPECT_TRUE(Rising(-150.0)) << "in through the bottom face";

	// Moved up and down within its cells, the box is met at its new heights.
	Target->SetActorLocation(FVector(0.0, 0.0, 400.0));
	// The box now spans z from 350 to 450, and this trace passes x = 0 at z = 350.
	EXPECT_TRUE(Rising(250.0));
	// This trace hit before the move; a miss now shows that nothing of the box stays behind at its
	// old height.
	EXPECT_FALSE(Rising(-100.0));
	Target->SetActorLocation(FVector(0.0, 0.0, -3000.0));
	EXPECT_TRUE(Rising(-3100.0));
	EXPECT_TRUE(World->LineTraceTestByChannel(FVector(20000.0, 0.0, -3000.0), FVector(-20000.0, 0.0, -3000.0), ECC_Visibility))
		<< "a level trace below everything else";
	// Level with the place the box has just left, so it must find nothing.
	EXPECT_FALSE(World->LineTraceTestByChannel(FVector(20000.0, 0.0, 400.0), FVector(-20000.0, 0.0, 400.0), ECC_Visibility));

	// A trace coming down from high above meets it too.
	FHitResult Hit;
	// The trace falls one unit for each unit along x, so z = -3000 - x: at x = 0 it goes through
	// the middle of the box.
	ASSERT_TRUE(World->LineTraceSingleByChannel(
		Hit, FVector(-60000.0, 0.0, 57000.0), FVector(60000.0, 0.0, -63000.0), ECC_Visibility));
	EXPECT_EQ(Hit.GetActor(), Target);
}
