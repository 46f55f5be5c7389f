/*
 * Keeps a tree of components and works out each one's world transform from its relative parts and
 * its parent's world transform. World-space setters convert their input to parent space and end in
 * the relative setters, which check whether movement is allowed and then call
 * UpdateComponentToWorld to refresh the component and everything below it. Attaching and detaching
 * edit the parent and child links together, then choose relative values that keep, snap or leave
 * the placement. Destruction unhooks the component from its children, its parent and its owner.
 */
#include "Components/SceneComponent.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"

// Rotation is stored both as a rotator and as a quaternion, and the two must describe the same
// turn. Zero angles and the identity do.
USceneComponent::USceneComponent()
	: RelativeLocation(0.0, 0.0, 0.0)
	, RelativeRotation(0.0, 0.0, 0.0)
	, RelativeQuat(FQuat::Identity)
	, RelativeScale3D(1.0, 1.0, 1.0)
{
}

// ---- Attachment ----

void USceneComponent::AttachUnchecked(USceneComponent* InParent, FName InSocketName)
{
	// Leaving the old parent first keeps the component in at most one child list. It also clears
	// the socket name, so the new name has to be set afterwards.
	RemoveFromParent();
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (InParent)
	{
		InParent->AttachChildren.Add(this);
	}
}

void USceneComponent::RemoveFromParent()
{
	if (AttachParent)
	{
		AttachParent->AttachChildren.Remove(this);
		AttachParent = nullptr;
		AttachSocketName = NAME_None;
	}
}

void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	// Attaching to itself or to a descendant would close a loop, and UpdateComponentToWorld would
	// then recurse without end. A null parent is accepted and just detaches.
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
	{
		return;
	}
	AttachUnchecked(InParent, InSocketName);
	// The relative values are kept, so the component may move in the world when its parent
	// changes.
	UpdateComponentToWorld();
}

bool USceneComponent::AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules,
	FName InSocketName)
{
	if (!InParent || InParent == this || InParent->IsAttachedTo(this))
	{
		return false;
	}
	// The links change first, but ComponentToWorld stays as it was until SetRelativeParts
	// recomputes it.
	const FTransform OldWorld = ComponentToWorld;
	AttachUnchecked(InParent, InSocketName);
	const FTransform ParentWorld = InParent->GetComponentTransform();
	// The relative transform that would leave the component where it was. With an old world x of
	// 100 and an unrotated, unscaled parent at x 30, the relative x is 70.
	const FTransform KeptWorld = OldWorld.GetRelativeTransform(ParentWorld);

	FVector NewLocation = RelativeLocation;
	FQuat NewQuat = RelativeQuat;
	FVector NewScale = RelativeScale3D;
	// Location, rotation and scale each follow their own rule. The new values start out as the
	// current relative ones, so KeepRelative has nothing to do.
	switch (AttachmentRules.LocationRule)
	{
	case EAttachmentRule::KeepWorld: NewLocation = KeptWorld.GetLocation(); break;
	case EAttachmentRule::SnapToTarget: NewLocation = FVector::ZeroVector; break;
	case EAttachmentRule::KeepRelative: break;
	}
	switch (AttachmentRules.RotationRule)
	{
	case EAttachmentRule::KeepWorld: NewQuat = KeptWorld.GetRotation(); break;
	case EAttachmentRule::SnapToTarget: NewQuat = FQuat::Identity; break;
	case EAttachmentRule::KeepRelative: break;
	}
	switch (AttachmentRules.ScaleRule)
	{
	case EAttachmentRule::KeepWorld: NewScale = KeptWorld.GetScale3D(); break;
	case EAttachmentRule::SnapToTarget: NewScale = FVector::OneVector; break;
	case EAttachmentRule::KeepRelative: break;
	}
	SetRelativeParts(NewLocation, NewQuat, NewScale);
	return true;
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	// Without a parent, relative and world are the same, so the old world parts can be stored
	// directly as relative ones. Under a parent at x 30, a relative x of 70 becomes 100. A part
	// that is not kept retains its relative number, which now counts as a world value.
	const FTransform OldWorld = ComponentToWorld;
	RemoveFromParent();
	FVector NewLocation = RelativeLocation;
	FQuat NewQuat = RelativeQuat;
	FVector NewScale = RelativeScale3D;
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		NewLocation = OldWorld.GetLocation();
	}
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
	{
		NewQuat = OldWorld.GetRotation();
	}
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
	{
		NewScale = OldWorld.GetScale3D();
	}
	SetRelativeParts(NewLocation, NewQuat, NewScale);
}

AActor* USceneComponent::GetAttachParentActor() const
{
	return AttachParent ? AttachParent->GetOwner() : nullptr;
}

USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
	// An index outside the list gives null.
	return ChildIndex >= 0 && ChildIndex < AttachChildren.Num() ? AttachChildren[ChildIndex] : nullptr;
}

void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	Children.Reset();
	for (USceneComponent* Child : AttachChildren)
	{
		Children.Add(Child);
	}
	if (bIncludeAllDescendants)
	{
		// The array grows while it is walked, which visits the tree level by level: children B and
		// C, with D below B, come out as B, C, D. An index is used because adding can move the
		// storage.
		for (int32 Index = 0; Index < Children.Num(); ++Index)
		{
			for (USceneComponent* Grandchild : Children[Index]->AttachChildren)
			{
				Children.Add(Grandchild);
			}
		}
	}
}

bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	// The walk begins at the parent, so a component does not count as attached to itself; the
	// attach methods test for that case separately.
	for (const USceneComponent* Parent = AttachParent; Parent; Parent = Parent->AttachParent)
	{
		if (Parent == TestComp)
		{
			return true;
		}
	}
	return false;
}

// ---- Transform ----

bool USceneComponent::StartMove(FHitResult* OutSweepHitResult)
{
	// Sweeps are not performed: a given hit result only reports no hit.
	if (OutSweepHitResult)
	{
		OutSweepHitResult->Reset();
	}
	return CanMoveNow();
}

bool USceneComponent::CanMoveNow()
{
	// A static component moves freely until it is registered in a world where play has begun.
	// After that each attempt is refused and counted.
	if (Mobility == EComponentMobility::Static && IsRegistered())
	{
		const UWorld* World = GetWorld();
		if (World && World->HasBegunPlay())
		{
			++RefusedMoveCount;
			return false;
		}
	}
	return true;
}

void USceneComponent::SetRelativeParts(const FVector& NewLocation, const FQuat& NewQuat, const FVector& NewScale)
{
	RelativeLocation = NewLocation;
	// The rotator is rebuilt only when the quaternion really changes. A yaw entered as 270 would
	// come back from the quaternion as -90, so a mere location change must not rewrite it.
	if (!(NewQuat == RelativeQuat))
	{
		RelativeQuat = NewQuat;
		RelativeRotation = NewQuat.Rotator();
	}
	RelativeScale3D = NewScale;
	UpdateComponentToWorld();
}

void USceneComponent::UpdateComponentToWorld()
{
	const FTransform Relative(RelativeQuat, RelativeLocation, RelativeScale3D);
	// The relative transform is applied first, then the parent's. Under a parent at x 100 with
	// scale 2, a relative x of 10 ends up at 120.
	ComponentToWorld = AttachParent ? Relative * AttachParent->GetComponentTransform() : Relative;
	// Runs once this component's own world transform is final but before its children are
	// refreshed, so an override must not count on theirs.
	OnUpdateTransform();
	for (USceneComponent* Child : AttachChildren)
	{
		// Children read the transform just computed above, so the parent has to be done first.
		Child->UpdateComponentToWorld();
	}
}

void USceneComponent::OnUpdateTransform()
{
}

FTransform USceneComponent::GetRelativeTransform() const
{
	return FTransform(RelativeQuat, RelativeLocation, RelativeScale3D);
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool, FHitResult* OutSweepHitResult,
	ETeleportType)
{
	if (StartMove(OutSweepHitResult))
	{
		SetRelativeParts(NewLocation, RelativeQuat, RelativeScale3D);
	}
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool, FHitResult* OutSweepHitResult,
	ETeleportType)
{
	if (StartMove(OutSweepHitResult))
	{
		// Stored directly rather than through SetRelativeParts, so the caller's angles survive
		// exactly as given instead of being derived from the quaternion.
		RelativeRotation = NewRotation;
		RelativeQuat = NewRotation.Quaternion();
		UpdateComponentToWorld();
	}
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool, FHitResult* OutSweepHitResult,
	ETeleportType)
{
	if (StartMove(OutSweepHitResult))
	{
		SetRelativeParts(RelativeLocation, NewRotation, RelativeScale3D);
	}
}

void USceneComponent::SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool,
	FHitResult* OutSweepHitResult, ETeleportType)
{
	if (StartMove(OutSweepHitResult))
	{
		RelativeLocation = NewLocation;
		RelativeRotation = NewRotation;
		RelativeQuat = NewRotation.Quaternion();
		// Both parts are stored before the single update, so the subtree is recomputed once and
		// the transform hook does not see a half-made move.
		UpdateComponentToWorld();
	}
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	if (CanMoveNow())
	{
		SetRelativeParts(RelativeLocation, RelativeQuat, NewScale3D);
	}
}

void USceneComponent::SetRelativeTransform(const FTransform& NewTransform, bool, FHitResult* OutSweepHitResult,
	ETeleportType)
{
	if (StartMove(OutSweepHitResult))
	{
		SetRelativeParts(NewTransform.GetLocation(), NewTransform.GetRotation(), NewTransform.GetScale3D());
	}
}

void USceneComponent::AddRelativeLocation(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	SetRelativeLocation(RelativeLocation + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

FVector USceneComponent::GetForwardVector() const
{
	return ComponentToWorld.GetUnitAxis(EAxis::X);
}

FVector USceneComponent::GetRightVector() const
{
	return ComponentToWorld.GetUnitAxis(EAxis::Y);
}

FVector USceneComponent::GetUpVector() const
{
	return ComponentToWorld.GetUnitAxis(EAxis::Z);
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	// Takes the world point back into parent space: under a parent at x 100 with scale 2, world x
	// 120 becomes relative x 10.
	const FVector NewRelative =
		AttachParent ? AttachParent->GetComponentTransform().InverseTransformPosition(NewLocation) : NewLocation;
	SetRelativeLocation(NewRelative, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	// Without a parent the rotator is passed on untouched, which keeps its exact angles. With one,
	// the conversion has to go through quaternions.
	if (!AttachParent)
	{
		SetRelativeRotation(NewRotation, bSweep, OutSweepHitResult, Teleport);
		return;
	}
	SetWorldRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	// World rotation is the parent's times the relative one, so the parent's inverse goes on the
	// left. With the parent at yaw 90, a wanted yaw of 120 gives a relative 30.
	const FQuat NewRelative =
		AttachParent ? AttachParent->GetComponentTransform().GetRotation().Inverse() * NewRotation : NewRotation;
	SetRelativeRotation(NewRelative, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep,
	FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Tested up front so that a refused call is counted once; the two setters below would each
	// count it.
	if (!CanMoveNow())
	{
		return;
	}
	SetWorldRotation(NewRotation, bSweep, OutSweepHitResult, Teleport);
	SetWorldLocation(NewLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	// Scale is divided out axis by axis: for a wanted 3 under a parent scale of 2, the relative
	// scale is 1.5.
	const FVector NewRelative = AttachParent
		? NewScale * FTransform::SafeReciprocal(AttachParent->GetComponentTransform().GetScale3D())
		: NewScale;
	SetRelativeScale3D(NewRelative);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	const FTransform NewRelative =
		AttachParent ? NewTransform.GetRelativeTransform(AttachParent->GetComponentTransform()) : NewTransform;
	SetRelativeTransform(NewRelative, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	SetWorldLocation(GetComponentLocation() + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult,
	ETeleportType Teleport)
{
	// The delta stands on the left, so it turns about the world axes after the current rotation
	// rather than about the component's own axes.
	SetWorldRotation(DeltaRotation.Quaternion() * GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

// ---- Visibility ----

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	bVisible = bNewVisibility;
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			// The whole subtree takes the new value. A child's earlier setting is not remembered,
			// so hiding and showing a parent this way also shows children that were hidden on
			// their own.
			Child->SetVisibility(bNewVisibility, true);
		}
	}
}

void USceneComponent::SetHiddenInGame(bool NewHidden, bool bPropagateToChildren)
{
	bHiddenInGame = NewHidden;
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : AttachChildren)
		{
			Child->SetHiddenInGame(NewHidden, true);
		}
	}
}

// ---- Registration and destruction ----

void USceneComponent::OnRegister()
{
	UActorComponent::OnRegister();
	// Gives derived OnRegister code a current world transform to work from; UPrimitiveComponent
	// relies on this when it joins the collision scene.
	UpdateComponentToWorld();
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	if (bPromoteChildren && AttachParent)
	{
		// A copy is walked because each attach takes the child out of AttachChildren. The children
		// move up to this component's parent and stay where they are in the world.
		TArray<USceneComponent*> Children = AttachChildren;
		for (USceneComponent* Child : Children)
		{
			Child->AttachToComponent(AttachParent, FAttachmentTransformRules::KeepWorldTransform);
		}
	}
	UActorComponent::DestroyComponent(bPromoteChildren);
}

void USceneComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	UActorComponent::OnComponentDestroyed(bDestroyingHierarchy);
	// Copied for the same reason: detaching edits the original list. Children still attached at
	// this point become roots of their own and keep their world placement.
	TArray<USceneComponent*> Children = AttachChildren;
	for (USceneComponent* Child : Children)
	{
		Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
	RemoveFromParent();
	AActor* Owner = GetOwner();
	if (Owner && Owner->GetRootComponent() == this)
	{
		// The owner must not go on pointing at a destroyed root.
		Owner->RootComponent = nullptr;
	}
}
