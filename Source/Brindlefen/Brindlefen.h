// The game module Brindlefen.
#pragma once

#include "CoreMinimal.h"
