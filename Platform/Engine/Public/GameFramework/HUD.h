// AHUD: draws over the view once per frame. Its player controller owns it; the
// frame loop gives it the frame's canvas and calls DrawHUD after the actors
// have ticked.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "UObject/ObjectPtr.h"

class APawn;
class APlayerController;
class UCanvas;
class UFont;

class AHUD : public AActor
{
	UCLASS_BODY(AHUD, AActor)

public:
	AHUD();

	TObjectPtr<APlayerController> PlayerOwner;
	// The canvas of the frame being drawn; null outside the frame loop.
	TObjectPtr<UCanvas> Canvas;
	bool bShowHUD = true;

	virtual void DrawHUD();
	// Draws the frame on the canvas set by SetCanvas: DrawHUD when the HUD shows.
	virtual void PostRender();
	void SetCanvas(UCanvas* InCanvas, UCanvas* InDebugCanvas = nullptr);

	void DrawLine(float StartScreenX, float StartScreenY, float EndScreenX, float EndScreenY, FLinearColor LineColor,
		float LineThickness = 0.0f);
	void DrawText(const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY, UFont* Font = nullptr,
		float Scale = 1.0f, bool bScalePosition = false);
	void DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH);

	APlayerController* GetOwningPlayerController() const { return PlayerOwner; }
	APawn* GetOwningPawn() const;

	void SetOwner(AActor* NewOwner) override;
	void PostInitializeComponents() override;
};
