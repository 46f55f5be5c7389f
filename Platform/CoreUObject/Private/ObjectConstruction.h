// The outer, name, class and flags of the object being constructed, handed from
// StaticConstructObject to the UObject constructor.
#pragma once

#include "UObject/Object.h"

namespace UE::CoreUObject::Private
{
	struct FObjectConstructionParams
	{
		const UClass* Class = nullptr;
		UObject* Outer = nullptr;
		FName Name;
		EObjectFlags Flags = RF_NoFlags;
	};

	// Sets the parameters for the next UObject constructor to run.
	void SetPendingConstruction(const FObjectConstructionParams& Params);
	// Takes them; false when the object is being made outside NewObject.
	bool TakePendingConstruction(FObjectConstructionParams& OutParams);
}
