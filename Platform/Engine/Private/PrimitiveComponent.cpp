/*
 * Gives a primitive its collision settings, material overrides and link to the world's collision
 * scene. Registering adds the component to that scene and unregistering removes it, while a
 * transform change in between refreshes its entry there. A trace of a single component goes
 * through the virtual TraceLineSegment, and MakeBlockingHit turns the shape's result into a full
 * hit. The base class has no shape of its own, so derived classes supply the segment test and the
 * bounds.
 */
#include "Components/PrimitiveComponent.h"

#include "Collision/CollisionScene.h"
#include "Collision/SegmentTests.h"
#include "CollisionQueryParams.h"
#include "Engine/World.h"

UPrimitiveComponent::UPrimitiveComponent()
	: CollisionProfileName(UCollisionProfile::CustomCollisionProfileName)
{
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	CollisionEnabled = NewType;
}

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	FCollisionProfileTemplate Template;
	// An unknown profile name returns before any member is written, so the previous settings stay
	// intact.
	if (!UCollisionProfile::Get()->GetProfileTemplate(InCollisionProfileName, Template))
	{
		return;
	}
	CollisionProfileName = Template.Name;
	CollisionEnabled = Template.CollisionEnabled;
	ObjectType = Template.ObjectType;
	ResponseToChannels = Template.ResponseToChannels;
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
	ObjectType = Channel;
	// A setting changed by hand may no longer match the named profile, so the name falls back to
	// the custom one.
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	ResponseToChannels.SetResponse(Channel, NewResponse);
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
	ResponseToChannels.SetAllChannels(NewResponse);
	CollisionProfileName = UCollisionProfile::CustomCollisionProfileName;
}

bool UPrimitiveComponent::LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
	const FCollisionQueryParams& Params)
{
	FPrimitiveTraceResult Result;
	// The finiteness check runs first, so shape tests reached from here get only finite segments.
	// A limit of 1.0 covers the whole segment.
	if (!UE::Collision::IsTraceableSegment(Start, End) || !TraceLineSegment(Start, End, 1.0, Params.bTraceComplex, Result))
	{
		OutHit = FHitResult(Start, End);
		return false;
	}
	OutHit = MakeBlockingHit(Result, this, Start, End);
	return true;
}

FHitResult MakeBlockingHit(const FPrimitiveTraceResult& Result, UPrimitiveComponent* Component, const FVector& Start,
	const FVector& End)
{
	FHitResult Hit(Start, End);
	Hit.bBlockingHit = true;
	Hit.bStartPenetrating = Result.bStartPenetrating;
	Hit.Time = static_cast<float>(Result.Time);
	// Multiplied in double before narrowing: a hit at Time 0.25 on a 200 unit segment gives a
	// Distance of 50.
	Hit.Distance = static_cast<float>((End - Start).Size() * Result.Time);
	Hit.ImpactPoint = Result.ImpactPoint;
	Hit.Location = Result.ImpactPoint;
	Hit.ImpactNormal = Result.ImpactNormal;
	Hit.Normal = Result.ImpactNormal;
	Hit.PenetrationDepth = static_cast<float>(Result.PenetrationDepth);
	Hit.FaceIndex = Result.FaceIndex;
	Hit.Component = Component;
	// Component is dereferenced here, so it must not be null.
	Hit.HitActor = Component->GetOwner();
	return Hit;
}

bool UPrimitiveComponent::TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime, bool bTraceComplex,
	FPrimitiveTraceResult& OutResult) const
{
	(void)Start;
	(void)End;
	(void)MaxTime;
	(void)bTraceComplex;
	(void)OutResult;
	// Without an override the component is never hit by LineTraceComponent.
	return false;
}

FBox UPrimitiveComponent::GetCollisionBounds() const
{
	return FBox();
}

int32 UPrimitiveComponent::GetNumMaterials() const
{
	return OverrideMaterials.Num();
}

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32 ElementIndex) const
{
	return ElementIndex >= 0 && ElementIndex < OverrideMaterials.Num() ? OverrideMaterials[ElementIndex].Get() : nullptr;
}

void UPrimitiveComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
	{
		return;
	}
	if (ElementIndex >= OverrideMaterials.Num())
	{
		// Setting index 3 on an empty array grows it to 4 entries, which GetNumMaterials then
		// reports.
		OverrideMaterials.SetNum(ElementIndex + 1);
	}
	OverrideMaterials[ElementIndex] = Material;
}

void UPrimitiveComponent::SetCastShadow(bool NewCastShadow)
{
	++SetCastShadowCalls;
	CastShadow = NewCastShadow;
}

void UPrimitiveComponent::SetAffectDistanceFieldLighting(bool NewAffectDistanceFieldLighting)
{
	bAffectDistanceFieldLighting = NewAffectDistanceFieldLighting;
}

void UPrimitiveComponent::OnRegister()
{
	USceneComponent::OnRegister();
	if (UWorld* World = GetWorld())
	{
		World->GetCollisionScene().AddPrimitive(this);
	}
}

void UPrimitiveComponent::OnUnregister()
{
	// Leaves the scene before the base class unregisters, the reverse of the order in OnRegister.
	if (UWorld* World = GetWorld())
	{
		World->GetCollisionScene().RemovePrimitive(this);
	}
	USceneComponent::OnUnregister();
}

void UPrimitiveComponent::OnUpdateTransform()
{
	USceneComponent::OnUpdateTransform();
	MarkCollisionDirty();
}

void UPrimitiveComponent::MarkCollisionDirty()
{
	// A negative slot means there is no scene entry to refresh, so the call does nothing.
	if (CollisionSceneSlot >= 0)
	{
		if (UWorld* World = GetWorld())
		{
			World->GetCollisionScene().UpdatePrimitive(this);
		}
	}
}
