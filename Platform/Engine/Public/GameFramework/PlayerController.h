// APlayerController: the controller of a human player, with its keys, its look
// input, its HUD and the input modes that set the viewport's mouse capture.
//
// Each frame the frame loop calls TickPlayerInput before the actors tick: the
// key events and axes of the frame go to the input stack (the possessed pawn's
// input component and what was pushed), then the look input turns the control
// rotation, the pawn and its cameras.
#pragma once

#include "CoreMinimal.h"
#include "Engine/InputEventTypes.h"
#include "GameFramework/Controller.h"
#include "InputCoreTypes.h"
#include "Templates/SubclassOf.h"
#include "UObject/ObjectPtr.h"

class AHUD;
class UGameViewportClient;
class UInputComponent;
class UPlayerInput;

// How the game shares the mouse and keyboard with the interface; applied to the
// game viewport by SetInputMode.
struct FInputModeDataBase
{
	virtual ~FInputModeDataBase() = default;
	virtual void ApplyInputMode(UGameViewportClient& GameViewportClient) const = 0;
	virtual const TCHAR* GetDebugDisplayName() const = 0;
};

// All input to the game; the mouse is captured, the cursor hidden while it is.
struct FInputModeGameOnly : public FInputModeDataBase
{
	// With false, the click that captures the mouse also reaches the game.
	FInputModeGameOnly& SetConsumeCaptureMouseDown(bool InConsumeCaptureMouseDown)
	{
		bConsumeCaptureMouseDown = InConsumeCaptureMouseDown;
		return *this;
	}
	void ApplyInputMode(UGameViewportClient& GameViewportClient) const override;
	const TCHAR* GetDebugDisplayName() const override { return TEXT("Game Only"); }

	bool bConsumeCaptureMouseDown = true;
};

// Input to the interface first, then the game; the mouse is captured only
// while a button is held.
struct FInputModeGameAndUI : public FInputModeDataBase
{
	FInputModeGameAndUI& SetWidgetToFocus(decltype(nullptr)) { return *this; }
	FInputModeGameAndUI& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return *this;
	}
	FInputModeGameAndUI& SetHideCursorDuringCapture(bool InHideCursorDuringCapture)
	{
		bHideCursorDuringCapture = InHideCursorDuringCapture;
		return *this;
	}
	void ApplyInputMode(UGameViewportClient& GameViewportClient) const override;
	const TCHAR* GetDebugDisplayName() const override { return TEXT("Game And UI"); }

	EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
	bool bHideCursorDuringCapture = true;
};

// Input to the interface only; the game sees no keys.
struct FInputModeUIOnly : public FInputModeDataBase
{
	FInputModeUIOnly& SetWidgetToFocus(decltype(nullptr)) { return *this; }
	FInputModeUIOnly& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return *this;
	}
	void ApplyInputMode(UGameViewportClient& GameViewportClient) const override;
	const TCHAR* GetDebugDisplayName() const override { return TEXT("UI Only"); }

	EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
};

class APlayerController : public AController
{
	UCLASS_BODY(APlayerController, AController)

public:
	APlayerController();

	bool bShowMouseCursor = false;
	// Degrees per unit of look input.
	float InputYawScale = 2.5f;
	float InputPitchScale = -2.5f;
	float InputRollScale = 1.0f;
	// Look input of this frame, applied and cleared by UpdateRotation.
	FRotator RotationInput{0.0, 0.0, 0.0};

	TObjectPtr<UPlayerInput> PlayerInput;
	TObjectPtr<AHUD> MyHUD;

	bool IsLocalController() const override { return bIsLocalPlayerController; }
	// The login of the local player marks its controller.
	void SetAsLocalPlayerController() { bIsLocalPlayerController = true; }

	// ---- Input delivery (frame driver or window), handled at the next frame ----
	bool InputKey(const FKey& Key, EInputEvent EventType, float AmountDepressed = 1.0f, bool bGamepad = false);
	bool InputAxis(const FKey& Key, float Delta, float DeltaTime = 0.0f, int32 NumSamples = 1, bool bGamepad = false);
	// Makes PlayerInput; called once the spawn has initialised the components.
	virtual void InitInputSystem();
	void PostInitializeComponents() override;

	bool IsInputKeyDown(const FKey& Key) const;
	float GetInputAxisKeyValue(const FKey& Key) const;

	virtual void AddYawInput(float Val);
	virtual void AddPitchInput(float Val);
	virtual void AddRollInput(float Val);
	bool IsLookInputIgnored() const { return false; }
	bool IsMoveInputIgnored() const { return false; }

	// ---- Per frame ----
	// Key events, axis bindings, then the look input (UpdateRotation).
	virtual void TickPlayerInput(const float DeltaSeconds, const bool bGamePaused);
	virtual void ProcessPlayerInput(const float DeltaTime, const bool bGamePaused);
	// Adds the frame's look input to the control rotation (pitch kept within
	// -89.9..89.9 degrees, yaw within -180..180) and turns the pawn and its
	// cameras to it.
	virtual void UpdateRotation(float DeltaTime);
	// Turns the pawn and the cameras that follow the control rotation to it now.
	void UpdatePawnToControlRotation();

	// ---- Input stack ----
	void PushInputComponent(UInputComponent* Input);
	bool PopInputComponent(UInputComponent* Input);
	// Lowest first: the pawn's input component, then what was pushed.
	void BuildInputStack(TArray<UInputComponent*>& InputStack);

	// ---- Interface ----
	void SetInputMode(const FInputModeDataBase& InData);
	AHUD* GetHUD() const { return MyHUD; }
	template <typename T>
	T* GetHUD() const
	{
		return Cast<T>(MyHUD.Get());
	}
	// Replaces the HUD with a new one of NewHUDClass, owned by this controller.
	virtual void ClientSetHUD(TSubclassOf<AHUD> NewHUDClass);

	void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;
	void ClientSetRotation(FRotator NewRotation, bool bResetCamera = false) override;

	void Destroyed() override;

protected:
	void OnPossess(APawn* InPawn) override;

private:
	TArray<TWeakObjectPtr<UInputComponent>> CurrentInputStack;
	TArray<UInputComponent*> FrameInputStack;
	bool bIsLocalPlayerController = false;
};
