// The game's HUD: a crosshair and the text lines at the top left.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/HUD.h"
#include "QuillmoorHUD.generated.h"

/** Draws anew every frame from the world's current texts; owns nothing. */
UCLASS()
class BRINDLEFEN_API AQuillmoorHUD : public AHUD
{
	GENERATED_BODY()
	UCLASS_BODY(AQuillmoorHUD, AHUD)

public:
	virtual void DrawHUD() override;
};
