// UWorld: the actors of a level, their play, their clock and their collision.
//
// The world owns every object made inside it (its actors, their components and
// what those create); DestroyWorld ends play and frees them all. The game
// framework adds its players through AddPlayerController and its game mode
// through AuthorityGameMode; the frame loop calls Tick once per frame.
#pragma once

#include "CollisionQueryParams.h"
#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <memory>

class AGameModeBase;
class APlayerController;
class APawn;
class UGameViewportClient;
class FCollisionScene;
class FTraceCounters;

namespace EWorldType
{
	enum Type
	{
		None,
		Game,
		Editor,
		PIE,
		EditorPreview,
		GamePreview,
		GameRPC,
		Inactive,
	};
}

struct FActorSpawnParameters
{
	FName Name;
	AActor* Template = nullptr;
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	bool bNoFail = false;
	bool bDeferConstruction = false;
	EObjectFlags ObjectFlags = RF_Transactional;
};

// Walks the world's player controllers in the order they were added.
class FConstPlayerControllerIterator
{
public:
	explicit FConstPlayerControllerIterator(const TArray<TWeakObjectPtr<APlayerController>>& InControllers)
		: Controllers(&InControllers)
	{
	}
	explicit operator bool() const { return Index < Controllers->Num(); }
	FConstPlayerControllerIterator& operator++()
	{
		++Index;
		return *this;
	}
	const TWeakObjectPtr<APlayerController>& operator*() const { return (*Controllers)[Index]; }
	const TWeakObjectPtr<APlayerController>* operator->() const { return &(*Controllers)[Index]; }

private:
	const TArray<TWeakObjectPtr<APlayerController>>* Controllers;
	int32 Index = 0;
};

class UWorld : public UObject
{
	UCLASS_BODY(UWorld, UObject)

public:
	UWorld();
	~UWorld() override;

	// A new, empty game world. Free it with DestroyWorld.
	static UWorld* CreateWorld(const EWorldType::Type InWorldType = EWorldType::Game, bool bInformEngineOfWorld = false,
		FName WorldName = NAME_None);
	// Ends play for every actor that has begun it, then frees the world and every
	// object inside it.
	void DestroyWorld(bool bInformEngineOfWorld = false);

	UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }
	bool IsGameWorld() const { return WorldType == EWorldType::Game || WorldType == EWorldType::PIE; }
	EWorldType::Type WorldType = EWorldType::Game;

	// ---- Spawning and destroying ----
	// Constructs the actor, places its root at the transform (identity when none),
	// registers its components, initialises it, and begins its play if the world
	// already plays. Null when the class is not an actor class, is abstract, or
	// a test asked this spawn to fail.
	AActor* SpawnActor(UClass* Class, FVector const* Location = nullptr, FRotator const* Rotation = nullptr,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, FTransform const* Transform,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

	template <typename T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		UE_REQUIRE_OWN_CLASS(T);
		return Cast<T>(SpawnActor(T::StaticClass(), static_cast<FTransform const*>(nullptr), SpawnParameters));
	}
	template <typename T>
	T* SpawnActor(FVector const& Location, FRotator const& Rotation,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		UE_REQUIRE_OWN_CLASS(T);
		return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template <typename T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, static_cast<FTransform const*>(nullptr), SpawnParameters));
	}
	template <typename T>
	T* SpawnActor(UClass* Class, FVector const& Location, FRotator const& Rotation,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
	}
	template <typename T>
	T* SpawnActor(UClass* Class, FTransform const& Transform,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}

	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	// Test hook: the next spawn of Class (or a class derived from it) returns
	// null. Each call fails one spawn.
	void FailNextSpawn(UClass* Class);

	// ---- Actors and play ----
	// The live actors in the order they joined the world.
	const TArray<AActor*>& GetActorsInSpawnOrder() const { return Actors; }
	int32 GetActorCount() const { return Actors.Num(); }

	// Begins play: every actor that has not yet, in spawn order, including those
	// spawned meanwhile. Later spawns begin play at once.
	void NotifyBeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }
	bool GetBegunPlay() const { return bBegunPlay; }

	// One frame: advances the clock by DeltaSeconds, then ticks every actor that
	// can tick and has begun play, in spawn order, each followed by its ticking
	// components. Actors spawned during the frame tick from the next one.
	void Tick(ELevelTick TickType, float DeltaSeconds);

	double GetTimeSeconds() const { return TimeSeconds; }
	double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
	double GetRealTimeSeconds() const { return RealTimeSeconds; }
	double GetAudioTimeSeconds() const { return TimeSeconds; }
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	double TimeSeconds = 0.0;
	double UnpausedTimeSeconds = 0.0;
	// Advanced with game time by Tick; a frame driver may set it apart.
	double RealTimeSeconds = 0.0;
	float DeltaTimeSeconds = 0.0f;

	// ---- Collision queries ----
	// The nearest blocking hit on the segment; true when there is one. A segment
	// that starts inside a blocking box hits at its start.
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
		ECollisionChannel TraceChannel, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	// Whether anything blocks the segment.
	bool LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

	// Traces run so far with this tag (all traces, for NAME_None too).
	int64 GetTraceCount(FName TraceTag) const;
	int64 GetTotalTraceCount() const;
	void ResetTraceCounts();

	FCollisionScene& GetCollisionScene() const { return *CollisionScene; }

	// ---- Players and game (filled by the game framework) ----
	template <typename TPlayerController = APlayerController>
	TPlayerController* GetFirstPlayerController() const
	{
		for (const TWeakObjectPtr<APlayerController>& Controller : PlayerControllers)
		{
			if (TPlayerController* Live = Controller.Get())
			{
				return Live;
			}
		}
		return nullptr;
	}
	FConstPlayerControllerIterator GetPlayerControllerIterator() const
	{
		return FConstPlayerControllerIterator(PlayerControllers);
	}
	int32 GetNumPlayerControllers() const { return PlayerControllers.Num(); }
	template <typename TPlayerController>
	void AddPlayerController(TPlayerController* Controller)
	{
		PlayerControllers.AddUnique(TWeakObjectPtr<APlayerController>(Controller));
	}
	template <typename TPlayerController>
	void RemovePlayerController(TPlayerController* Controller)
	{
		PlayerControllers.Remove(TWeakObjectPtr<APlayerController>(Controller));
	}

	TObjectPtr<AGameModeBase> AuthorityGameMode;
	AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }
	template <typename T>
	T* GetAuthGameMode() const
	{
		return Cast<T>(AuthorityGameMode.Get());
	}

	UGameViewportClient* GameViewport = nullptr;
	UGameViewportClient* GetGameViewport() const { return GameViewport; }

private:
	friend class AActor;

	bool ConsumeSpawnFailure(const UClass* Class);
	void RemoveActor(AActor* Actor);
	void TickActorAndComponents(AActor* Actor, ELevelTick TickType, float DeltaSeconds);

	TArray<AActor*> Actors;
	// What Tick walks: copies of Actors and of one actor's components.
	TArray<AActor*> TickingActors;
	TArray<UActorComponent*> TickingComponents;
	TArray<UClass*> PendingSpawnFailures;
	TArray<TWeakObjectPtr<APlayerController>> PlayerControllers;
	std::unique_ptr<FCollisionScene> CollisionScene;
	std::unique_ptr<FTraceCounters> TraceCounters;
	bool bBegunPlay = false;
	bool bIsTearingDown = false;
	bool bIsTicking = false;
};
