// AActor: an object placed in a world, made of components.
//
// Lifecycle: SpawnActor constructs it, registers the components made during
// construction, initialises it, and begins its play at once when the world
// already plays (otherwise when the world begins play). Destroy ends its play
// only when it has begun play, then destroys its components and removes it from
// the world; weak pointers to it read null afterwards.
#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

class UActorComponent;
class UInputComponent;
class UWorld;
class APawn;

class AActor : public UObject
{
	UCLASS_BODY(AActor, UObject)

public:
	AActor();
	~AActor() override;

	FActorTickFunction PrimaryActorTick;
	TArray<FName> Tags;
	// Filled by the game framework when input is enabled for this actor.
	TObjectPtr<UInputComponent> InputComponent;

	UWorld* GetWorld() const override;

	// ---- Lifecycle ----
	virtual void PostInitializeComponents();
	virtual void OnConstruction(const FTransform& Transform);
	virtual void Tick(float DeltaSeconds);
	virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	// Called by Destroy before the components go.
	virtual void Destroyed();

	// Begins play unless it has already: BeginPlay, then the components'.
	void DispatchBeginPlay(bool bFromLevelStreaming = false);
	// Ends play for an actor that has begun play; nothing for one that has not.
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasActorBegunPlay() const { return PlayState == EPlayState::HasBegunPlay; }
	bool IsActorBeginningPlay() const { return PlayState == EPlayState::BeginningPlay; }
	bool IsActorInitialized() const { return bActorInitialized; }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);

	void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.SetTickFunctionEnable(bEnabled); }
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }

	// ---- Components ----
	USceneComponent* GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);

	// Every component that belongs to this actor, registered or not, in the
	// order they were made.
	template <typename T, typename AllocatorType>
	void GetComponents(TArray<T*, AllocatorType>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		(void)bIncludeFromChildActors;
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	void GetComponents(TSubclassOf<UActorComponent> ComponentClass, TArray<UActorComponent*>& OutComponents,
		bool bIncludeFromChildActors = false) const;
	const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
	template <typename T>
	T* FindComponentByClass() const
	{
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				return Typed;
			}
		}
		return nullptr;
	}
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const;
	UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const
	{
		return FindComponentByClass(ComponentClass);
	}
	template <typename T>
	T* GetComponentByClass() const
	{
		return FindComponentByClass<T>();
	}

	// Components added at run time, beside the ones the constructor made.
	void AddInstanceComponent(UActorComponent* Component);
	void RemoveInstanceComponent(UActorComponent* Component);
	void ClearInstanceComponents(bool bDestroyComponents);
	const TArray<UActorComponent*>& GetInstanceComponents() const { return InstanceComponents; }

	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);
	void RegisterAllComponents();
	void UnregisterAllComponents(bool bForReregister = false);

	// ---- Transform (through the root component) ----
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FVector GetActorScale() const { return GetActorScale3D(); }
	const FTransform& GetActorTransform() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;

	// Sweeps are accepted and not performed: the actor is placed, and a given hit
	// result is reset. False when there is no root or the root may not move.
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	void SetActorRelativeLocation(FVector NewRelativeLocation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetActorRelativeRotation(FRotator NewRelativeRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetActorRelativeScale3D(FVector NewRelativeScale);
	void AddActorWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddActorWorldRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);

	// ---- Attachment ----
	bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules,
		FName SocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
		FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
	AActor* GetAttachParentActor() const;
	void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true,
		bool bRecursivelyIncludeAttachedActors = false) const;

	// ---- Ownership ----
	AActor* GetOwner() const { return Owner; }
	template <typename T>
	T* GetOwner() const
	{
		return Cast<T>(Owner.Get());
	}
	virtual void SetOwner(AActor* NewOwner) { Owner = NewOwner; }
	APawn* GetInstigator() const { return Instigator; }
	template <typename T>
	T* GetInstigator() const
	{
		return Cast<T>(Instigator.Get());
	}
	void SetInstigator(APawn* InInstigator) { Instigator = InInstigator; }

	// ---- Visibility and collision of the whole actor ----
	virtual void SetActorHiddenInGame(bool bNewHidden) { bHidden = bNewHidden; }
	bool IsHidden() const { return bHidden; }
	virtual void SetActorEnableCollision(bool bNewActorEnableCollision) { bActorEnableCollision = bNewActorEnableCollision; }
	bool GetActorEnableCollision() const { return bActorEnableCollision; }
	bool ActorHasTag(FName Tag) const;

	// Where the actor looks from; the root's location and the actor's rotation.
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

protected:
	virtual void BeginPlay();

	TObjectPtr<USceneComponent> RootComponent;

private:
	friend class UWorld;
	friend class USceneComponent;

	enum class EPlayState : uint8
	{
		HasNotBegunPlay,
		BeginningPlay,
		HasBegunPlay,
	};

	// The steps of a spawn after construction (UWorld::SpawnActor).
	void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator);
	void InitializeComponents();
	// The steps of a destruction (UWorld::DestroyActor).
	void BeginDestroyActor();
	void FinishDestroyActor();

	TArray<UActorComponent*> OwnedComponents;
	TArray<UActorComponent*> InstanceComponents;
	TObjectPtr<AActor> Owner;
	TObjectPtr<APawn> Instigator;
	EPlayState PlayState = EPlayState::HasNotBegunPlay;
	bool bActorInitialized = false;
	bool bActorIsBeingDestroyed = false;
	bool bHidden = false;
	bool bActorEnableCollision = true;
	bool bBeginPlayRouted = false;
};
