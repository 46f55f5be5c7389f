/*
 * Gives a landscape proxy a static root for its tiles to attach to, and returns the same material
 * for each LOD index.
 */
#include "LandscapeProxy.h"

#include "Landscape.h"
#include "LandscapeStreamingProxy.h"
#include "Materials/MaterialInterface.h"

ALandscapeProxy::ALandscapeProxy()
{
	USceneComponent* Root = CreateDefaultSubobject<USceneComponent>(TEXT("RootComponent0"));
	Root->SetMobility(EComponentMobility::Static);
	RootComponent = Root;
}

UMaterialInterface* ALandscapeProxy::GetLandscapeMaterial(int8 InLODIndex) const
{
	(void)InLODIndex;
	return LandscapeMaterial;
}
