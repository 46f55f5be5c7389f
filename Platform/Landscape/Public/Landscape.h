// ALandscape: the landscape actor of a level.
#pragma once

#include "LandscapeProxy.h"

class ALandscape : public ALandscapeProxy
{
	UCLASS_BODY(ALandscape, ALandscapeProxy)
};
