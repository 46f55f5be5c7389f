// Spawning, beginning play, ticking and destroying actors.
#include "EngineTestActors.h"
#include "EngineUtils.h"

#include <algorithm>
#include <utility>

using FLog = std::vector<std::string>;

TEST_F(WorldTest, SpawnRegistersComponentsBeforePlayAtTheIdentity)
{
	ARecordingActor* Actor = World->SpawnActor<ARecordingActor>();
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(Actor->GetActorTransform().GetLocation(), FVector::ZeroVector);
	EXPECT_EQ(Actor->GetActorScale3D(), FVector::OneVector);
	EXPECT_TRUE(Actor->Box->IsRegistered());
	EXPECT_TRUE(Actor->Part->IsRegistered());
	EXPECT_TRUE(Actor->IsActorInitialized());
	EXPECT_FALSE(Actor->HasActorBegunPlay());
	// Traceable before play begins, as a world actor's ground must be for its set-up.
	const FHitResult Hit = TraceDown(0.0, 0.0);
	EXPECT_TRUE(Hit.bBlockingHit);
	EXPECT_EQ(Hit.GetActor(), Actor);
	// Neither BeginPlay nor a tick has run, since the world has not been told to begin play.
	EXPECT_TRUE(LifecycleLog().empty());
}

TEST_F(WorldTest, BeginPlayInSpawnOrderAndAtOnceAfterwards)
{
	Spawn(TEXT("A"));
	ARecordingActor* B = Spawn(TEXT("B"));
	// Setting the flag after the spawn is early enough only because the world is not yet in play:
	// B's BeginPlay runs inside NotifyBeginPlay below.
	B->SpawnOnBeginPlay = true;
	Spawn(TEXT("C"));
	World->NotifyBeginPlay();
	Spawn(TEXT("D"));
	// AActor::BeginPlay begins the components, and the test actors log after
	// calling it. The child spawned by B's BeginPlay is last in spawn order and
	// begins after C; one spawned during play begins at once.
	const FLog Expected = {"Part::BeginPlay", "A::BeginPlay", "Part::BeginPlay", "B::BeginPlay", "Part::BeginPlay",
		"C::BeginPlay", "Part::BeginPlay", "Child::BeginPlay", "Part::BeginPlay", "D::BeginPlay"};
	FLog Log = LifecycleLog();
	EXPECT_EQ(Log, Expected);
	EXPECT_TRUE(World->HasBegunPlay());
}

TEST_F(WorldTest, EndPlayOnlyForActorsThatBeganPlay)
{
	ARecordingActor* Early = Spawn(TEXT("Early"));
	// The weak pointers are taken before the destroy, because the raw pointer Early stays non-null
	// afterwards and could not show that the actor is gone.
	TWeakObjectPtr<ARecordingActor> WeakEarly(Early);
	TWeakObjectPtr<UBoxComponent> WeakBox(Early->Box);
	EXPECT_TRUE(Early->Destroy());
	EXPECT_TRUE(LifecycleLog().empty()) << "destroyed before play: no EndPlay";
	EXPECT_EQ(WeakEarly.Get(), nullptr);
	EXPECT_EQ(WeakBox.Get(), nullptr);
	EXPECT_FALSE(IsValid(Early));
	EXPECT_FALSE(TraceDown(0.0, 0.0).bBlockingHit) << "its collision is gone";

	ARecordingActor* Late = Spawn(TEXT("Late"));
	World->NotifyBeginPlay();
	LifecycleLog().clear();
	EXPECT_TRUE(Late->Destroy());
	EXPECT_TRUE(Late->Destroy()) << "a second destroy is harmless";
	// The digit is the EEndPlayReason value as an integer, 0 for Destroyed. The actor's line comes
	// before its component's, the reverse of BeginPlay, because ARecordingActor::EndPlay logs
	// before it calls the base. One pair of lines for two Destroy calls shows that the second did
	// nothing.
	const FLog Expected = {"Late::EndPlay0", "Part::EndPlay0"};
	EXPECT_EQ(LifecycleLog(), Expected);
	EXPECT_EQ(World->GetActorCount(), 0);
}

TEST_F(WorldTest, TearingDownTheWorldEndsPlayWithQuit)
{
	Spawn(TEXT("Playing"));
	World->NotifyBeginPlay();
	LifecycleLog().clear();
	World->DestroyWorld();
	// Cleared so that the fixture's TearDown does not destroy the same world a second time.
	World = nullptr;
	// Here the reason is 4, Quit, where a plain Destroy logs 0.
	const FLog Expected = {"Playing::EndPlay4", "Part::EndPlay4"};
	EXPECT_EQ(LifecycleLog(), Expected);
}

TEST_F(WorldTest, FailNextSpawnFailsOneSpawnOfTheClassOrItsChildren)
{
	// AQuietActor derives from ARecordingActor, so a failure set for the parent also hits it. That
	// one spawn uses the failure up, and the next succeeds.
	World->FailNextSpawn(ARecordingActor::StaticClass());
	EXPECT_EQ(World->SpawnActor<AQuietActor>(), nullptr);
	EXPECT_NE(World->SpawnActor<AQuietActor>(), nullptr);
	World->FailNextSpawn(AQuietActor::StaticClass());
	// This spawn neither fails nor uses up the pending failure, which is still there for the
	// AQuietActor spawn that follows.
	EXPECT_NE(World->SpawnActor<ARecordingActor>(), nullptr) << "a parent class is not a child of the failing one";
	EXPECT_EQ(World->SpawnActor<AQuietActor>(), nullptr);
	EXPECT_EQ(World->SpawnActor(UBoxComponent::StaticClass()), nullptr) << "not an actor class";
}

TEST_F(WorldTest, IteratorWalksLiveActorsOfAClassInSpawnOrder)
{
	Spawn(TEXT("One"));
	AQuietActor* Two = Spawn<AQuietActor>(TEXT("Two"));
	Spawn(TEXT("Three"));
	Spawn<AQuietActor>(TEXT("Four"));
	// Destroyed before either walk starts and never collected here, so the iterators themselves
	// have to skip it.
	Two->Destroy();

	FLog All;
	for (TActorIterator<ARecordingActor> It(World); It; ++It)
	{
		All.push_back(*It->GetName());
	}
	FLog Quiet;
	for (AQuietActor* Actor : TActorRange<AQuietActor>(World))
	{
		Quiet.push_back(*Actor->GetName());
	}
	// Four is an AQuietActor and so appears in the walk over its parent class too; the gap left by
	// Two does not disturb the order of the others.
	EXPECT_EQ(All, (FLog{"One", "Three", "Four"}));
	EXPECT_EQ(Quiet, (FLog{"Four"}));
}

TEST_F(WorldTest, TickReachesTickingActorsThatBeganPlayThenTheirComponents)
{
	ARecordingActor* Ticking = Spawn(TEXT("Ticking"));
	Spawn<AQuietActor>(TEXT("Quiet"));
	// This tick logs nothing but still moves the clock, which is why the time below is 0.25 + 0.5
	// = 0.75.
	World->Tick(LEVELTICK_All, 0.25f);
	EXPECT_TRUE(LifecycleLog().empty()) << "nothing ticks before play";

	World->NotifyBeginPlay();
	LifecycleLog().clear();
	World->Tick(LEVELTICK_All, 0.5f);
	// The quiet actor does not tick, but its ticking component does.
	const FLog Expected = {"Ticking::Tick", "Part::Tick", "Part::Tick"};
	EXPECT_EQ(LifecycleLog(), Expected);
	EXPECT_FLOAT_EQ(Ticking->LastDelta, 0.5f);
	EXPECT_DOUBLE_EQ(World->GetTimeSeconds(), 0.75);
	EXPECT_FLOAT_EQ(World->GetDeltaSeconds(), 0.5f);

	Ticking->SetActorTickEnabled(false);
	LifecycleLog().clear();
	World->Tick(LEVELTICK_All, 0.5f);
	// Only the actor's own line is counted, because component ticks log under the name Part and
	// are not what the switch is tested on.
	EXPECT_EQ(std::count(LifecycleLog().begin(), LifecycleLog().end(), "Ticking::Tick"), 0);
}

TEST_F(WorldTest, ActorsSpawnedOrDestroyedDuringATickLeaveTheRestOfTheFrameAlone)
{
	ARecordingActor* First = Spawn(TEXT("First"));
	ARecordingActor* Second = Spawn(TEXT("Second"));
	Spawn(TEXT("Third"));
	ARecordingActor* Fourth = Spawn(TEXT("Fourth"));
	World->NotifyBeginPlay();
	bool bDone = false;
	// The callback captures this test's locals by reference, so the world may tick only while the
	// test body is running.
	Second->OnTick = [&] {
		// std::exchange returns the old value, so the first call carries on and later ones return.
		// Without it the second tick would destroy the same actors again and spawn another
		// Newcomer.
		if (std::exchange(bDone, true))
		{
			return;
		}
		// One behind it in the walk and one ahead; the newcomer begins play at once.
		First->Destroy();
		Fourth->Destroy();
		FActorSpawnParameters Params;
		Params.Name = TEXT("Newcomer");
		World->SpawnActor<ARecordingActor>(Params);
	};
	LifecycleLog().clear();
	World->Tick(LEVELTICK_All, 0.1f);
	// Each recording actor's component logs Part::Tick as well, so lines starting with Part are
	// dropped to leave the actors. An actor whose name began with Part would be lost here.
	const auto Ticks = [] {
		FLog Ticked;
		for (const std::string& Line : LifecycleLog())
		{
			if (Line.ends_with("::Tick") && !Line.starts_with("Part"))
			{
				Ticked.push_back(Line);
			}
		}
		return Ticked;
	};
	// First is in the list because it ticked before Second's callback destroyed it. Newcomer is
	// missing because an actor spawned during a tick waits for the next one.
	EXPECT_EQ(Ticks(), (FLog{"First::Tick", "Second::Tick", "Third::Tick"}))
		<< "the destroyed one ahead does not tick, the one after the destroyed one behind still does";

	LifecycleLog().clear();
	World->Tick(LEVELTICK_All, 0.1f);
	EXPECT_EQ(Ticks(), (FLog{"Second::Tick", "Third::Tick", "Newcomer::Tick"}));
	// Second, Third and Newcomer are left, with one ticking component each.
	EXPECT_EQ(std::count(LifecycleLog().begin(), LifecycleLog().end(), "Part::Tick"), 3);
}

TEST_F(WorldTest, ComponentsOfAnActorRegisteredOrNotAndDestroyedOnes)
{
	ARecordingActor* Actor = Spawn(TEXT("Owner"));
	// The actor is the outer, which makes it the owner. AddInstanceComponent below lists the box
	// separately, so GetInstanceComponents counts 1 while the default subobjects stay out of that
	// list.
	UBoxComponent* Extra = NewObject<UBoxComponent>(Actor, TEXT("Extra"));
	Actor->AddInstanceComponent(Extra);
	TArray<UBoxComponent*> Boxes;
	Actor->GetComponents(Boxes);
	// The array's element type filters the result: Part is no box component and is left out.
	ASSERT_EQ(Boxes.Num(), 2);
	EXPECT_EQ(Boxes[0], Actor->Box);
	EXPECT_EQ(Boxes[1], Extra);
	EXPECT_FALSE(Extra->IsRegistered()) << "made after the spawn, it waits for RegisterComponent";
	EXPECT_EQ(Extra->GetOwner(), Actor);
	EXPECT_EQ(Actor->GetInstanceComponents().Num(), 1);

	TWeakObjectPtr<UBoxComponent> WeakExtra(Extra);
	Extra->RegisterComponent();
	Extra->DestroyComponent();
	EXPECT_EQ(WeakExtra.Get(), nullptr);
	EXPECT_EQ(Actor->GetInstanceComponents().Num(), 0);
	// The array still holds two pointers, one of them to the destroyed box. The count of 1
	// afterwards shows that GetComponents replaces the contents rather than adding to them.
	Actor->GetComponents(Boxes);
	EXPECT_EQ(Boxes.Num(), 1);
}
