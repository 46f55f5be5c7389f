/*
 * Turns raw key and axis input into handler calls and view rotation for one player, and owns that
 * player's HUD. Input is queued in PlayerInput as it arrives; each TickPlayerInput builds a stack
 * of input components, dispatches the queue to it, then applies the turn that handlers collected
 * in RotationInput. The new control rotation is passed on to the pawn and its cameras. The input
 * mode types at the top only write mouse and focus settings to the viewport.
 */
#include "GameFramework/PlayerController.h"

#include "Camera/CameraComponent.h"
#include "Components/InputComponent.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerInput.h"

namespace
{
	constexpr double MaxViewPitch = 89.9;
}

void FInputModeGameOnly::ApplyInputMode(UGameViewportClient& GameViewportClient) const
{
	GameViewportClient.SetMouseLockMode(EMouseLockMode::LockOnCapture);
	GameViewportClient.SetIgnoreInput(false);
	GameViewportClient.SetHideCursorDuringCapture(true);
	// Both choices capture permanently; they differ in whether the click that starts the capture
	// also counts as game input.
	GameViewportClient.SetMouseCaptureMode(bConsumeCaptureMouseDown
			? EMouseCaptureMode::CapturePermanently
			: EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown);
}

void FInputModeGameAndUI::ApplyInputMode(UGameViewportClient& GameViewportClient) const
{
	GameViewportClient.SetMouseLockMode(MouseLockMode);
	GameViewportClient.SetIgnoreInput(false);
	GameViewportClient.SetHideCursorDuringCapture(bHideCursorDuringCapture);
	GameViewportClient.SetMouseCaptureMode(EMouseCaptureMode::CaptureDuringMouseDown);
}

void FInputModeUIOnly::ApplyInputMode(UGameViewportClient& GameViewportClient) const
{
	GameViewportClient.SetMouseLockMode(MouseLockMode);
	GameViewportClient.SetIgnoreInput(true);
	// The hide-cursor setting is not written here, so it stays as the previous mode left it.
	GameViewportClient.SetMouseCaptureMode(EMouseCaptureMode::NoCapture);
}

APlayerController::APlayerController() = default;

void APlayerController::PostInitializeComponents()
{
	AController::PostInitializeComponents();
	InitInputSystem();
}

void APlayerController::InitInputSystem()
{
	// Creates the object once. The input entry points call this as well, so a key that arrives
	// before PostInitializeComponents still has somewhere to go.
	if (!PlayerInput)
	{
		PlayerInput = NewObject<UPlayerInput>(this, FName(TEXT("PlayerInput")));
	}
}

bool APlayerController::InputKey(const FKey& Key, EInputEvent EventType, float AmountDepressed, bool bGamepad)
{
	(void)AmountDepressed;
	(void)bGamepad;
	InitInputSystem();
	return PlayerInput->InputKey(Key, EventType);
}

bool APlayerController::InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
	(void)DeltaTime;
	(void)NumSamples;
	(void)bGamepad;
	InitInputSystem();
	return PlayerInput->InputAxis(Key, Delta);
}

bool APlayerController::IsInputKeyDown(const FKey& Key) const
{
	// A const query cannot create PlayerInput, so before it exists each key reads as up and each
	// axis as zero.
	return PlayerInput && PlayerInput->IsPressed(Key);
}

float APlayerController::GetInputAxisKeyValue(const FKey& Key) const
{
	return PlayerInput ? PlayerInput->GetKeyValue(Key) : 0.0f;
}

void APlayerController::AddYawInput(float Val)
{
	// Only collected here: several calls in a frame add up, and UpdateRotation applies the sum.
	RotationInput.Yaw += static_cast<double>(Val * InputYawScale);
}

void APlayerController::AddPitchInput(float Val)
{
	RotationInput.Pitch += static_cast<double>(Val * InputPitchScale);
}

void APlayerController::AddRollInput(float Val)
{
	RotationInput.Roll += static_cast<double>(Val * InputRollScale);
}

void APlayerController::TickPlayerInput(const float DeltaSeconds, const bool bGamePaused)
{
	// Handlers must run first. They are what calls AddYawInput and its siblings, and in the other
	// order their turn would show one tick late.
	ProcessPlayerInput(DeltaSeconds, bGamePaused);
	UpdateRotation(DeltaSeconds);
}

void APlayerController::ProcessPlayerInput(const float DeltaTime, const bool bGamePaused)
{
	InitInputSystem();
	BuildInputStack(FrameInputStack);
	PlayerInput->ProcessInputStack(FrameInputStack, DeltaTime, bGamePaused);
	// The stack holds raw pointers, so it is emptied rather than kept until the next frame, when a
	// component may be gone.
	FrameInputStack.Reset();
}

void APlayerController::UpdateRotation(float DeltaTime)
{
	(void)DeltaTime;
	if (!RotationInput.IsZero())
	{
		// Pitch is brought into the -180 to 180 range before the clamp. A stored 350 means -10, so
		// adding 5 gives -5; without that step, 355 would be clamped to 89.9 and the view would
		// jump upwards.
		const FRotator Current = GetControlRotation();
		FRotator View;
		// Turned from where it looks now, so a large motion stops at straight up
		// or down instead of wrapping over.
		View.Pitch = FMath::Clamp(FRotator::NormalizeAxis(Current.Pitch) + RotationInput.Pitch, -MaxViewPitch, MaxViewPitch);
		// Yaw wraps instead of stopping: 175 plus 10 becomes -175.
		View.Yaw = FRotator::NormalizeAxis(Current.Yaw + RotationInput.Yaw);
		View.Roll = FRotator::NormalizeAxis(Current.Roll + RotationInput.Roll);
		SetControlRotation(View);
	}
	// Cleared so that a motion counts once. The pawn is updated even without new input, which lets
	// a control rotation set elsewhere reach it.
	RotationInput = FRotator(0.0, 0.0, 0.0);
	UpdatePawnToControlRotation();
}

void APlayerController::UpdatePawnToControlRotation()
{
	APawn* ControlledPawn = GetPawn();
	if (!IsValid(ControlledPawn))
	{
		return;
	}
	// The pawn turns first, so the camera views below are worked out from its new facing.
	ControlledPawn->FaceRotation(GetControlRotation(), 0.0f);
	TArray<UCameraComponent*, TInlineAllocator<4>> Cameras;
	ControlledPawn->GetComponents(Cameras);
	for (UCameraComponent* Camera : Cameras)
	{
		if (Camera->bUsePawnControlRotation)
		{
			FMinimalViewInfo View;
			// The filled-in view is dropped; the call is made only for its effect on the camera
			// itself.
			Camera->GetCameraView(0.0f, View);
		}
	}
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
	if (Input)
	{
		// Removing first means a component is listed once and a repeated push moves it to the top:
		// pushing A onto [A, B] gives [B, A].
		CurrentInputStack.Remove(TWeakObjectPtr<UInputComponent>(Input));
		CurrentInputStack.Add(TWeakObjectPtr<UInputComponent>(Input));
	}
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
	return Input && CurrentInputStack.Remove(TWeakObjectPtr<UInputComponent>(Input)) > 0;
}

void APlayerController::BuildInputStack(TArray<UInputComponent*>& InputStack)
{
	InputStack.Reset();
	APawn* ControlledPawn = GetPawn();
	if (IsValid(ControlledPawn) && IsValid(ControlledPawn->InputComponent.Get()))
	{
		// The last entry has the highest priority, since UPlayerInput walks the stack from the
		// end. The pawn goes in first and so sees input after all pushed components.
		InputStack.Add(ControlledPawn->InputComponent);
	}
	for (const TWeakObjectPtr<UInputComponent>& Pushed : CurrentInputStack)
	{
		// Entries are weak, so a pushed component that has since been destroyed is passed over.
		if (UInputComponent* Input = Pushed.Get())
		{
			InputStack.Add(Input);
		}
	}
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
	UWorld* World = GetWorld();
	if (UGameViewportClient* Viewport = World ? World->GetGameViewport() : nullptr)
	{
		InData.ApplyInputMode(*Viewport);
	}
}

void APlayerController::ClientSetHUD(TSubclassOf<AHUD> NewHUDClass)
{
	if (MyHUD)
	{
		// The old HUD goes before the new class is checked, so a null class simply removes the
		// HUD.
		MyHUD->Destroy();
		MyHUD = nullptr;
	}
	UWorld* World = GetWorld();
	UClass* HUDClass = NewHUDClass.Get();
	if (!World || !HUDClass)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	Parameters.Instigator = GetPawn();
	MyHUD = Cast<AHUD>(World->SpawnActor(HUDClass, static_cast<const FTransform*>(nullptr), Parameters));
}

void APlayerController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	APawn* ControlledPawn = GetPawn();
	if (IsValid(ControlledPawn))
	{
		TArray<UCameraComponent*, TInlineAllocator<4>> Cameras;
		ControlledPawn->GetComponents(Cameras);
		if (Cameras.Num() > 0)
		{
			// The first camera found decides the view. If it follows the control rotation, that
			// rotation is read directly instead of the component's, which may not have been
			// brought up to date yet.
			OutLocation = Cameras[0]->GetComponentLocation();
			OutRotation = Cameras[0]->bUsePawnControlRotation ? GetControlRotation() : Cameras[0]->GetComponentRotation();
			return;
		}
	}
	AController::GetPlayerViewPoint(OutLocation, OutRotation);
	// The base class supplies the location; its rotation is replaced by the control rotation.
	OutRotation = GetControlRotation();
}

void APlayerController::ClientSetRotation(FRotator NewRotation, bool bResetCamera)
{
	(void)bResetCamera;
	// Set as given, without the pitch limit of UpdateRotation, and passed to the pawn at once
	// instead of on the next tick.
	SetControlRotation(NewRotation);
	UpdatePawnToControlRotation();
}

void APlayerController::OnPossess(APawn* InPawn)
{
	AController::OnPossess(InPawn);
	if (MyHUD)
	{
		// A HUD spawned earlier took its instigator from the pawn held at that time, so it has to
		// be pointed at the new one.
		MyHUD->SetInstigator(InPawn);
	}
}

void APlayerController::Destroyed()
{
	if (MyHUD)
	{
		MyHUD->Destroy();
		MyHUD = nullptr;
	}
	if (UWorld* World = GetWorld())
	{
		// The HUD and the world's entry for this controller are dealt with before the base class
		// tears the actor down.
		World->RemovePlayerController(this);
	}
	AController::Destroyed();
}
