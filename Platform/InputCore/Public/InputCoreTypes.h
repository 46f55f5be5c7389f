// FKey and EKeys: keyboard and mouse keys by name.
//
// A key is its name; names compare ignoring case, so a key read from a script
// as "w" is EKeys::W. EKeys lists every key this platform delivers.
#pragma once

#include "CoreMinimal.h"

struct FKey
{
	FKey() = default;
	FKey(const FName InName)
		: KeyName(InName)
	{
	}
	FKey(const TCHAR* InName)
		: KeyName(InName)
	{
	}

	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }

	// A key that EKeys lists.
	bool IsValid() const;
	// A key with a float value per frame (mouse motion, the wheel) rather than
	// pressed and released events.
	bool IsAxis1D() const;
	bool IsFloatAxis() const { return IsAxis1D(); }
	bool IsDigital() const { return IsValid() && !IsAxis1D(); }
	bool IsMouseButton() const;
	bool IsModifierKey() const;

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return !(KeyName == Other.KeyName); }

private:
	FName KeyName;
};

inline uint32 GetTypeHash(const FKey& Key)
{
	return GetTypeHash(Key.GetFName());
}

struct EKeys
{
	static const FKey MouseX;
	static const FKey MouseY;
	static const FKey MouseWheelAxis;
	static const FKey LeftMouseButton;
	static const FKey RightMouseButton;
	static const FKey MiddleMouseButton;
	static const FKey MouseScrollUp;
	static const FKey MouseScrollDown;

	static const FKey BackSpace;
	static const FKey Tab;
	static const FKey Enter;
	static const FKey Pause;
	static const FKey CapsLock;
	static const FKey Escape;
	static const FKey SpaceBar;
	static const FKey PageUp;
	static const FKey PageDown;
	static const FKey End;
	static const FKey Home;
	static const FKey Left;
	static const FKey Up;
	static const FKey Right;
	static const FKey Down;
	static const FKey Insert;
	static const FKey Delete;

	static const FKey Zero;
	static const FKey One;
	static const FKey Two;
	static const FKey Three;
	static const FKey Four;
	static const FKey Five;
	static const FKey Six;
	static const FKey Seven;
	static const FKey Eight;
	static const FKey Nine;

	static const FKey A;
	static const FKey B;
	static const FKey C;
	static const FKey D;
	static const FKey E;
	static const FKey F;
	static const FKey G;
	static const FKey H;
	static const FKey I;
	static const FKey J;
	static const FKey K;
	static const FKey L;
	static const FKey M;
	static const FKey N;
	static const FKey O;
	static const FKey P;
	static const FKey Q;
	static const FKey R;
	static const FKey S;
	static const FKey T;
	static const FKey U;
	static const FKey V;
	static const FKey W;
	static const FKey X;
	static const FKey Y;
	static const FKey Z;

	static const FKey F1;
	static const FKey F2;
	static const FKey F3;
	static const FKey F4;
	static const FKey F5;
	static const FKey F6;
	static const FKey F7;
	static const FKey F8;
	static const FKey F9;
	static const FKey F10;
	static const FKey F11;
	static const FKey F12;

	static const FKey LeftShift;
	static const FKey RightShift;
	static const FKey LeftControl;
	static const FKey RightControl;
	static const FKey LeftAlt;
	static const FKey RightAlt;

	static const FKey Invalid;

	// Every key, in a fixed order.
	static void GetAllKeys(TArray<FKey>& OutKeys);
	static bool IsAxis(const FKey Key) { return Key.IsAxis1D(); }
};
