// UCameraComponent: a view point attached to an actor. With
// bUsePawnControlRotation it looks along its pawn's control rotation.
#pragma once

#include "Camera/CameraTypes.h"
#include "Components/SceneComponent.h"
#include "CoreMinimal.h"

class UCameraComponent : public USceneComponent
{
	UCLASS_BODY(UCameraComponent, USceneComponent)

public:
	UCameraComponent() = default;

	float FieldOfView = 90.0f;
	float AspectRatio = 1.777778f;
	bool bConstrainAspectRatio = false;
	bool bUsePawnControlRotation = false;

	void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
	void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }

	// The view; with bUsePawnControlRotation first turns the camera to the owning
	// pawn's view rotation.
	virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);
};
