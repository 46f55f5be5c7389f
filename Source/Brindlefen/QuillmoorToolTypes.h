// What the walker tells the world's tools: the selected tool and the input event.
#pragma once

#include "CoreMinimal.h"
#include "QuillmoorToolTypes.generated.h"

/** The selected build tool; keys 1 to 5 choose it. */
UENUM()
enum class EBuildTool : uint8
{
	DigFill = 0,
	Wall = 1,
	Sluice = 2,
	Smooth = 3,
	Level = 4,
};

/** The event that AimTool is told. */
UENUM()
enum class EAimMode : uint8
{
	/** Every tick: preview what the tool would do at the aimed point. */
	Aim = 0,
	/** The left mouse button was pressed. */
	Click = 1,
	/** The right mouse button was pressed. */
	RightClick = 2,
	/** The E key was pressed. */
	Use = 3,
	/** Every tick while the left button is held. */
	Hold = 4,
	/** Every tick while the left button is up or the recapturing click is still held; once on Escape. */
	Release = 5,
};
