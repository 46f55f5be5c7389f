// Loading a level file and an asset manifest (formats: Content/README.md).
//
// Both files are untrusted input: every size, count, index and value is
// checked before it is used, and a file that is not right is refused with one
// line saying what is wrong, leaving nothing half made in the world.
#pragma once

#include "CoreMinimal.h"

class UWorld;

// Registers every material and static mesh of the manifest with the loadable
// assets. False with the reason when the file cannot be read or is not a
// manifest.
bool LoadAssetManifestFile(const FString& Filename, FString& OutError);

// Spawns the level's actors into World, which has not begun play, in the
// order the file lists them: the landscape with its components and their
// heightfield collision (from the landscape data file beside the level),
// static mesh actors, lights and post-process volumes. False with the reason
// when a file cannot be read, is malformed, or names an asset that is not
// loadable.
bool LoadLevelFile(UWorld* World, const FString& Filename, FString& OutError);
