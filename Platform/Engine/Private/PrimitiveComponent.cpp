#include "Components/PrimitiveComponent.h"

#include "Collision/CollisionScene.h"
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
	OutHit = FHitResult(Start, End);
	if (!TraceLineSegment(Start, End, 1.0, Params.bTraceComplex, Result))
	{
		return false;
	}
	OutHit.bBlockingHit = true;
	OutHit.bStartPenetrating = Result.bStartPenetrating;
	OutHit.Time = static_cast<float>(Result.Time);
	OutHit.Distance = static_cast<float>((End - Start).Size() * Result.Time);
	OutHit.ImpactPoint = Result.ImpactPoint;
	OutHit.Location = Result.ImpactPoint;
	OutHit.ImpactNormal = Result.ImpactNormal;
	OutHit.Normal = Result.ImpactNormal;
	OutHit.PenetrationDepth = static_cast<float>(Result.PenetrationDepth);
	OutHit.FaceIndex = Result.FaceIndex;
	OutHit.Component = this;
	OutHit.HitActor = GetOwner();
	return true;
}

bool UPrimitiveComponent::TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime, bool bTraceComplex,
	FPrimitiveTraceResult& OutResult) const
{
	(void)Start;
	(void)End;
	(void)MaxTime;
	(void)bTraceComplex;
	(void)OutResult;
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
	if (CollisionSceneSlot >= 0)
	{
		if (UWorld* World = GetWorld())
		{
			World->GetCollisionScene().UpdatePrimitive(this);
		}
	}
}
