// UEngine and GEngine: the engine object of the process and its fonts.
// The frame loop makes GEngine before the first frame; code that draws checks
// it, as HUDs do.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UFont;

class UEngine : public UObject
{
	UCLASS_BODY(UEngine, UObject)

public:
	UEngine() = default;

	static UFont* GetTinyFont();
	static UFont* GetSmallFont();
	static UFont* GetMediumFont();
	static UFont* GetLargeFont();
};

extern UEngine* GEngine;
