/*
 * Builds the parameters of a collision query and keeps its ignore lists. Each ignored actor or
 * component is reduced to a 64-bit key in a sorted array, so a membership test during a trace is a
 * binary search.
 */
#include "CollisionQueryParams.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

#include <algorithm>

FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
	: TraceTag(InTraceTag)
	, bTraceComplex(bInTraceComplex)
{
	AddIgnoredActor(InIgnoreActor);
}

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, const TStatId& InStatId, bool bInTraceComplex,
	const AActor* InIgnoreActor)
	: FCollisionQueryParams(InTraceTag, bInTraceComplex, InIgnoreActor)
{
	(void)InStatId;
}

namespace
{
	uint64 ObjectKey(const UObject* Object)
	{
		// The id fills the high half and the serial number the low half: id 2 with serial 5 gives
		// 0x200000005. The cast to uint32 stops a negative serial from spreading its sign bits
		// over the id.
		return (static_cast<uint64>(Object->GetUniqueID()) << 32) | static_cast<uint32>(Object->GetSerialNumber());
	}

	void InsertSorted(TArray<uint64>& Keys, uint64 Key)
	{
		const uint64* Found = std::lower_bound(Keys.GetData(), Keys.GetData() + Keys.Num(), Key);
		const int32 Index = static_cast<int32>(Found - Keys.GetData());
		// For key 3 in {1, 5} the index is 1. A key already there is skipped, so the array stays
		// sorted and free of duplicates.
		if (Index == Keys.Num() || Keys[Index] != Key)
		{
			Keys.Insert(Key, Index);
		}
	}

	bool ContainsSorted(const TArray<uint64>& Keys, const UObject* Object)
	{
		// Null must be turned away here, because ObjectKey dereferences the object.
		if (!Object || Keys.Num() == 0)
		{
			return false;
		}
		return std::binary_search(Keys.GetData(), Keys.GetData() + Keys.Num(), ObjectKey(Object));
	}
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
	if (InIgnoreActor)
	{
		InsertSorted(IgnoredActors, ObjectKey(InIgnoreActor));
	}
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
	if (InIgnoreComponent)
	{
		InsertSorted(IgnoredComponents, ObjectKey(InIgnoreComponent));
	}
}

bool FCollisionQueryParams::IsActorIgnored(const AActor* Actor) const
{
	return ContainsSorted(IgnoredActors, Actor);
}

bool FCollisionQueryParams::IsComponentIgnored(const UPrimitiveComponent* Component) const
{
	return ContainsSorted(IgnoredComponents, Component);
}
