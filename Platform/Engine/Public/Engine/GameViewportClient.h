// UGameViewportClient: the game's view on the screen and how it holds the
// mouse. The input modes set its capture and lock; the renderer reads them to
// grab or free the real mouse. Headless it only keeps the state.
#pragma once

#include "CoreMinimal.h"
#include "Engine/InputEventTypes.h"
#include "UObject/Object.h"

class UGameViewportClient : public UObject
{
	UCLASS_BODY(UGameViewportClient, UObject)

public:
	UGameViewportClient() = default;

	void SetMouseCaptureMode(EMouseCaptureMode Mode) { MouseCaptureMode = Mode; }
	EMouseCaptureMode GetMouseCaptureMode() const { return MouseCaptureMode; }
	void SetMouseLockMode(EMouseLockMode InMouseLockMode) { MouseLockMode = InMouseLockMode; }
	EMouseLockMode GetMouseLockMode() const { return MouseLockMode; }
	void SetHideCursorDuringCapture(bool InHideCursorDuringCapture) { bHideCursorDuringCapture = InHideCursorDuringCapture; }
	bool HideCursorDuringCapture() const { return bHideCursorDuringCapture; }
	void SetIgnoreInput(bool Ignore) { bIgnoreInput = Ignore; }
	bool IgnoreInput() const { return bIgnoreInput; }

	void GetViewportSize(FVector2D& OutViewportSize) const { OutViewportSize = ViewportSize; }
	void SetViewportSize(const FVector2D& InViewportSize) { ViewportSize = InViewportSize; }

private:
	// A game starts with the mouse captured for play.
	EMouseCaptureMode MouseCaptureMode = EMouseCaptureMode::CapturePermanently;
	EMouseLockMode MouseLockMode = EMouseLockMode::LockOnCapture;
	bool bHideCursorDuringCapture = true;
	bool bIgnoreInput = false;
	FVector2D ViewportSize{1920.0, 1080.0};
};
