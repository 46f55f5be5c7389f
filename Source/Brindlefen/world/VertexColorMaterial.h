#pragma once

#include "CoreMinimal.h"

class UMaterialInterface;

/** The engine's material that shows vertex colours, or its default surface material when that does not load. */
UMaterialInterface* LoadVertexColorMaterial();
