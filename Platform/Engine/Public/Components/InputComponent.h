// UInputComponent: the key and axis bindings of one actor.
//
// The player controller's input stack hands each frame's key events to the
// bindings in the order they were bound, then calls every axis binding with the
// frame's value of its key, also when that value is 0.
#pragma once

#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Engine/InputEventTypes.h"
#include "InputCoreTypes.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <functional>
#include <memory>

// The handler types. A method pointer is taken through a nested type, so the
// bound class comes from the object alone and a base class's method (a
// character's Jump) binds on a derived object.
template <typename UserClass, typename FSignature>
struct TInputHandlerMethod;
template <typename UserClass, typename... ArgTypes>
struct TInputHandlerMethod<UserClass, void(ArgTypes...)>
{
	using Type = void (UserClass::*)(ArgTypes...);
};

struct FInputActionHandlerSignature
{
	template <typename UserClass>
	using TMethodPtr = typename TInputHandlerMethod<UserClass, void()>::Type;
};

struct FInputAxisHandlerSignature
{
	template <typename UserClass>
	using TMethodPtr = typename TInputHandlerMethod<UserClass, void(float)>::Type;
};

struct FInputChord
{
	FInputChord() = default;
	FInputChord(const FKey InKey)
		: Key(InKey)
	{
	}
	FKey Key;
};

struct FInputKeyBinding
{
	FInputChord Chord;
	EInputEvent KeyEvent = IE_Pressed;
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
	// Called while the bound object lives. Shared, so a dispatch can hold on to
	// it while a handler binds more keys.
	TWeakObjectPtr<UObject> BoundObject;
	std::shared_ptr<const std::function<void()>> Handler;

	bool IsBound() const { return Handler && BoundObject.IsValid(); }
};

struct FInputAxisKeyBinding
{
	FInputAxisKeyBinding() = default;
	explicit FInputAxisKeyBinding(const FKey InAxisKey)
		: AxisKey(InAxisKey)
	{
	}
	FKey AxisKey;
	// The value of the last frame.
	float AxisValue = 0.0f;
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
	TWeakObjectPtr<UObject> BoundObject;
	std::shared_ptr<const std::function<void(float)>> Handler;

	bool IsBound() const { return Handler && BoundObject.IsValid(); }
};

class UInputComponent : public UActorComponent
{
	UCLASS_BODY(UInputComponent, UActorComponent)

public:
	UInputComponent() = default;

	template <typename UserClass>
	FInputKeyBinding& BindKey(const FKey Key, const EInputEvent KeyEvent, UserClass* Object,
		typename FInputActionHandlerSignature::template TMethodPtr<UserClass> Func)
	{
		FInputKeyBinding& Binding = AddKeyBinding(FInputChord(Key), KeyEvent);
		Binding.BoundObject = Object;
		Binding.Handler = std::make_shared<const std::function<void()>>([Object, Func]() { (Object->*Func)(); });
		return Binding;
	}
	template <typename UserClass>
	FInputKeyBinding& BindKey(const FInputChord Chord, const EInputEvent KeyEvent, UserClass* Object,
		typename FInputActionHandlerSignature::template TMethodPtr<UserClass> Func)
	{
		return BindKey(Chord.Key, KeyEvent, Object, Func);
	}

	template <typename UserClass>
	FInputAxisKeyBinding& BindAxisKey(const FKey AxisKey, UserClass* Object,
		typename FInputAxisHandlerSignature::template TMethodPtr<UserClass> Func)
	{
		FInputAxisKeyBinding& Binding = AddAxisKeyBinding(AxisKey);
		Binding.BoundObject = Object;
		Binding.Handler =
			std::make_shared<const std::function<void(float)>>([Object, Func](float Value) { (Object->*Func)(Value); });
		return Binding;
	}
	// A binding without a handler: its value is kept for GetAxisKeyValue.
	FInputAxisKeyBinding& BindAxisKey(const FKey AxisKey) { return AddAxisKeyBinding(AxisKey); }

	float GetAxisKeyValue(const FKey AxisKey) const;
	bool HasBindings() const { return KeyBindings.Num() > 0 || AxisKeyBindings.Num() > 0; }
	void ClearActionBindings() { KeyBindings.Reset(); }
	void ClearAxisBindings() { AxisKeyBindings.Reset(); }
	void ClearBindingValues();

	// In binding order.
	TArray<FInputKeyBinding> KeyBindings;
	TArray<FInputAxisKeyBinding> AxisKeyBindings;

	// When set, this component's bindings keep keys from components below it.
	bool bBlockInput = false;
	int32 Priority = 0;

private:
	FInputKeyBinding& AddKeyBinding(const FInputChord& Chord, EInputEvent KeyEvent);
	FInputAxisKeyBinding& AddAxisKeyBinding(const FKey& AxisKey);
};
