// Whether a component may move during play.
#pragma once

#include "CoreTypes.h"

namespace EComponentMobility
{
	enum Type : int
	{
		Static,
		Stationary,
		Movable,
	};
}
