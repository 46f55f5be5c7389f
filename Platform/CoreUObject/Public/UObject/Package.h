// UPackage: the outer of assets; its name is the asset's package path.
#pragma once

#include "UObject/Object.h"

class UPackage : public UObject
{
	UCLASS_BODY(UPackage, UObject)
};

// The package named PackagePath ("/Game/Dir/Name"), made on first use.
UPackage* CreatePackage(const TCHAR* PackagePath);
