// Small actors and a world fixture for the engine tests.
#pragma once

#include "Components/BoxComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Every lifecycle call of the recording actors, in the order it happened.
inline std::vector<std::string>& LifecycleLog()
{
	// As a static inside an inline function, the log is one object for the whole test program,
	// created on first use. It is not emptied between tests by itself; WorldTest::SetUp does that.
	static std::vector<std::string> Log;
	return Log;
}

class URecordingComponent : public USceneComponent
{
	UCLASS_BODY(URecordingComponent, USceneComponent)

public:
	URecordingComponent() { PrimaryComponentTick.bCanEverTick = true; }
	void BeginPlay() override
	{
		USceneComponent::BeginPlay();
		LifecycleLog().push_back(std::string(*GetName()) + "::BeginPlay");
	}
	void EndPlay(const EEndPlayReason::Type Reason) override
	{
		// Logged before the base call, and with the reason as a plain number, so that expected
		// lines can be written as text such as Part::EndPlay0.
		LifecycleLog().push_back(std::string(*GetName()) + "::EndPlay" + std::to_string(static_cast<int>(Reason)));
		USceneComponent::EndPlay(Reason);
	}
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override
	{
		USceneComponent::TickComponent(DeltaTime, TickType, ThisTickFunction);
		LifecycleLog().push_back(std::string(*GetName()) + "::Tick");
	}
};

// An actor whose root is a solid box of half size 50, and which logs its
// lifecycle under its own name.
class ARecordingActor : public AActor
{
	UCLASS_BODY(ARecordingActor, AActor)

public:
	ARecordingActor()
	{
		// Ticking has to be allowed in the constructor. AQuietActor's constructor runs after this
		// one and takes it back for the actor alone, so its Part goes on ticking.
		PrimaryActorTick.bCanEverTick = true;
		Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
		Box->SetBoxExtent(FVector(50.0, 50.0, 50.0));
		Box->SetCollisionProfileName(TEXT("BlockAllDynamic"));
		RootComponent = Box;
		Part = CreateDefaultSubobject<URecordingComponent>(TEXT("Part"));
		// Attached to the root so that Part moves with the box and can stand as its child in the
		// visibility test.
		Part->SetupAttachment(Box);
	}

	void BeginPlay() override
	{
		// The base call begins the components, so their lines come before the actor's own.
		AActor::BeginPlay();
		LifecycleLog().push_back(std::string(*GetName()) + "::BeginPlay");
		// The child is spawned with this flag at its default of false, so the chain ends after one
		// child.
		if (SpawnOnBeginPlay)
		{
			FActorSpawnParameters Params;
			Params.Name = TEXT("Child");
			GetWorld()->SpawnActor<ARecordingActor>(Params);
		}
	}
	void EndPlay(const EEndPlayReason::Type Reason) override
	{
		LifecycleLog().push_back(std::string(*GetName()) + "::EndPlay" + std::to_string(static_cast<int>(Reason)));
		AActor::EndPlay(Reason);
	}
	void Tick(float DeltaSeconds) override
	{
		LastDelta = DeltaSeconds;
		LifecycleLog().push_back(std::string(*GetName()) + "::Tick");
		AActor::Tick(DeltaSeconds);
		// An empty std::function tests false; calling it would throw, so actors without a callback
		// are skipped here.
		if (OnTick)
		{
			OnTick();
		}
	}

	UBoxComponent* Box = nullptr;
	URecordingComponent* Part = nullptr;
	float LastDelta = 0.0f;
	bool SpawnOnBeginPlay = false;
	// Runs after the logged tick: a test's spawns and destroys during play.
	std::function<void()> OnTick;
};

class AQuietActor : public ARecordingActor
{
	UCLASS_BODY(AQuietActor, ARecordingActor)

public:
	AQuietActor() { PrimaryActorTick.bCanEverTick = false; }
};

class WorldTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Cleared before the world exists, so the log holds only what this test causes.
		LifecycleLog().clear();
		World = UWorld::CreateWorld();
	}
	void TearDown() override
	{
		// Null when a test has destroyed the world itself and cleared the pointer.
		if (World)
		{
			World->DestroyWorld();
		}
	}

	// The name given here is the prefix under which the actor logs, so tests that read the log
	// choose names they can tell apart.
	template <typename T = ARecordingActor>
	T* Spawn(const TCHAR* Name, const FVector& Location = FVector::ZeroVector)
	{
		FActorSpawnParameters Params;
		Params.Name = Name;
		return World->SpawnActor<T>(Location, FRotator(0.0, 0.0, 0.0), Params);
	}

	// The trace's return value is dropped, so a miss shows only in bBlockingHit. Callers check
	// that before they rely on the other fields.
	FHitResult TraceDown(double X, double Y, double FromZ = 1000.0, double ToZ = -1000.0,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam)
	{
		FHitResult Hit;
		World->LineTraceSingleByChannel(Hit, FVector(X, Y, FromZ), FVector(X, Y, ToZ), ECC_Visibility, Params);
		return Hit;
	}

	UWorld* World = nullptr;
};
