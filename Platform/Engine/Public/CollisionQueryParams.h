// Parameters of a collision query: the trace tag, complex or simple collision,
// and the actors and components to pass through.
#pragma once

#include "CoreMinimal.h"
#include "Engine/CollisionTypes.h"

#if __has_include("Stats/Stats.h")
#include "Stats/Stats.h"
#endif

class AActor;
class UPrimitiveComponent;

#ifndef SCENE_QUERY_STAT
#define SCENE_QUERY_STAT(StatName) TStatId()
#endif

enum class EQueryMobilityType
{
	Any,
	Static,
	Dynamic,
};

struct FCollisionQueryParams
{
	FCollisionQueryParams() = default;
	FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr);
	FCollisionQueryParams(FName InTraceTag, const TStatId& InStatId, bool bInTraceComplex = false,
		const AActor* InIgnoreActor = nullptr);

	void AddIgnoredActor(const AActor* InIgnoreActor);
	template <typename AllocatorType>
	void AddIgnoredActors(const TArray<AActor*, AllocatorType>& InIgnoreActors)
	{
		for (const AActor* Actor : InIgnoreActors)
		{
			AddIgnoredActor(Actor);
		}
	}
	void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
	template <typename AllocatorType>
	void AddIgnoredComponents(const TArray<UPrimitiveComponent*, AllocatorType>& InIgnoreComponents)
	{
		for (const UPrimitiveComponent* Component : InIgnoreComponents)
		{
			AddIgnoredComponent(Component);
		}
	}
	void ClearIgnoredActors() { IgnoredActors.Reset(); }
	void ClearIgnoredComponents() { IgnoredComponents.Reset(); }
	void ClearIgnoredSourceObjects()
	{
		ClearIgnoredActors();
		ClearIgnoredComponents();
	}

	// Each ignored object as (registry slot << 32 | serial number), sorted.
	const TArray<uint64>& GetIgnoredActors() const { return IgnoredActors; }
	const TArray<uint64>& GetIgnoredComponents() const { return IgnoredComponents; }
	bool IsActorIgnored(const AActor* Actor) const;
	bool IsComponentIgnored(const UPrimitiveComponent* Component) const;

	FName TraceTag;
	FName OwnerTag;
	bool bTraceComplex = false;
	bool bFindInitialOverlaps = true;
	bool bReturnFaceIndex = false;
	bool bReturnPhysicalMaterial = false;
	bool bIgnoreBlocks = false;
	bool bIgnoreTouches = false;
	bool bSkipNarrowPhase = false;
	bool bTraceIntoSubComponents = true;
	EQueryMobilityType MobilityType = EQueryMobilityType::Any;

	static FCollisionQueryParams DefaultQueryParam;

private:
	// Sorted, so a trace that ignores every wall box of the world still looks
	// each candidate up quickly.
	TArray<uint64> IgnoredActors;
	TArray<uint64> IgnoredComponents;
};

// The trace's own response to each object channel; the default blocks all.
struct FCollisionResponseParams
{
	FCollisionResponseParams(ECollisionResponse DefaultResponse = ECR_Block)
		: CollisionResponse(DefaultResponse)
	{
	}
	FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer)
		: CollisionResponse(ResponseContainer)
	{
	}

	FCollisionResponseContainer CollisionResponse;

	static FCollisionResponseParams DefaultResponseParam;
};
