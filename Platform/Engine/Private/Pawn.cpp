/*
 * Takes a pawn's aim and input from whichever controller holds it, with a zero or actor rotation
 * as the fallback when there is none. Possession by a local player controller builds an input
 * component, lets it be filled with bindings and then registers it; losing the controller destroys
 * it again. Movement requests add up in one vector until a consumer drains it. Turn requests go to
 * the controller, which later hands the resulting rotation back through FaceRotation.
 */
#include "GameFramework/Pawn.h"

#include "Components/InputComponent.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"

APawn::APawn()
{
	PrimaryActorTick.bCanEverTick = true;
}

FRotator APawn::GetControlRotation() const
{
	return Controller ? Controller->GetControlRotation() : FRotator(0.0, 0.0, 0.0);
}

bool APawn::IsLocallyControlled() const
{
	return Controller && Controller->IsLocalController();
}

bool APawn::IsPlayerControlled() const
{
	return Controller && Controller->IsPlayerController();
}

void APawn::PossessedBy(AController* NewController)
{
	// Set before the restart, so code that binds input can already reach the controller.
	Controller = NewController;
	if (APlayerController* PlayerController = Cast<APlayerController>(NewController))
	{
		if (PlayerController->IsLocalController())
		{
			PawnClientRestart();
		}
	}
}

void APawn::UnPossessed()
{
	DestroyPlayerInputComponent();
	Controller = nullptr;
}

void APawn::PawnClientRestart()
{
	// A component that already exists is kept, so a repeated restart does not bind everything
	// twice.
	if (InputComponent)
	{
		return;
	}
	InputComponent = CreatePlayerInputComponent();
	if (InputComponent)
	{
		SetupPlayerInputComponent(InputComponent);
		InputComponent->RegisterComponent();
	}
}

void APawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	(void)PlayerInputComponent;
}

UInputComponent* APawn::CreatePlayerInputComponent()
{
	return NewObject<UInputComponent>(this, FName(TEXT("PawnInputComponent0")));
}

void APawn::DestroyPlayerInputComponent()
{
	if (InputComponent)
	{
		InputComponent->DestroyComponent();
		// The cleared pointer is what lets the next PawnClientRestart build a new component.
		InputComponent = nullptr;
	}
}

void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
	(void)bForce;
	if (ScaleValue != 0.0f)
	{
		// Calls add up without a length limit: (1,0,0) at 1.0 followed by (0,1,0) at 0.5 leaves
		// (1,0.5,0).
		ControlInputVector += WorldDirection * static_cast<double>(ScaleValue);
	}
}

FVector APawn::ConsumeMovementInputVector()
{
	// Copied before the reset because the copy is what gets returned. A second call with no new
	// input returns zero and sets the saved vector to zero too.
	LastControlInputVector = ControlInputVector;
	ControlInputVector = FVector(0.0, 0.0, 0.0);
	return LastControlInputVector;
}

void APawn::AddControllerYawInput(float Val)
{
	APlayerController* PlayerController = Cast<APlayerController>(Controller.Get());
	if (Val != 0.0f && PlayerController && PlayerController->IsLocalController())
	{
		PlayerController->AddYawInput(Val);
	}
}

void APawn::AddControllerPitchInput(float Val)
{
	APlayerController* PlayerController = Cast<APlayerController>(Controller.Get());
	if (Val != 0.0f && PlayerController && PlayerController->IsLocalController())
	{
		PlayerController->AddPitchInput(Val);
	}
}

void APawn::AddControllerRollInput(float Val)
{
	APlayerController* PlayerController = Cast<APlayerController>(Controller.Get());
	if (Val != 0.0f && PlayerController && PlayerController->IsLocalController())
	{
		PlayerController->AddRollInput(Val);
	}
}

void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
	(void)DeltaTime;
	if (!bUseControllerRotationPitch && !bUseControllerRotationYaw && !bUseControllerRotationRoll)
	{
		return;
	}
	// Starting from the present facing keeps the axes whose flag is off unchanged.
	FRotator Facing = GetActorRotation();
	if (bUseControllerRotationPitch)
	{
		Facing.Pitch = NewControlRotation.Pitch;
	}
	if (bUseControllerRotationYaw)
	{
		Facing.Yaw = NewControlRotation.Yaw;
	}
	if (bUseControllerRotationRoll)
	{
		Facing.Roll = NewControlRotation.Roll;
	}
	SetActorRotation(Facing);
}

FRotator APawn::GetViewRotation() const
{
	// Differs from GetControlRotation without a controller: the view then follows the actor's own
	// facing instead of zero.
	return Controller ? Controller->GetControlRotation() : GetActorRotation();
}

FVector APawn::GetPawnViewLocation() const
{
	return GetActorLocation() + FVector(0.0, 0.0, BaseEyeHeight);
}

void APawn::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetPawnViewLocation();
	OutRotation = GetViewRotation();
}

void APawn::Destroyed()
{
	if (Controller)
	{
		// The controller hears of it before the base class starts its own teardown.
		Controller->PawnPendingDestroy(this);
	}
	AActor::Destroyed();
}
