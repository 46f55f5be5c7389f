/*
 * Queues key events and sums axis motion between frames, then delivers both to a stack of input
 * components. ProcessInputStack sends the key events in order of arrival, then the axis values,
 * and finally zeroes the axes. Both passes walk the stack from its last entry down, and a
 * component can consume a key or block everything below it. Handlers may change bindings or
 * destroy components, so component validity is checked again after each call.
 */
#include "GameFramework/PlayerInput.h"

#include "Components/InputComponent.h"

bool UPlayerInput::InputKey(const FKey& Key, EInputEvent Event)
{
	if (!Key.IsValid() || Key.IsAxis1D() || (Event != IE_Pressed && Event != IE_Released))
	{
		return false;
	}
	// Only queued: DownKeys changes when the event is dispatched, so IsPressed does not see the
	// key until then.
	PendingEvents.Add(FPendingEvent{Key, Event});
	return true;
}

bool UPlayerInput::InputAxis(const FKey& Key, float Delta)
{
	if (!Key.IsAxis1D() || !FMath::IsFinite(Delta))
	{
		return false;
	}
	for (FAxisMotion& Motion : AxisMotion)
	{
		if (Motion.Key == Key)
		{
			// Motion within a frame is summed, so 0.5 and then 0.25 gives 0.75. Entries are zeroed
			// after each frame, not removed, so a known key reuses its own.
			Motion.Value += Delta;
			return true;
		}
	}
	AxisMotion.Add(FAxisMotion{Key, Delta});
	return true;
}

bool UPlayerInput::IsPressed(const FKey& Key) const
{
	return DownKeys.Contains(Key);
}

float UPlayerInput::GetKeyValue(const FKey& Key) const
{
	if (!Key.IsAxis1D())
	{
		return IsPressed(Key) ? 1.0f : 0.0f;
	}
	for (const FAxisMotion& Motion : AxisMotion)
	{
		if (Motion.Key == Key)
		{
			return Motion.Value;
		}
	}
	return 0.0f;
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputStack, float DeltaTime, bool bGamePaused)
{
	(void)DeltaTime;
	// Handlers may queue input for the next frame; only what arrived before this
	// call belongs to this frame.
	const int32 NumEvents = PendingEvents.Num();
	for (int32 Index = 0; Index < NumEvents; ++Index)
	{
		// Copied because a handler that queues more input can make the array move its storage.
		const FPendingEvent Event = PendingEvents[Index];
		DispatchEvent(Event, InputStack, bGamePaused);
	}
	PendingEvents.RemoveAt(0, NumEvents, false);
	DispatchAxes(InputStack, bGamePaused);
	for (FAxisMotion& Motion : AxisMotion)
	{
		Motion.Value = 0.0f;
	}
}

void UPlayerInput::FlushPressedKeys()
{
	// Queued events are dropped and held keys forgotten without any release handler being called.
	PendingEvents.Reset();
	DownKeys.Reset();
	for (FAxisMotion& Motion : AxisMotion)
	{
		Motion.Value = 0.0f;
	}
}

void UPlayerInput::DispatchEvent(const FPendingEvent& Event, const TArray<UInputComponent*>& InputStack, bool bGamePaused)
{
	// Key state changes before any handler runs, so IsPressed inside a handler already reflects
	// this event, and it changes even if the game is paused.
	if (Event.Event == IE_Pressed)
	{
		DownKeys.Add(Event.Key);
	}
	else
	{
		DownKeys.Remove(Event.Key);
	}
	for (int32 StackIndex = InputStack.Num() - 1; StackIndex >= 0; --StackIndex)
	{
		UInputComponent* Component = InputStack[StackIndex];
		if (!IsValid(Component))
		{
			continue;
		}
		bool bConsumed = false;
		// By index: a handler may bind more keys, which can move the array.
		for (int32 BindingIndex = 0; BindingIndex < Component->KeyBindings.Num(); ++BindingIndex)
		{
			const FInputKeyBinding& Binding = Component->KeyBindings[BindingIndex];
			if (Binding.Chord.Key != Event.Key || Binding.KeyEvent != Event.Event || !Binding.IsBound() ||
				(bGamePaused && !Binding.bExecuteWhenPaused))
			{
				continue;
			}
			// Read before the call, because the handler may change the array and leave the
			// reference dangling. A binding skipped above, for example by pause, does not consume.
			bConsumed = bConsumed || Binding.bConsumeInput;
			// A copy keeps the handler usable while it runs, even if its binding is moved or
			// removed.
			const auto Handler = Binding.Handler;
			(*Handler)();
			if (!IsValid(Component))
			{
				break;
			}
		}
		// Consumption is tested only after the whole component is done, so two bindings for one
		// key on the same component both fire; only components lower down miss the event.
		if (bConsumed || (IsValid(Component) && Component->bBlockInput))
		{
			return;
		}
	}
}

void UPlayerInput::DispatchAxes(const TArray<UInputComponent*>& InputStack, bool bGamePaused)
{
	TArray<FKey, TInlineAllocator<16>> ConsumedKeys;
	for (int32 StackIndex = InputStack.Num() - 1; StackIndex >= 0; --StackIndex)
	{
		UInputComponent* Component = InputStack[StackIndex];
		if (!IsValid(Component))
		{
			continue;
		}
		TArray<FKey, TInlineAllocator<16>> ConsumedHere;
		for (int32 BindingIndex = 0; BindingIndex < Component->AxisKeyBindings.Num(); ++BindingIndex)
		{
			FInputAxisKeyBinding& Binding = Component->AxisKeyBindings[BindingIndex];
			// A key consumed higher up reads as zero here, but the handler is still called. Key
			// events differ: once consumed, they do not reach lower components at all.
			const float Value = ConsumedKeys.Contains(Binding.AxisKey) ? 0.0f : GetKeyValue(Binding.AxisKey);
			// The value is stored, and consumption below counted, even for a binding that is
			// unbound or held back by pause.
			Binding.AxisValue = Value;
			if (Binding.bConsumeInput)
			{
				ConsumedHere.AddUnique(Binding.AxisKey);
			}
			if (!Binding.IsBound() || (bGamePaused && !Binding.bExecuteWhenPaused))
			{
				continue;
			}
			const auto Handler = Binding.Handler;
			(*Handler)(Value);
			if (!IsValid(Component))
			{
				break;
			}
		}
		// Merged only now, so bindings on the same component all see the real value of a key that
		// one of them consumes.
		ConsumedKeys.Append(ConsumedHere);
		if (IsValid(Component) && Component->bBlockInput)
		{
			return;
		}
	}
}
