// AController: what possesses a pawn and holds the control rotation, the way
// the pawn is looking.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "UObject/ObjectPtr.h"

class APawn;

class AController : public AActor
{
	UCLASS_BODY(AController, AActor)

public:
	AController();

	APawn* GetPawn() const { return Pawn; }
	template <typename T>
	T* GetPawn() const
	{
		return Cast<T>(Pawn.Get());
	}

	// Takes InPawn, releasing the pawn held before and the controller InPawn had.
	void Possess(APawn* InPawn);
	void UnPossess();
	virtual void SetPawn(APawn* InPawn);

	virtual FRotator GetControlRotation() const { return ControlRotation; }
	// Refuses, keeping the rotation it has, one that IsValidControlRotation refuses.
	virtual void SetControlRotation(const FRotator& NewRotation);
	// False for an axis that is not finite or is far beyond any turn of a view
	// (an overflowed or unset value), which would turn the view into NaN.
	bool IsValidControlRotation(FRotator CheckRotation) const;
	// Sets the control rotation and turns the pawn to it at once.
	virtual void ClientSetRotation(FRotator NewRotation, bool bResetCamera = false);

	virtual bool IsLocalController() const { return false; }
	bool IsLocalPlayerController() const;
	bool IsPlayerController() const;

	// Where the controller looks from: its pawn's eyes, else its own location.
	virtual void GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

	// Called when the possessed pawn goes away.
	virtual void PawnPendingDestroy(APawn* InPawn);

	void Destroyed() override;

protected:
	virtual void OnPossess(APawn* InPawn);
	virtual void OnUnPossess();

	TObjectPtr<APawn> Pawn;
	FRotator ControlRotation{0.0, 0.0, 0.0};
};
