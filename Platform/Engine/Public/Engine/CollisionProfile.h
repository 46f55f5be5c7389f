// Named collision profiles: the collision setting, object channel and responses
// that SetCollisionProfileName applies.
#pragma once

#include "CoreMinimal.h"
#include "Engine/CollisionTypes.h"

struct FCollisionProfileTemplate
{
	FName Name;
	ECollisionEnabled::Type CollisionEnabled = ECollisionEnabled::NoCollision;
	ECollisionChannel ObjectType = ECC_WorldStatic;
	FCollisionResponseContainer ResponseToChannels;
};

class UCollisionProfile
{
public:
	static const FName NoCollision_ProfileName;
	static const FName BlockAll_ProfileName;
	static const FName BlockAllDynamic_ProfileName;
	static const FName OverlapAll_ProfileName;
	static const FName OverlapAllDynamic_ProfileName;
	static const FName PhysicsActor_ProfileName;
	static const FName Pawn_ProfileName;
	static const FName CustomCollisionProfileName;

	static UCollisionProfile* Get();

	// False for an unknown name. "BlockAll" and "BlockAllDynamic" block every
	// channel; "Pawn" blocks everything but the visibility channel.
	bool GetProfileTemplate(FName ProfileName, FCollisionProfileTemplate& OutTemplate) const;
};
