// UActorComponent: a part of an actor that is registered with the actor's world.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Templates/Casts.h"
#include "UObject/Object.h"

class AActor;
class UWorld;

class UActorComponent : public UObject
{
	UCLASS_BODY(UActorComponent, UObject)

public:
	UActorComponent();
	~UActorComponent() override;

	FActorComponentTickFunction PrimaryComponentTick;
	// Registered by the actor's spawn when made during its construction.
	bool bAutoRegister = true;
	bool bAutoActivate = true;
	bool bWantsInitializeComponent = false;
	TArray<FName> ComponentTags;

	// The actor this component belongs to: the first actor among its outers.
	AActor* GetOwner() const { return OwnerPrivate; }
	template <typename T>
	T* GetOwner() const
	{
		return Cast<T>(OwnerPrivate);
	}
	UWorld* GetWorld() const override;

	void RegisterComponent();
	void RegisterComponentWithWorld(UWorld* InWorld);
	void UnregisterComponent();
	void ReregisterComponent();
	bool IsRegistered() const { return bRegistered; }

	// Ends play, unregisters and destroys the component; weak pointers to it read
	// null afterwards. Children of a scene component are detached keeping their
	// world transform, or attached to its parent with bPromoteChildren.
	virtual void DestroyComponent(bool bPromoteChildren = false);
	bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

	virtual void InitializeComponent();
	virtual void UninitializeComponent();
	bool HasBeenInitialized() const { return bHasBeenInitialized; }
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasBegunPlay() const { return bHasBegunPlay; }

	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }

	virtual void Activate(bool bReset = false);
	virtual void Deactivate();
	void SetActive(bool bNewActive, bool bReset = false);
	bool IsActive() const { return bIsActive; }

	bool ComponentHasTag(FName Tag) const;

protected:
	virtual void OnRegister();
	virtual void OnUnregister();
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy);

private:
	friend class AActor;

	AActor* OwnerPrivate = nullptr;
	UWorld* WorldPrivate = nullptr;
	bool bRegistered = false;
	bool bHasBegunPlay = false;
	bool bHasBeenInitialized = false;
	bool bIsBeingDestroyed = false;
	bool bIsActive = false;
};
