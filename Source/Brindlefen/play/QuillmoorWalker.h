// The player's pawn.
#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Character.h"
#include "QuillmoorWalker.generated.h"

class AQuillmoorPatch;
class APlayerController;
class UCameraComponent;
class UInputComponent;
struct FKey;

/**
 * A first-person walker that hands every tool input to the world through the
 * world interface, whichever world it is. Escape releases the mouse; a left
 * click captures it again, and that click is never a tool click.
 */
UCLASS()
class BRINDLEFEN_API AQuillmoorWalker : public ACharacter
{
	GENERATED_BODY()
	UCLASS_BODY(AQuillmoorWalker, ACharacter)

public:
	AQuillmoorWalker();

	virtual void Tick(float DeltaSeconds) override;

	/** The world in play; set by the game mode, null when there is none. */
	UPROPERTY()
	TObjectPtr<AQuillmoorPatch> Patch;

protected:
	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;

private:
	void OnMouseX(float Value);
	void OnMouseY(float Value);
	void OnMouseWheel(float Value);
	void OnLeftMousePressed();
	void OnRightMousePressed();
	void OnLeftMouseReleased();
	void OnEscape();
	void OnHeightLockKey();
	void OnUseKey();
	void OnToolKey1();
	void OnToolKey2();
	void OnToolKey3();
	void OnToolKey5();
	void OnToolKey4();

	/** The tool click: offered to the world's tools first, else a dig or fill at the aimed ground. */
	void Use(bool bRight);
	/** Aim events, Shift with W or S, and walking, for a captured mouse. */
	void TickCapturedInput(APlayerController& PlayerController, float DeltaSeconds);
	/** 1 for Positive held, -1 for Negative, 0 for both or neither. */
	float KeyAxis(const FKey& Positive, const FKey& Negative) const;
	FVector GetEye() const;
	FVector GetViewDirection() const;

	/** Escape released the mouse: no look, aim, walking or tool clicks. */
	bool bMouseReleased = false;
	/** The left click that captured the mouse again is still held. */
	bool bSwallowClick = false;

	UPROPERTY()
	TObjectPtr<UCameraComponent> Camera;

	friend struct FWalkerTestAccess;
};
