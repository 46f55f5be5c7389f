// The engine's shared enumerations and small structures.
#pragma once

#include "Engine/ActorLifecycleTypes.h"
#include "Engine/AttachmentRules.h"
#include "Engine/CollisionTypes.h"
#include "Engine/ComponentMobility.h"
