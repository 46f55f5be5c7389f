/*
 * Fills in a camera view from the component's transform and lens settings, first turning the
 * component itself to the pawn's view rotation if that option is on and the owner is a pawn.
 */
#include "Camera/CameraComponent.h"

#include "GameFramework/Pawn.h"

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
	(void)DeltaTime;
	if (bUsePawnControlRotation)
	{
		if (const APawn* OwningPawn = Cast<APawn>(GetOwner()))
		{
			const FRotator ViewRotation = OwningPawn->GetViewRotation();
			if (!GetComponentRotation().Equals(ViewRotation))
			{
				SetWorldRotation(ViewRotation);
			}
		}
	}
	DesiredView.Location = GetComponentLocation();
	DesiredView.Rotation = GetComponentRotation();
	DesiredView.FOV = FieldOfView;
	DesiredView.AspectRatio = AspectRatio;
	DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
}
