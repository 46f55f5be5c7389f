// UPlayerInput: one player's keys. Events and axis motion arrive between frames
// (from the frame driver or a window) and are handled once per frame: key events
// in arrival order, each updating the key's down state and then firing its
// bindings, then every axis binding with the frame's value.
#pragma once

#include "CoreMinimal.h"
#include "Engine/InputEventTypes.h"
#include "InputCoreTypes.h"
#include "UObject/Object.h"

class UInputComponent;

class UPlayerInput : public UObject
{
	UCLASS_BODY(UPlayerInput, UObject)

public:
	UPlayerInput() = default;

	// Queues a pressed or released event of a key (other events are ignored);
	// false for a key this platform does not know or an axis key.
	bool InputKey(const FKey& Key, EInputEvent Event);
	// Adds motion of an axis key (MouseX, MouseY, MouseWheelAxis) for this frame.
	bool InputAxis(const FKey& Key, float Delta);

	// Down as of the events handled so far.
	bool IsPressed(const FKey& Key) const;
	// The value that axis bindings of Key get this frame: the motion so far for an
	// axis key, 1 or 0 for a button.
	float GetKeyValue(const FKey& Key) const;

	// Handles this frame's events and axes on the stack, last component first;
	// a key bound in a component is not seen below it, and a blocking component
	// hides every key from those below. Clears the frame's events and motion.
	void ProcessInputStack(const TArray<UInputComponent*>& InputStack, float DeltaTime, bool bGamePaused);

	// Forgets every event, motion and held key (the window lost focus).
	void FlushPressedKeys();

	int32 GetNumPendingEvents() const { return PendingEvents.Num(); }

private:
	struct FPendingEvent
	{
		FKey Key;
		EInputEvent Event = IE_Pressed;
	};
	struct FAxisMotion
	{
		FKey Key;
		float Value = 0.0f;
	};

	void DispatchEvent(const FPendingEvent& Event, const TArray<UInputComponent*>& InputStack, bool bGamePaused);
	void DispatchAxes(const TArray<UInputComponent*>& InputStack, bool bGamePaused);

	TArray<FPendingEvent> PendingEvents;
	TArray<FAxisMotion> AxisMotion;
	TSet<FKey> DownKeys;
};
