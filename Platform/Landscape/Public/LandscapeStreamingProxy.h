// ALandscapeStreamingProxy: a further part of a landscape, in its own actor.
#pragma once

#include "LandscapeProxy.h"

class ALandscapeStreamingProxy : public ALandscapeProxy
{
	UCLASS_BODY(ALandscapeStreamingProxy, ALandscapeProxy)
};
