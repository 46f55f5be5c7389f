// UCapsuleComponent: an upright capsule, the collision of characters.
//
// Its size is kept for movement and the renderer; it is not a trace target
// itself, so traces pass through characters.
#pragma once

#include "Components/ShapeComponent.h"
#include "CoreMinimal.h"

class UCapsuleComponent : public UShapeComponent
{
	UCLASS_BODY(UCapsuleComponent, UShapeComponent)

public:
	UCapsuleComponent();

	void InitCapsuleSize(float InRadius, float InHalfHeight);
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
	void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true);
	void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true);

	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }
	// Scaled by the component's world scale: radius by the smaller of X and Y.
	float GetScaledCapsuleRadius() const;
	float GetScaledCapsuleHalfHeight() const;
	void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const;

private:
	float CapsuleRadius = 22.0f;
	float CapsuleHalfHeight = 44.0f;
};
