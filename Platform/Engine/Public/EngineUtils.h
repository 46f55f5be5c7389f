// TActorIterator and TActorRange: the live actors of a class in a world, in the
// order they joined it. Actors destroyed during the walk are skipped.
#pragma once

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Templates/SubclassOf.h"

#include <memory>

enum class EActorIteratorFlags
{
	AllActors = 0,
	OnlyActiveLevels = 1 << 0,
	SkipPendingKill = 1 << 1,
};

template <typename T>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, TSubclassOf<T> InClass = T::StaticClass(),
		EActorIteratorFlags InFlags = EActorIteratorFlags::OnlyActiveLevels)
		: Class(InClass.Get())
	{
		(void)InFlags;
		if (InWorld)
		{
			// Copies the array, so spawns and removals during the walk cannot shift Index; actors
			// spawned later are not visited. A null world leaves it empty.
			Actors = InWorld->GetActorsInSpawnOrder();
		}
		SkipToMatch();
	}

	explicit operator bool() const { return Index < Actors.Num(); }
	T* operator*() const { return static_cast<T*>(Actors[Index]); }
	T* operator->() const { return static_cast<T*>(Actors[Index]); }
	TActorIterator& operator++()
	{
		++Index;
		SkipToMatch();
		return *this;
	}

private:
	// Leaves Index on the first match at or after it, or at Num() when none remains; a null Class
	// matches nothing. With matches at 1 and 3 of 4 actors, Index goes 1, 3, 4.
	void SkipToMatch()
	{
		while (Index < Actors.Num())
		{
			AActor* Actor = Actors[Index];
			if (IsValid(Actor) && !Actor->IsActorBeingDestroyed() && Class && Actor->IsA(Class) && Cast<T>(Actor))
			{
				return;
			}
			++Index;
		}
	}

	TArray<AActor*> Actors;
	UClass* Class;
	int32 Index = 0;
};

template <typename T>
class TActorRange
{
public:
	explicit TActorRange(const UWorld* InWorld, TSubclassOf<T> InClass = T::StaticClass())
		: World(InWorld)
		, Class(InClass)
	{
	}

	struct FIterator
	{
		TActorIterator<T>* It;
		T* operator*() const { return **It; }
		FIterator& operator++()
		{
			++*It;
			return *this;
		}
		// Ignores its argument: the loop runs until the shared iterator is exhausted, so end()
		// marks no position.
		bool operator!=(const FIterator&) const { return static_cast<bool>(*It); }
	};

	FIterator begin()
	{
		// Replaces the previous walk, which leaves FIterators from an earlier begin() dangling;
		// nested loops need a range each.
		Iterator = std::make_unique<TActorIterator<T>>(World, Class);
		return FIterator{Iterator.get()};
	}
	FIterator end() { return FIterator{Iterator.get()}; }

private:
	const UWorld* World;
	TSubclassOf<T> Class;
	std::unique_ptr<TActorIterator<T>> Iterator;
};
