/*
 * Runs an actor's life and passes its transform and attachment calls to the root component.
 * PostSpawnInitialize places the root, then registers and initialises the components;
 * DispatchBeginPlay and RouteEndPlay move PlayState forward and back around the virtual BeginPlay
 * and EndPlay. Destruction has two halves: BeginDestroyActor raises a flag and ends play, and
 * FinishDestroyActor detaches other actors, destroys the components and marks the actor as
 * garbage. Loops that call into components work on a copy of the owned list, because those calls
 * may change it.
 */
#include "GameFramework/Actor.h"

#include "Components/ActorComponent.h"
#include "Components/SceneComponent.h"
#include "Engine/World.h"

namespace
{
	// Moves the root component; false without one or when it may not move.
	template <typename FMove>
	bool MoveRoot(USceneComponent* Root, FMove&& Move)
	{
		if (!Root)
		{
			return false;
		}
		// The outcome is read from the root's count of refused moves: 3 before and 3 after gives
		// true, 3 before and 4 after gives false.
		const int32 Refused = Root->GetRefusedMoveCount();
		Move(*Root);
		return Root->GetRefusedMoveCount() == Refused;
	}
}

AActor::AActor()
{
	// Base constructors run first, so a subclass can turn ticking on in its own constructor.
	PrimaryActorTick.bCanEverTick = false;
}

AActor::~AActor() = default;

UWorld* AActor::GetWorld() const
{
	// The search starts at the outer and climbs, so an actor with no world above it gets null.
	return GetTypedOuter<UWorld>();
}

// ---- Lifecycle ----

void AActor::PostInitializeComponents()
{
}

void AActor::OnConstruction(const FTransform& Transform)
{
	(void)Transform;
}

void AActor::BeginPlay()
{
	// Tells DispatchBeginPlay that the call reached this base version; an override that does not
	// call it fails the check there.
	bBeginPlayRouted = true;
	TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		// Skips components that have already begun play, so none is started twice from here.
		if (IsValid(Component) && Component->IsRegistered() && !Component->HasBegunPlay())
		{
			Component->BeginPlay();
		}
	}
}

void AActor::Tick(float DeltaSeconds)
{
	(void)DeltaSeconds;
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	(void)TickType;
	(void)ThisTickFunction;
	if (!IsGarbage() && !bActorIsBeingDestroyed)
	{
		Tick(DeltaTime);
	}
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	(void)EndPlayReason;
}

void AActor::Destroyed()
{
	// EndPlay is reached through this call, so an override of Destroyed must call the base version
	// to have it run.
	RouteEndPlay(EEndPlayReason::Destroyed);
}

void AActor::DispatchBeginPlay(bool bFromLevelStreaming)
{
	(void)bFromLevelStreaming;
	// Play begins only from the not-begun state, so a repeated call, or one on an actor being
	// destroyed, does nothing.
	if (PlayState != EPlayState::HasNotBegunPlay || IsGarbage() || bActorIsBeingDestroyed)
	{
		return;
	}
	PlayState = EPlayState::BeginningPlay;
	bBeginPlayRouted = false;
	BeginPlay();
	checkf(bBeginPlayRouted, "%s: BeginPlay did not call AActor::BeginPlay", *GetName());
	// BeginPlay may end play itself, for instance by destroying the actor. RouteEndPlay has then
	// put the state back to HasNotBegunPlay, and setting HasBegunPlay regardless would undo that.
	if (PlayState == EPlayState::BeginningPlay)
	{
		PlayState = EPlayState::HasBegunPlay;
	}
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (PlayState == EPlayState::HasNotBegunPlay)
	{
		return;
	}
	// Reset before EndPlay runs, so a nested call from inside EndPlay returns at the test above
	// instead of ending play twice.
	PlayState = EPlayState::HasNotBegunPlay;
	EndPlay(EndPlayReason);
	TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		// Components that never began play get no EndPlay.
		if (IsValid(Component) && Component->HasBegunPlay())
		{
			Component->EndPlay(EndPlayReason);
		}
	}
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	UWorld* World = GetWorld();
	// The world carries out the destruction; an actor outside any world is left as it is and the
	// result is false.
	return World ? World->DestroyActor(this, bNetForce, bShouldModifyLevel) : false;
}

// Finishes a spawned actor in a fixed order. The root is placed before registration, so components
// register at their final position. OnConstruction follows, and components it adds and registers
// are still picked up by InitializeComponents. PostInitializeComponents comes after that, and only
// then does the actor count as initialised and get its starting tick state. A root scale of 2 with
// a spawn scale of 3 gives 6.
void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator)
{
	Owner = InOwner;
	Instigator = InInstigator;
	if (USceneComponent* Root = RootComponent)
	{
		// Location and rotation come from the spawn; scale multiplies the root's own.
		Root->SetRelativeParts(SpawnTransform.GetLocation(), SpawnTransform.GetRotation(),
			Root->GetRelativeScale3D() * SpawnTransform.GetScale3D());
	}
	RegisterAllComponents();
	OnConstruction(SpawnTransform);
	InitializeComponents();
	PostInitializeComponents();
	bActorInitialized = true;
	PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bStartWithTickEnabled);
}

void AActor::InitializeComponents()
{
	TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		// The initialised test lets this run again without initialising a component twice.
		if (Component->IsRegistered() && Component->bWantsInitializeComponent && !Component->HasBeenInitialized())
		{
			Component->InitializeComponent();
		}
	}
}

void AActor::BeginDestroyActor()
{
	// Raised before Destroyed runs, so game code called from there can no longer make this actor
	// tick through TickActor or begin play.
	bActorIsBeingDestroyed = true;
	Destroyed();
}

void AActor::FinishDestroyActor()
{
	// Other actors' components attached to ours stay where they are.
	TArray<AActor*> Attached;
	// Done while this actor's components still exist, since the attached actors are found through
	// them. The list is collected first because detaching changes the child lists it is read from.
	GetAttachedActors(Attached);
	for (AActor* Child : Attached)
	{
		Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	}
	TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		if (IsValid(Component))
		{
			Component->DestroyComponent();
		}
	}
	// Clears every reference the actor holds to its components, so later queries find none and
	// transform getters return their defaults.
	OwnedComponents.Reset();
	InstanceComponents.Reset();
	RootComponent = nullptr;
	MarkAsGarbage();
}

// ---- Components ----

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// Null is accepted and clears the root; a component owned by another actor is refused and the
	// old root stays.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

void AActor::GetComponents(TSubclassOf<UActorComponent> ComponentClass, TArray<UActorComponent*>& OutComponents,
	bool bIncludeFromChildActors) const
{
	(void)bIncludeFromChildActors;
	// Earlier contents are dropped even when nothing matches. A null class, or one that is not a
	// component class, gives an empty result.
	OutComponents.Reset();
	UClass* Class = ComponentClass.Get();
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Class && Component->IsA(Class))
		{
			OutComponents.Add(Component);
		}
	}
}

UActorComponent* AActor::FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
{
	UClass* Class = ComponentClass.Get();
	for (UActorComponent* Component : OwnedComponents)
	{
		// The first match in the order of the owned list wins; subclasses of the class match too.
		if (Class && Component->IsA(Class))
		{
			return Component;
		}
	}
	return nullptr;
}

void AActor::AddInstanceComponent(UActorComponent* Component)
{
	if (Component)
	{
		InstanceComponents.AddUnique(Component);
	}
}

void AActor::RemoveInstanceComponent(UActorComponent* Component)
{
	InstanceComponents.Remove(Component);
}

void AActor::ClearInstanceComponents(bool bDestroyComponents)
{
	TArray<UActorComponent*> Components = InstanceComponents;
	// Emptied before anything is destroyed, so code run by DestroyComponent already sees an empty
	// list.
	InstanceComponents.Reset();
	if (bDestroyComponents)
	{
		for (UActorComponent* Component : Components)
		{
			if (IsValid(Component))
			{
				Component->DestroyComponent();
			}
		}
	}
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	if (Component)
	{
		OwnedComponents.AddUnique(Component);
	}
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
}

void AActor::RegisterAllComponents()
{
	UWorld* World = GetWorld();
	TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		// Components that opted out of automatic registration, or are already registered, are
		// passed over, so this may be called repeatedly.
		if (Component->bAutoRegister && !Component->IsRegistered())
		{
			Component->RegisterComponentWithWorld(World);
		}
	}
}

void AActor::UnregisterAllComponents(bool bForReregister)
{
	(void)bForReregister;
	TArray<UActorComponent*> Components = OwnedComponents;
	for (UActorComponent* Component : Components)
	{
		Component->UnregisterComponent();
	}
}

// ---- Transform ----

FVector AActor::GetActorLocation() const
{
	// An actor without a root reads as standing at the origin; the getters below fall back in the
	// same way to no rotation, unit scale and the default axes.
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator(0.0, 0.0, 0.0);
}

FQuat AActor::GetActorQuat() const
{
	return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent ? RootComponent->GetComponentScale() : FVector::OneVector;
}

const FTransform& AActor::GetActorTransform() const
{
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorForwardVector() const
{
	return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector;
}

FVector AActor::GetActorRightVector() const
{
	return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector;
}

FVector AActor::GetActorUpVector() const
{
	return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector;
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	// False means there is no root or the root refused the move. The lambda captures by reference,
	// which works because MoveRoot calls it before returning.
	return MoveRoot(RootComponent,
		[&](USceneComponent& Root) { Root.SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport); });
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	return MoveRoot(RootComponent, [&](USceneComponent& Root) { Root.SetWorldRotation(NewRotation, false, nullptr, Teleport); });
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	return MoveRoot(RootComponent, [&](USceneComponent& Root) { Root.SetWorldRotation(NewRotation, false, nullptr, Teleport); });
}

bool AActor::SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
	FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	return MoveRoot(RootComponent, [&](USceneComponent& Root) {
		Root.SetWorldLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
	});
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	return MoveRoot(RootComponent,
		[&](USceneComponent& Root) { Root.SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport); });
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	// The result is dropped here and in the relative and offset moves below, so callers cannot
	// tell a refused move or a missing root from a successful one.
	MoveRoot(RootComponent, [&](USceneComponent& Root) { Root.SetWorldScale3D(NewScale3D); });
}

void AActor::SetActorRelativeLocation(FVector NewRelativeLocation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	MoveRoot(RootComponent,
		[&](USceneComponent& Root) { Root.SetRelativeLocation(NewRelativeLocation, bSweep, OutSweepHitResult, Teleport); });
}

void AActor::SetActorRelativeRotation(FRotator NewRelativeRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	MoveRoot(RootComponent,
		[&](USceneComponent& Root) { Root.SetRelativeRotation(NewRelativeRotation, bSweep, OutSweepHitResult, Teleport); });
}

void AActor::SetActorRelativeScale3D(FVector NewRelativeScale)
{
	MoveRoot(RootComponent, [&](USceneComponent& Root) { Root.SetRelativeScale3D(NewRelativeScale); });
}

void AActor::AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	MoveRoot(RootComponent,
		[&](USceneComponent& Root) { Root.AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport); });
}

void AActor::AddActorWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	MoveRoot(RootComponent,
		[&](USceneComponent& Root) { Root.AddWorldRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport); });
}

// ---- Attachment ----

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// Both actors need a root, since attachment joins the two root components; attaching an actor
	// to itself is refused.
	if (!ParentActor || ParentActor == this || !RootComponent || !ParentActor->GetRootComponent())
	{
		return false;
	}
	return RootComponent->AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	return RootComponent && Parent && RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

AActor* AActor::GetAttachParentActor() const
{
	return RootComponent ? RootComponent->GetAttachParentActor() : nullptr;
}

// Looks at the children of every scene component the actor owns, not just the root, and reports
// the actors that own those children. If B hangs on A and C on B, A gives B, or B and C when
// recursive.
void AActor::GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray, bool bRecursivelyIncludeAttachedActors) const
{
	if (bResetArray)
	{
		OutActors.Reset();
	}
	for (UActorComponent* Component : OwnedComponents)
	{
		const USceneComponent* Scene = Cast<USceneComponent>(Component);
		if (!Scene)
		{
			continue;
		}
		for (USceneComponent* Child : Scene->GetAttachChildren())
		{
			AActor* ChildOwner = Child->GetOwner();
			// Children owned by this actor are its own component tree. The Contains test lists an
			// actor once even if several of its components are attached, and stops the recursion
			// from revisiting it.
			if (ChildOwner && ChildOwner != this && !OutActors.Contains(ChildOwner))
			{
				OutActors.Add(ChildOwner);
				if (bRecursivelyIncludeAttachedActors)
				{
					// Passes false for the reset so that deeper levels add to the same array
					// instead of clearing it.
					ChildOwner->GetAttachedActors(OutActors, false, true);
				}
			}
		}
	}
}

bool AActor::ActorHasTag(FName Tag) const
{
	// An empty name matches nothing, even if Tags holds one.
	return !Tag.IsNone() && Tags.Contains(Tag);
}

void AActor::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	// The base view point is the actor's own location and rotation, with no eye height added.
	OutLocation = GetActorLocation();
	OutRotation = GetActorRotation();
}
