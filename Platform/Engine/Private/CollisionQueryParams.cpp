#include "CollisionQueryParams.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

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

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
	if (InIgnoreActor)
	{
		IgnoredActors.AddUnique(FWeakObjectPtr(InIgnoreActor));
	}
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
	if (InIgnoreComponent)
	{
		IgnoredComponents.AddUnique(FWeakObjectPtr(InIgnoreComponent));
	}
}

bool FCollisionQueryParams::IsActorIgnored(const AActor* Actor) const
{
	if (!Actor || IgnoredActors.Num() == 0)
	{
		return false;
	}
	const FWeakObjectPtr Candidate(Actor);
	return IgnoredActors.Contains(Candidate);
}

bool FCollisionQueryParams::IsComponentIgnored(const UPrimitiveComponent* Component) const
{
	if (!Component || IgnoredComponents.Num() == 0)
	{
		return false;
	}
	const FWeakObjectPtr Candidate(Component);
	return IgnoredComponents.Contains(Candidate);
}
