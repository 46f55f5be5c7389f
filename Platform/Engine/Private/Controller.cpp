/*
 * Ties a controller to one pawn at a time and holds the control rotation. Possess and UnPossess
 * filter out calls with nothing to do, OnPossess and OnUnPossess make the switch, and the pawn is
 * notified after the Pawn field has changed.
 */
#include "GameFramework/Controller.h"

#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

AController::AController()
{
	PrimaryActorTick.bCanEverTick = true;
}

void AController::Possess(APawn* InPawn)
{
	if (!IsValid(InPawn) || InPawn == Pawn)
	{
		return;
	}
	OnPossess(InPawn);
}

void AController::UnPossess()
{
	if (Pawn)
	{
		OnUnPossess();
	}
}

void AController::OnPossess(APawn* InPawn)
{
	if (Pawn)
	{
		UnPossess();
	}
	// The pawn's former controller lets go first, so its UnPossessed call comes before PossessedBy
	// and cannot undo the new tie.
	if (AController* Previous = InPawn->GetController())
	{
		Previous->UnPossess();
	}
	SetPawn(InPawn);
	// The pawn faces where it stood until something turns the controller.
	SetControlRotation(InPawn->GetActorRotation());
	InPawn->PossessedBy(this);
}

void AController::OnUnPossess()
{
	APawn* Previous = Pawn;
	// Cleared before the pawn is told, so an UnPossess called from within that notification finds
	// no pawn and stops.
	SetPawn(nullptr);
	if (IsValid(Previous))
	{
		Previous->UnPossessed();
	}
}

void AController::SetPawn(APawn* InPawn)
{
	Pawn = InPawn;
}

void AController::SetControlRotation(const FRotator& NewRotation)
{
	// A rotation with NaN or an axis beyond the limit is ignored and the previous one stays.
	if (IsValidControlRotation(NewRotation))
	{
		ControlRotation = NewRotation;
	}
}

bool AController::IsValidControlRotation(FRotator CheckRotation) const
{
	constexpr double MaxAxisDegrees = 1.0e7;
	return !CheckRotation.ContainsNaN() && FMath::Abs(CheckRotation.Pitch) <= MaxAxisDegrees
		&& FMath::Abs(CheckRotation.Yaw) <= MaxAxisDegrees && FMath::Abs(CheckRotation.Roll) <= MaxAxisDegrees;
}

void AController::ClientSetRotation(FRotator NewRotation, bool bResetCamera)
{
	(void)bResetCamera;
	SetControlRotation(NewRotation);
	if (Pawn)
	{
		Pawn->FaceRotation(NewRotation, 0.0f);
	}
}

bool AController::IsLocalPlayerController() const
{
	return IsPlayerController() && IsLocalController();
}

bool AController::IsPlayerController() const
{
	return Cast<const APlayerController>(this) != nullptr;
}

void AController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (Pawn)
	{
		Pawn->GetActorEyesViewPoint(OutLocation, OutRotation);
		return;
	}
	OutLocation = GetActorLocation();
	OutRotation = GetControlRotation();
}

void AController::PawnPendingDestroy(APawn* InPawn)
{
	if (InPawn == Pawn)
	{
		UnPossess();
	}
}

void AController::Destroyed()
{
	UnPossess();
	AActor::Destroyed();
}
