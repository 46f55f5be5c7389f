// UFont: a font the HUD draws text with. Here a name and a pixel size, which
// is all a canvas records and the renderer needs.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UFont : public UObject
{
	UCLASS_BODY(UFont, UObject)

public:
	UFont() = default;

	// Height of a line at scale 1, pixels.
	int32 LegacyFontSize = 12;
	float GetMaxCharHeight() const { return static_cast<float>(LegacyFontSize); }
};
