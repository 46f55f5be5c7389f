// A solid box that stands in the way of the set-up's traces.
#pragma once

#include "Components/BoxComponent.h"
#include "GameFramework/Actor.h"

/** Half size 50 unless changed; blocks every trace channel. */
class ATraceObstacle : public AActor
{
	UCLASS_BODY(ATraceObstacle, AActor)

public:
	ATraceObstacle()
	{
		Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
		Box->SetBoxExtent(FVector(50.0, 50.0, 50.0));
		Box->SetCollisionProfileName(TEXT("BlockAllDynamic"));
		RootComponent = Box;
	}

	UBoxComponent* Box = nullptr;
};
