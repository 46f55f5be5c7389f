/*
 * Takes a component through its life: construction attaches it to the enclosing actor,
 * registration gives it a world and then activates it, initializes it and starts play as far as
 * the owner has got, and destruction ends play, uninitializes and unregisters before marking it as
 * garbage. State flags guard these steps, so registering or destroying twice does nothing. The
 * base hooks for initializing, playing and activating are what set and clear their flags, so an
 * override has to call its parent to keep them right.
 */
#include "Components/ActorComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

UActorComponent::UActorComponent()
{
	if (AActor* Actor = GetTypedOuter<AActor>())
	{
		OwnerPrivate = Actor;
		Actor->AddOwnedComponent(this);
	}
}

UActorComponent::~UActorComponent() = default;

UWorld* UActorComponent::GetWorld() const
{
	if (WorldPrivate)
	{
		return WorldPrivate;
	}
	return OwnerPrivate ? OwnerPrivate->GetWorld() : UObject::GetWorld();
}

void UActorComponent::RegisterComponent()
{
	RegisterComponentWithWorld(GetWorld());
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	if (bRegistered || IsGarbage() || bIsBeingDestroyed || !InWorld || IsTemplate())
	{
		return;
	}
	WorldPrivate = InWorld;
	// Set before the hooks run, so a nested register call from OnRegister or Activate returns at
	// the guard above.
	bRegistered = true;
	PrimaryComponentTick.SetTickFunctionEnable(PrimaryComponentTick.bStartWithTickEnabled);
	OnRegister();
	if (bAutoActivate && !bIsActive)
	{
		Activate(true);
	}
	if (OwnerPrivate && OwnerPrivate->IsActorInitialized() && bWantsInitializeComponent && !bHasBeenInitialized)
	{
		InitializeComponent();
	}
	if (OwnerPrivate && (OwnerPrivate->HasActorBegunPlay() || OwnerPrivate->IsActorBeginningPlay()) && !bHasBegunPlay)
	{
		BeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	OnUnregister();
	bRegistered = false;
	WorldPrivate = nullptr;
}

void UActorComponent::ReregisterComponent()
{
	// Read first, because unregistering clears WorldPrivate. The play and initialize flags survive
	// the round trip, so those hooks do not run again.
	UWorld* World = GetWorld();
	UnregisterComponent();
	RegisterComponentWithWorld(World);
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	(void)bPromoteChildren;
	if (bIsBeingDestroyed || IsGarbage())
	{
		return;
	}
	// Set before the hooks, so that they can neither destroy nor register the component again.
	bIsBeingDestroyed = true;
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	if (bHasBeenInitialized)
	{
		UninitializeComponent();
	}
	OnComponentDestroyed(false);
	UnregisterComponent();
	if (OwnerPrivate)
	{
		OwnerPrivate->RemoveInstanceComponent(this);
		OwnerPrivate->RemoveOwnedComponent(this);
	}
	MarkAsGarbage();
}

void UActorComponent::InitializeComponent()
{
	bHasBeenInitialized = true;
}

void UActorComponent::UninitializeComponent()
{
	bHasBeenInitialized = false;
}

void UActorComponent::BeginPlay()
{
	bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	(void)EndPlayReason;
	bHasBegunPlay = false;
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	(void)DeltaTime;
	(void)TickType;
	(void)ThisTickFunction;
}

void UActorComponent::Activate(bool bReset)
{
	(void)bReset;
	bIsActive = true;
}

void UActorComponent::Deactivate()
{
	bIsActive = false;
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
	if (bNewActive)
	{
		Activate(bReset);
	}
	else
	{
		Deactivate();
	}
}

bool UActorComponent::ComponentHasTag(FName Tag) const
{
	return !Tag.IsNone() && ComponentTags.Contains(Tag);
}

void UActorComponent::OnRegister()
{
}

void UActorComponent::OnUnregister()
{
}

void UActorComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	(void)bDestroyingHierarchy;
}
