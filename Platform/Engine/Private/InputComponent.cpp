/*
 * Keeps key and axis bindings and reads axis values back by key; the first match wins and an
 * unbound key reads as zero.
 */
#include "Components/InputComponent.h"

float UInputComponent::GetAxisKeyValue(const FKey AxisKey) const
{
	for (const FInputAxisKeyBinding& Binding : AxisKeyBindings)
	{
		if (Binding.AxisKey == AxisKey)
		{
			return Binding.AxisValue;
		}
	}
	return 0.0f;
}

void UInputComponent::ClearBindingValues()
{
	for (FInputAxisKeyBinding& Binding : AxisKeyBindings)
	{
		Binding.AxisValue = 0.0f;
	}
}

FInputKeyBinding& UInputComponent::AddKeyBinding(const FInputChord& Chord, EInputEvent KeyEvent)
{
	// The reference points into the array, so it may dangle once another binding is added.
	FInputKeyBinding& Binding = KeyBindings.AddDefaulted_GetRef();
	Binding.Chord = Chord;
	Binding.KeyEvent = KeyEvent;
	return Binding;
}

FInputAxisKeyBinding& UInputComponent::AddAxisKeyBinding(const FKey& AxisKey)
{
	return AxisKeyBindings.Add_GetRef(FInputAxisKeyBinding(AxisKey));
}
