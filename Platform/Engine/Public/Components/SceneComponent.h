// USceneComponent: a component with a transform, attached in a hierarchy.
//
// The world transform is the relative transform composed with the parent's world
// transform, scale included, and is kept current: moving or rescaling a parent
// moves its children. World setters on an attached component convert through
// the parent, also before registration. A registered Static component does not
// move once play has begun: the move is refused and counted.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Engine/HitResult.h"

// Places a component in a tree and answers where it is in the world. The position is held twice:
// as relative parts, which belong to this component, and as ComponentToWorld, the composed result
// that the world getters return without recomputing. A change to the relative parts, or to any
// ancestor, therefore has to reach ComponentToWorld before the next read. The tree is held as raw
// pointers in both directions, with the parent in AttachParent and the direct children in
// AttachChildren, so both ends of a link must change together.
class USceneComponent : public UActorComponent
{
	UCLASS_BODY(USceneComponent, UActorComponent)

public:
	USceneComponent();

	EComponentMobility::Type Mobility = EComponentMobility::Movable;
	// Only stores the value: no check is made, nothing moves, and the children keep their own
	// mobility.
	void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }
	EComponentMobility::Type GetMobility() const { return Mobility; }
	// False for Stationary as well as Static, so this is a narrower test than the refusal of
	// moves, which concerns Static alone.
	bool IsMovable() const { return Mobility == EComponentMobility::Movable; }

	// Attachment
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	bool AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules,
		FName InSocketName = NAME_None);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	// Null while the component is attached to nothing.
	USceneComponent* GetAttachParent() const { return AttachParent; }
	AActor* GetAttachParentActor() const;
	// Hands out the live array, not a copy. A loop that attaches or detaches children while
	// walking it changes the array under itself, so copy it first.
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	// Counts direct children only; grandchildren are in their own parents' arrays.
	int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
	USceneComponent* GetChildComponent(int32 ChildIndex) const;
	void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
	bool IsAttachedTo(const USceneComponent* TestComp) const;
	FName GetAttachSocketName() const { return AttachSocketName; }

	// Relative transform
	FVector GetRelativeLocation() const { return RelativeLocation; }
	FRotator GetRelativeRotation() const { return RelativeRotation; }
	FVector GetRelativeScale3D() const { return RelativeScale3D; }
	FTransform GetRelativeTransform() const;
	void SetRelativeLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(FVector NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddRelativeLocation(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);

	// World transform
	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	// The same reference as GetComponentTransform. It refers to the member, so a later move shows
	// through it; copy the transform to remember an old position.
	const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	// Worked out from the stored transform, not from the angles a caller once set. Yaw 370 and yaw
	// 10 are one orientation, so compare orientations rather than raw angles.
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	FVector GetForwardVector() const;
	FVector GetRightVector() const;
	FVector GetUpVector() const;
	void SetWorldLocation(FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldScale3D(FVector NewScale);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddWorldOffset(FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddWorldRotation(FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);

	// Visibility. Neither flag changes collision; IsVisible is both together.
	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	// Flips bVisible alone, not the result of IsVisible. With bVisible and bHiddenInGame both
	// true, the call asks for bVisible false, and a second call asks for true again, yet IsVisible
	// is false throughout. When propagating, one value is passed on, not a separate flip for each
	// child.
	void ToggleVisibility(bool bPropagateToChildren = false) { SetVisibility(!bVisible, bPropagateToChildren); }
	void SetHiddenInGame(bool NewHidden, bool bPropagateToChildren = false);
	bool GetVisibleFlag() const { return bVisible; }
	// Reads only this component's own flags, so a hidden parent does not by itself make the result
	// false.
	virtual bool IsVisible() const { return bVisible && !bHiddenInGame; }
	// Public, so it can be written directly, but a direct write changes this component only;
	// SetHiddenInGame is the way to include the children.
	bool bHiddenInGame = false;

	void DestroyComponent(bool bPromoteChildren = false) override;

	// Moves refused because the component is Static, registered and in play.
	int32 GetRefusedMoveCount() const { return RefusedMoveCount; }

protected:
	void OnRegister() override;
	void OnComponentDestroyed(bool bDestroyingHierarchy) override;
	// Called whenever the world transform changed.
	virtual void OnUpdateTransform();

private:
	friend class AActor;

	bool CanMoveNow();
	bool StartMove(FHitResult* OutSweepHitResult);
	void SetRelativeParts(const FVector& NewLocation, const FQuat& NewQuat, const FVector& NewScale);
	void UpdateComponentToWorld();
	void AttachUnchecked(USceneComponent* InParent, FName InSocketName);
	void RemoveFromParent();

	FVector RelativeLocation;
	FRotator RelativeRotation;
	// The relative rotation in a second form beside RelativeRotation. Code that changes one must
	// change the other, because GetRelativeRotation returns only the rotator.
	FQuat RelativeQuat;
	FVector RelativeScale3D;
	// A cached result. Writing a relative part without refreshing this leaves the world getters
	// returning the old place.
	FTransform ComponentToWorld;
	// Not an owning pointer: it does not keep the parent alive, so the link has to be cleared
	// before the parent goes away.
	USceneComponent* AttachParent = nullptr;
	FName AttachSocketName;
	TArray<USceneComponent*> AttachChildren;
	bool bVisible = true;
	int32 RefusedMoveCount = 0;
};
