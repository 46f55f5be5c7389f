/*
 * Turns first-person keyboard and mouse input into walking, looking and calls on the world in
 * Patch. Key events handle clicks, tool choice and Escape, while Tick polls the held keys and aims
 * the tool again each frame. A click is offered to the current tool first and becomes a dig or
 * fill at a traced point only when the tool does not take it. The handlers share two flags,
 * bMouseReleased and bSwallowClick: Escape frees the mouse, and the next left click only captures
 * it again.
 */
#include "QuillmoorWalker.h"

#include "Camera/CameraComponent.h"
#include "CollisionQueryParams.h"
#include "CommandLineSwitch.h"
#include "Components/InputComponent.h"
#include "Engine/GameViewportClient.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "GameFramework/PlayerController.h"
#include "InputCoreTypes.h"
#include "QuillmoorPatch.h"

namespace
{
	constexpr double UseReachCm = 600.0;
	// The dig lands just beyond the hit so that it falls inside the hit cell.
	constexpr double UseOvershootCm = 0.1;
	constexpr float HeightCmPerSecond = 75.0f;
	// Limits what one long frame can add: at 75 cm per second, a height change is at most 3.75 cm
	// per tick.
	constexpr float MaxHeightSecondsPerTick = 0.05f;
}

AQuillmoorWalker::AQuillmoorWalker()
{
	PrimaryActorTick.bCanEverTick = true;

	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("FirstPerson"));
	Camera->SetupAttachment(GetRootComponent());
	Camera->SetRelativeLocation(FVector(0.0, 0.0, 64.0));
	Camera->bUsePawnControlRotation = true;

	bUseControllerRotationYaw = true;

	UCharacterMovementComponent* Movement = GetCharacterMovement();
	Movement->MaxWalkSpeed = 420.0f;
	Movement->MaxStepHeight = 38.0f;
	Movement->JumpZVelocity = 440.0f;
}

void AQuillmoorWalker::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	ACharacter::SetupPlayerInputComponent(PlayerInputComponent);

	// Keys are bound directly, so no axis or action mappings are needed in the project's input
	// settings. The walking keys are missing here because TickCapturedInput polls them.
	PlayerInputComponent->BindAxisKey(EKeys::MouseX, this, &AQuillmoorWalker::OnMouseX);
	PlayerInputComponent->BindAxisKey(EKeys::MouseY, this, &AQuillmoorWalker::OnMouseY);
	PlayerInputComponent->BindAxisKey(EKeys::MouseWheelAxis, this, &AQuillmoorWalker::OnMouseWheel);

	PlayerInputComponent->BindKey(EKeys::SpaceBar, IE_Pressed, this, &ACharacter::Jump);
	PlayerInputComponent->BindKey(EKeys::SpaceBar, IE_Released, this, &ACharacter::StopJumping);
	PlayerInputComponent->BindKey(EKeys::LeftMouseButton, IE_Pressed, this, &AQuillmoorWalker::OnLeftMousePressed);
	PlayerInputComponent->BindKey(EKeys::RightMouseButton, IE_Pressed, this, &AQuillmoorWalker::OnRightMousePressed);
	PlayerInputComponent->BindKey(EKeys::LeftMouseButton, IE_Released, this, &AQuillmoorWalker::OnLeftMouseReleased);
	PlayerInputComponent->BindKey(EKeys::Escape, IE_Pressed, this, &AQuillmoorWalker::OnEscape);
	PlayerInputComponent->BindKey(EKeys::H, IE_Pressed, this, &AQuillmoorWalker::OnHeightLockKey);
	PlayerInputComponent->BindKey(EKeys::E, IE_Pressed, this, &AQuillmoorWalker::OnUseKey);
	PlayerInputComponent->BindKey(EKeys::One, IE_Pressed, this, &AQuillmoorWalker::OnToolKey1);
	PlayerInputComponent->BindKey(EKeys::Two, IE_Pressed, this, &AQuillmoorWalker::OnToolKey2);
	PlayerInputComponent->BindKey(EKeys::Three, IE_Pressed, this, &AQuillmoorWalker::OnToolKey3);
	PlayerInputComponent->BindKey(EKeys::Five, IE_Pressed, this, &AQuillmoorWalker::OnToolKey5);
	PlayerInputComponent->BindKey(EKeys::Four, IE_Pressed, this, &AQuillmoorWalker::OnToolKey4);
}

void AQuillmoorWalker::OnMouseX(float Value)
{
	if (!bMouseReleased)
	{
		AddControllerYawInput(Value);
	}
}

void AQuillmoorWalker::OnMouseY(float Value)
{
	if (!bMouseReleased)
	{
		AddControllerPitchInput(-Value);
	}
}

void AQuillmoorWalker::OnMouseWheel(float Value)
{
	// An axis binding fires every frame, with zero while the wheel rests; the threshold keeps
	// those calls from the tool.
	if (bMouseReleased || !Patch || FMath::Abs(static_cast<double>(Value)) <= 1e-8)
	{
		return;
	}
	const APlayerController* PlayerController = Cast<APlayerController>(GetController());
	if (!PlayerController)
	{
		return;
	}
	const bool bFineSteps =
		PlayerController->IsInputKeyDown(EKeys::LeftControl) || PlayerController->IsInputKeyDown(EKeys::RightControl);
	Patch->AdjustTool(Value, bFineSteps, 0.0);
}

void AQuillmoorWalker::OnLeftMousePressed()
{
	// With the mouse free, a left click only takes it back. bSwallowClick then stays set until the
	// button comes up, so the same press neither digs nor counts as a hold in TickCapturedInput.
	if (bMouseReleased)
	{
		APlayerController* PlayerController = Cast<APlayerController>(GetController());
		if (!PlayerController)
		{
			return;
		}
		bMouseReleased = false;
		bSwallowClick = true;
		PlayerController->bShowMouseCursor = false;
		FInputModeGameOnly InputMode;
		InputMode.SetConsumeCaptureMouseDown(false);
		PlayerController->SetInputMode(InputMode);
		return;
	}
	if (!bSwallowClick)
	{
		Use(false);
	}
}

void AQuillmoorWalker::OnRightMousePressed()
{
	// A right click does not recapture the mouse, and it is ignored until the left press that did
	// has ended.
	if (!bMouseReleased && !bSwallowClick)
	{
		Use(true);
	}
}

void AQuillmoorWalker::OnLeftMouseReleased()
{
	bSwallowClick = false;
}

void AQuillmoorWalker::OnEscape()
{
	APlayerController* PlayerController = Cast<APlayerController>(GetController());
	if (!PlayerController || !PlayerController->IsLocalController())
	{
		return;
	}
	bMouseReleased = true;
	bSwallowClick = false;
	// The tool is released here because TickCapturedInput stops running once bMouseReleased is set
	// and can no longer report the button as up.
	if (Patch)
	{
		Patch->AimTool(EAimMode::Release, GetEye(), GetViewDirection());
	}
	PlayerController->bShowMouseCursor = true;
	FInputModeGameAndUI InputMode;
	InputMode.SetWidgetToFocus(nullptr);
	InputMode.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock);
	InputMode.SetHideCursorDuringCapture(false);
	PlayerController->SetInputMode(InputMode);
	if (UWorld* World = GetWorld())
	{
		if (UGameViewportClient* Viewport = World->GetGameViewport())
		{
			// Must follow SetInputMode, which sets a capture mode of its own.
			Viewport->SetMouseCaptureMode(EMouseCaptureMode::NoCapture);
		}
	}
}

void AQuillmoorWalker::OnHeightLockKey()
{
	if (Patch)
	{
		Patch->ToggleHeightLock();
	}
}

void AQuillmoorWalker::OnUseKey()
{
	if (bMouseReleased || !Patch)
	{
		return;
	}
	// The tool gets the key first; UseNearby runs only when AimTool returns false.
	if (!Patch->AimTool(EAimMode::Use, GetEye(), GetViewDirection()))
	{
		Patch->UseNearby();
	}
}

void AQuillmoorWalker::OnToolKey1()
{
	if (Patch)
	{
		Patch->SelectTool(EBuildTool::DigFill);
	}
}

void AQuillmoorWalker::OnToolKey2()
{
	if (Patch)
	{
		Patch->SelectTool(EBuildTool::Wall);
	}
}

void AQuillmoorWalker::OnToolKey3()
{
	if (Patch)
	{
		// The grade brush switch gives key 3 to Level and moves Sluice to key 5. Without it key 5
		// does nothing, so Sluice sits on one key either way.
		Patch->SelectTool(HasCommandLineSwitch(TEXT("BasinGradeBrush")) ? EBuildTool::Level : EBuildTool::Sluice);
	}
}

void AQuillmoorWalker::OnToolKey5()
{
	if (HasCommandLineSwitch(TEXT("BasinGradeBrush")) && Patch)
	{
		Patch->SelectTool(EBuildTool::Sluice);
	}
}

void AQuillmoorWalker::OnToolKey4()
{
	if (Patch)
	{
		Patch->SelectTool(EBuildTool::Smooth);
	}
}

void AQuillmoorWalker::Use(bool bRight)
{
	if (!Patch)
	{
		return;
	}
	const FVector Eye = GetEye();
	const FVector Direction = GetViewDirection();
	if (Patch->AimTool(bRight ? EAimMode::RightClick : EAimMode::Click, Eye, Direction))
	{
		return;
	}
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	static const FName DigTag(TEXT("QuillmoorDig"));
	// The walker is ignored because the trace starts at its own camera.
	const FCollisionQueryParams Params(DigTag, false, this);
	FHitResult Hit;
	if (!World->LineTraceSingleByChannel(Hit, Eye, Eye + Direction * UseReachCm, ECC_Visibility, Params,
			FCollisionResponseParams::DefaultResponseParam))
	{
		return;
	}
	// Only the nearest hit counts: a foreign object in front of the ground ends the click instead
	// of being traced through.
	if (!Patch->OwnsComponent(Hit.GetComponent()))
	{
		return;
	}
	const FVector Point = Hit.ImpactPoint + Direction * UseOvershootCm;
	if (bRight)
	{
		Patch->FillAt(Point);
	}
	else
	{
		Patch->DigAt(Point);
	}
}

// Walking stops along with aiming while the mouse is free, since both are driven from
// TickCapturedInput.
void AQuillmoorWalker::Tick(float DeltaSeconds)
{
	APlayerController* PlayerController = Cast<APlayerController>(GetController());
	if (PlayerController && PlayerController->IsLocalController() && !bMouseReleased)
	{
		TickCapturedInput(*PlayerController, DeltaSeconds);
	}
	ACharacter::Tick(DeltaSeconds);
}

void AQuillmoorWalker::TickCapturedInput(APlayerController& PlayerController, float DeltaSeconds)
{
	// Only yaw is kept, so looking down does not shorten the forward step; at 60 degrees of pitch
	// its level part would be halved.
	const FRotator Heading(0.0, PlayerController.GetControlRotation().Yaw, 0.0);

	if (Patch)
	{
		const FVector Eye = GetEye();
		const FVector Direction = GetViewDirection();
		// The button state goes to the tool before the new aim, every frame. A swallowed click is
		// reported as released.
		const bool bHeld = !bSwallowClick && PlayerController.IsInputKeyDown(EKeys::LeftMouseButton);
		Patch->AimTool(bHeld ? EAimMode::Hold : EAimMode::Release, Eye, Direction);
		Patch->AimTool(EAimMode::Aim, Eye, Direction);
	}

	const float Forward = KeyAxis(EKeys::W, EKeys::S);
	bool bToolTookHeight = false;
	// With Shift held, W and S change the tool's height instead of walking, but only if AdjustTool
	// accepts; otherwise they walk as usual. At 60 frames per second, W adds 1.25 cm per frame.
	if (Patch && (PlayerController.IsInputKeyDown(EKeys::LeftShift) || PlayerController.IsInputKeyDown(EKeys::RightShift)))
	{
		const float HeightDeltaCm = FMath::Min(DeltaSeconds, MaxHeightSecondsPerTick) * Forward * HeightCmPerSecond;
		bToolTookHeight = Patch->AdjustTool(0.0, false, HeightDeltaCm);
	}
	if (!bToolTookHeight)
	{
		AddMovementInput(Heading.Vector(), Forward);
	}

	// Sideways walking stays available even while the tool takes W and S.
	const float Right = KeyAxis(EKeys::D, EKeys::A);
	AddMovementInput(FRotationMatrix(Heading).GetScaledAxis(EAxis::Y), Right);
}

// Gives 1, -1 or 0; two opposite keys held together cancel out.
float AQuillmoorWalker::KeyAxis(const FKey& Positive, const FKey& Negative) const
{
	const APlayerController* PlayerController = Cast<APlayerController>(GetController());
	if (!PlayerController)
	{
		return 0.0f;
	}
	const float PositiveDown = PlayerController->IsInputKeyDown(Positive) ? 1.0f : 0.0f;
	const float NegativeDown = PlayerController->IsInputKeyDown(Negative) ? 1.0f : 0.0f;
	return PositiveDown - NegativeDown;
}

FVector AQuillmoorWalker::GetEye() const
{
	return Camera->GetComponentLocation();
}

// Includes pitch, unlike the walking heading, and has unit length, so Use can multiply it by a
// distance in cm.
FVector AQuillmoorWalker::GetViewDirection() const
{
	return Camera->GetForwardVector();
}
