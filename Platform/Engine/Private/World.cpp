/*
 * Runs a world's life: it spawns and destroys actors, starts their play, ticks them and answers
 * line traces. The actor list is the shared state, and gameplay callbacks may change it at almost
 * any point, so loops work on copies or by index and validity is checked again after callbacks.
 * Play starts once, through either the initial walk or a later spawn. Traces go to the collision
 * scene after being counted under their tag.
 */
#include "Engine/World.h"

#include "Collision/CollisionScene.h"
#include "Components/ActorComponent.h"
#include "TraceCounters.h"
#include "UObject/Package.h"
#include "UObject/UObjectArray.h"

UWorld::UWorld()
	: CollisionScene(std::make_unique<FCollisionScene>())
	, TraceCounters(std::make_unique<FTraceCounters>())
{
}

// Defaulted here because unique_ptr needs the complete types of what it deletes.
UWorld::~UWorld() = default;

UWorld* UWorld::CreateWorld(const EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName)
{
	(void)bInformEngineOfWorld;
	UWorld* World = NewObject<UWorld>(GetTransientPackage(), WorldName);
	World->WorldType = InWorldType;
	return World;
}

void UWorld::DestroyWorld(bool bInformEngineOfWorld)
{
	(void)bInformEngineOfWorld;
	// Stops an EndPlay handler that calls back into this method from starting a second teardown.
	if (bIsTearingDown)
	{
		return;
	}
	bIsTearingDown = true;
	// A copy, since an EndPlay handler may destroy actors and so shrink the live list.
	TArray<AActor*> Playing = Actors;
	for (AActor* Actor : Playing)
	{
		if (IsValid(Actor))
		{
			Actor->RouteEndPlay(EEndPlayReason::Quit);
		}
	}
	Actors.Reset();
	MarkAsGarbage();
	// The outer walk starts at the object itself, so the world matches along with everything
	// nested in it; don't touch members after this call.
	GetUObjectArray().FreeObjectsWhere([this](UObject* Object) {
		for (const UObject* Current = Object; Current; Current = Current->GetOuter())
		{
			if (Current == this)
			{
				return true;
			}
		}
		return false;
	});
}

// ---- Spawning and destroying ----

AActor* UWorld::SpawnActor(UClass* Class, FVector const* Location, FRotator const* Rotation,
	const FActorSpawnParameters& SpawnParameters)
{
	FTransform Transform;
	if (Location)
	{
		Transform.SetLocation(*Location);
	}
	if (Rotation)
	{
		Transform.SetRotation(Rotation->Quaternion());
	}
	return SpawnActor(Class, &Transform, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters)
{
	// The teardown check keeps EndPlay handlers from adding actors to a world that is going away.
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || !Class->GetConstructor() || bIsTearingDown)
	{
		return nullptr;
	}
	if (ConsumeSpawnFailure(Class))
	{
		return nullptr;
	}
	AActor* Actor = static_cast<AActor*>(StaticConstructObject(Class, this, SpawnParameters.Name, SpawnParameters.ObjectFlags));
	// Listed before initialization, so an actor destroyed during its own setup can be found and
	// removed.
	Actors.Add(Actor);
	Actor->PostSpawnInitialize(Transform ? *Transform : FTransform::Identity, SpawnParameters.Owner,
		SpawnParameters.Instigator);
	// Before play has begun, BeginPlay is left to the NotifyBeginPlay walk. Initialization may
	// already have destroyed the actor, hence the validity check.
	if (bBegunPlay && IsValid(Actor))
	{
		Actor->DispatchBeginPlay();
	}
	// BeginPlay can destroy the actor too, so callers get null rather than a dead actor.
	return IsValid(Actor) ? Actor : nullptr;
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
	(void)bNetForce;
	(void)bShouldModifyLevel;
	if (!Actor || Actor->GetWorld() != this)
	{
		return false;
	}
	// Repeated calls, including ones made from within the actor's own destruction, report success
	// without running the steps twice.
	if (Actor->IsActorBeingDestroyed() || Actor->IsGarbage())
	{
		return true;
	}
	Actor->BeginDestroyActor();
	RemoveActor(Actor);
	Actor->FinishDestroyActor();
	return true;
}

void UWorld::FailNextSpawn(UClass* Class)
{
	if (Class)
	{
		PendingSpawnFailures.Add(Class);
	}
}

bool UWorld::ConsumeSpawnFailure(const UClass* Class)
{
	for (int32 Index = 0; Index < PendingSpawnFailures.Num(); ++Index)
	{
		// An entry also matches derived classes and is used up by one spawn: queuing a base class
		// twice fails the next two spawns of it or its subclasses.
		if (Class->IsChildOf(PendingSpawnFailures[Index]))
		{
			PendingSpawnFailures.RemoveAt(Index);
			return true;
		}
	}
	return false;
}

void UWorld::RemoveActor(AActor* Actor)
{
	Actors.Remove(Actor);
}

// ---- Play ----

void UWorld::NotifyBeginPlay()
{
	if (bBegunPlay)
	{
		return;
	}
	// By index: actors spawned by an earlier actor's BeginPlay join the walk.
	for (int32 Index = 0; Index < Actors.Num(); ++Index)
	{
		AActor* Actor = Actors[Index];
		if (IsValid(Actor))
		{
			Actor->DispatchBeginPlay();
		}
	}
	// Set only after the walk. Were it set earlier, an actor spawned by a BeginPlay would be
	// dispatched by SpawnActor and then again when the walk reached it.
	bBegunPlay = true;
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	DeltaTimeSeconds = DeltaSeconds;
	TimeSeconds += DeltaSeconds;
	UnpausedTimeSeconds += DeltaSeconds;
	RealTimeSeconds += DeltaSeconds;
	// The clocks have already advanced here, so a time-only tick moves time without running any
	// actor.
	if (TickType == LEVELTICK_TimeOnly)
	{
		return;
	}
	// Ticks may spawn and destroy actors and components, which would move the live
	// arrays under the walk; the walk runs over copies into buffers kept from frame
	// to frame, so it allocates nothing once they have grown. Destroyed objects stay
	// allocated until garbage collection, so IsValid can be asked of every copy.
	checkf(!bIsTicking, "UWorld::Tick called from inside a tick");
	bIsTicking = true;
	TickingActors = Actors;
	for (AActor* Actor : TickingActors)
	{
		if (IsValid(Actor) && !Actor->IsActorBeingDestroyed())
		{
			TickActorAndComponents(Actor, TickType, DeltaSeconds);
		}
	}
	bIsTicking = false;
}

void UWorld::TickActorAndComponents(AActor* Actor, ELevelTick TickType, float DeltaSeconds)
{
	if (!Actor->HasActorBegunPlay())
	{
		return;
	}
	if (Actor->IsActorTickEnabled())
	{
		Actor->TickActor(DeltaSeconds, TickType, Actor->PrimaryActorTick);
	}
	// Copied after the actor's own tick, so components it has just added are included. One buffer
	// serves all actors because ticks cannot nest.
	TickingComponents = Actor->GetComponents();
	for (UActorComponent* Component : TickingComponents)
	{
		if (IsValid(Component) && Component->IsRegistered() && Component->HasBegunPlay() &&
			Component->IsComponentTickEnabled())
		{
			Component->TickComponent(DeltaSeconds, TickType, &Component->PrimaryComponentTick);
		}
	}
}

// ---- Collision queries ----

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
	ECollisionChannel TraceChannel, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	TraceCounters->Count(Params.TraceTag);
	return CollisionScene->LineTrace(Start, End, TraceChannel, Params, ResponseParam, &OutHit);
}

bool UWorld::LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	TraceCounters->Count(Params.TraceTag);
	// With no hit to fill in, the scene only has to find whether anything blocks.
	return CollisionScene->LineTrace(Start, End, TraceChannel, Params, ResponseParam, nullptr);
}

int64 UWorld::GetTraceCount(FName TraceTag) const
{
	return TraceCounters->Get(TraceTag);
}

int64 UWorld::GetTotalTraceCount() const
{
	return TraceCounters->GetTotal();
}

void UWorld::ResetTraceCounts()
{
	TraceCounters->Reset();
}
