// FHitResult: what a trace found.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

// Carries the outcome of a trace, starting out as a miss: Time is 1 and bBlockingHit is false. The
// component and actor are held weakly, so a stored result does not keep them alive.
class AActor;
class UPrimitiveComponent;

struct FHitResult
{
	FHitResult() = default;
	explicit FHitResult(float InTime)
		: Time(InTime)
	{
	}
	FHitResult(const FVector& Start, const FVector& End)
		: TraceStart(Start)
		, TraceEnd(End)
	{
	}

	void Init() { *this = FHitResult(); }

	// Saves both ends first because the assignment overwrites the whole structure. Reset(0.5f)
	// gives Time 0.5 with the ends kept, while passing false as well zeroes them.
	void Reset(float InTime = 1.0f, bool bPreserveTraceData = true)
	{
		const FVector SavedStart = TraceStart;
		const FVector SavedEnd = TraceEnd;
		*this = FHitResult(InTime);
		if (bPreserveTraceData)
		{
			TraceStart = SavedStart;
			TraceEnd = SavedEnd;
		}
	}

	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;
	// A trace that began inside something is excluded, even when bBlockingHit is set.
	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }

	int32 FaceIndex = -1;
	// Fraction of the way from TraceStart to TraceEnd.
	float Time = 1.0f;
	float Distance = 0.0f;
	FVector Location{0.0, 0.0, 0.0};
	FVector ImpactPoint{0.0, 0.0, 0.0};
	FVector Normal{0.0, 0.0, 0.0};
	FVector ImpactNormal{0.0, 0.0, 0.0};
	FVector TraceStart{0.0, 0.0, 0.0};
	FVector TraceEnd{0.0, 0.0, 0.0};
	float PenetrationDepth = 0.0f;
	int32 Item = -1;
	int32 ElementIndex = -1;
	bool bBlockingHit = false;
	bool bStartPenetrating = false;
	FName BoneName;
	FName MyBoneName;
	TWeakObjectPtr<UPrimitiveComponent> Component;
	// The component's owner; GetActor() reads it.
	TWeakObjectPtr<AActor> HitActor;
};
