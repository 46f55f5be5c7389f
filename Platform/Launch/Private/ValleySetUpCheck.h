// Why the game's world could not be set up, as far as the project's own files
// tell it cheaply. The game module says nothing when its world fails; the
// program, which knows it runs the demo valley, looks for the usual causes.
#pragma once

#include "CoreMinimal.h"

class UWorld;

// One line for the user: the first of the valley's needs (in the order the
// world is set up) that the level loaded into World, or the project directory
// (ending with '/'), does not meet, with the file; else that the world could
// not be set up from that project directory.
FString DescribeValleySetUpFailure(const UWorld& World, const FString& ProjectDir, const FString& LevelPath);
