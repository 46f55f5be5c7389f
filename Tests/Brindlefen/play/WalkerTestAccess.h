// Inspection of the walker for tests.
#pragma once

#include "Camera/CameraComponent.h"
#include "QuillmoorWalker.h"

// The camera comes back mutable, while the two flags are copies that show the state at the moment
// of the call.
struct FWalkerTestAccess
{
	static UCameraComponent* Camera(AQuillmoorWalker& Walker) { return Walker.Camera; }
	static bool IsMouseReleased(const AQuillmoorWalker& Walker) { return Walker.bMouseReleased; }
	static bool IsSwallowingClick(const AQuillmoorWalker& Walker) { return Walker.bSwallowClick; }
};
