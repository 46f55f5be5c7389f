// UPrimitiveComponent: a scene component with collision, materials and shadows.
//
// Registered primitives take part in the world's traces: a trace is blocked by a
// primitive whose collision includes queries and whose response to the trace's
// channel is Block, unless the query ignores it or its actor.
#pragma once

#include "Components/SceneComponent.h"
#include "CoreMinimal.h"
#include "Collision/PrimitiveTrace.h"
#include "Math/Box.h"
#include "Engine/CollisionProfile.h"
#include "UObject/ObjectPtr.h"

class FCollisionScene;
class UMaterialInterface;
struct FCollisionQueryParams;

class UPrimitiveComponent : public USceneComponent
{
	UCLASS_BODY(UPrimitiveComponent, USceneComponent)

public:
	UPrimitiveComponent();

	// Collision
	virtual void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	virtual ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	bool IsCollisionEnabled() const { return CollisionEnabled != ECollisionEnabled::NoCollision; }
	bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(GetCollisionEnabled()); }
	// Applies a named profile; an unknown name changes nothing.
	virtual void SetCollisionProfileName(FName InCollisionProfileName, bool bUpdateOverlaps = true);
	FName GetCollisionProfileName() const { return CollisionProfileName; }
	void SetCollisionObjectType(ECollisionChannel Channel);
	ECollisionChannel GetCollisionObjectType() const { return ObjectType; }
	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const
	{
		return ResponseToChannels.GetResponse(Channel);
	}
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const { return ResponseToChannels; }
	void SetGenerateOverlapEvents(bool bInGenerateOverlapEvents) { bGenerateOverlapEvents = bInGenerateOverlapEvents; }
	bool GetGenerateOverlapEvents() const { return bGenerateOverlapEvents; }

	// Traces the segment against this component's own collision shape, ignoring
	// its collision settings (the world checks those). Fills ImpactPoint,
	// ImpactNormal, Time and Distance; false when the segment misses.
	virtual bool LineTraceComponent(FHitResult& OutHit, const FVector Start, const FVector End,
		const FCollisionQueryParams& Params);

	// The first contact of the segment with this component's collision shape at
	// a time not above MaxTime. Each kind of primitive gives its own shape; the
	// default has none. Vertical segments meet height fields and meshes exactly
	// at the surface height under them.
	virtual bool TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime, bool bTraceComplex,
		FPrimitiveTraceResult& OutResult) const;

	// World bounds of what this component collides with (invalid when nothing).
	virtual FBox GetCollisionBounds() const;

	// Materials
	virtual int32 GetNumMaterials() const;
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
	TArray<TObjectPtr<UMaterialInterface>> OverrideMaterials;

	// Shadows and lighting flags; the calls of SetCastShadow are counted for tests.
	void SetCastShadow(bool NewCastShadow);
	void SetCastHiddenShadow(bool NewCastHiddenShadow) { bCastHiddenShadow = NewCastHiddenShadow; }
	void SetAffectDistanceFieldLighting(bool NewAffectDistanceFieldLighting);
	void SetReceivesDecals(bool bNewReceivesDecals) { bReceivesDecals = bNewReceivesDecals; }
	int32 GetSetCastShadowCallCount() const { return SetCastShadowCalls; }
	bool CastShadow = true;
	bool bCastDynamicShadow = true;
	bool bCastStaticShadow = true;
	bool bCastHiddenShadow = false;
	bool bCastShadowAsTwoSided = false;
	bool bAffectDistanceFieldLighting = true;
	bool bReceivesDecals = true;

protected:
	void OnRegister() override;
	void OnUnregister() override;
	void OnUpdateTransform() override;
	// Tells the world that GetCollisionBounds may have changed.
	void MarkCollisionDirty();

private:
	friend class FCollisionScene;

	int32 CollisionSceneSlot = -1;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::QueryAndPhysics;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer ResponseToChannels;
	FName CollisionProfileName;
	bool bGenerateOverlapEvents = true;
	int32 SetCastShadowCalls = 0;
};
