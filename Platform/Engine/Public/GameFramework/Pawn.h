// APawn: an actor that a controller possesses.
//
// Movement input accumulates until the pawn's movement consumes it in its tick;
// look input goes to the controller. A pawn possessed by the local player gets
// an input component when it is restarted, and binds its keys on it in
// SetupPlayerInputComponent.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "UObject/ObjectPtr.h"

class AController;
class APlayerController;
class UInputComponent;
class UPawnMovementComponent;

class APawn : public AActor
{
	UCLASS_BODY(APawn, AActor)

public:
	APawn();

	// The actor's rotation follows these axes of the control rotation.
	bool bUseControllerRotationPitch = false;
	bool bUseControllerRotationYaw = true;
	bool bUseControllerRotationRoll = false;
	// Height of the eyes above the actor's location, cm.
	float BaseEyeHeight = 64.0f;

	TObjectPtr<AController> Controller;

	AController* GetController() const { return Controller; }
	template <typename T>
	T* GetController() const
	{
		return Cast<T>(Controller.Get());
	}
	FRotator GetControlRotation() const;
	bool IsControlled() const { return Controller != nullptr; }
	bool IsLocallyControlled() const;
	bool IsPlayerControlled() const;

	virtual void PossessedBy(AController* NewController);
	virtual void UnPossessed();
	// The local player took this pawn: makes its input component and binds its keys,
	// once per pawn.
	virtual void PawnClientRestart();

	virtual UPawnMovementComponent* GetMovementComponent() const { return nullptr; }

	// Movement input, world space; consumed by the movement component each tick.
	void AddMovementInput(FVector WorldDirection, float ScaleValue = 1.0f, bool bForce = false);
	FVector GetPendingMovementInputVector() const { return ControlInputVector; }
	FVector GetLastMovementInputVector() const { return LastControlInputVector; }
	FVector ConsumeMovementInputVector();

	// Look input, handed to the local player controller.
	void AddControllerYawInput(float Val);
	void AddControllerPitchInput(float Val);
	void AddControllerRollInput(float Val);

	// Turns the actor to the control rotation on the axes that follow it.
	virtual void FaceRotation(FRotator NewControlRotation, float DeltaTime = 0.0f);
	virtual FRotator GetViewRotation() const;
	virtual FVector GetPawnViewLocation() const;
	void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const override;

	void Destroyed() override;

protected:
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent);
	virtual UInputComponent* CreatePlayerInputComponent();
	virtual void DestroyPlayerInputComponent();

private:
	FVector ControlInputVector{0.0, 0.0, 0.0};
	FVector LastControlInputVector{0.0, 0.0, 0.0};
};
