// UMeshComponent: a primitive drawn from mesh data with material slots.
#pragma once

#include "Components/PrimitiveComponent.h"

class UMeshComponent : public UPrimitiveComponent
{
	UCLASS_BODY(UMeshComponent, UPrimitiveComponent)
};
