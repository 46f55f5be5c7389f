/*
 * Expands one key list twice: into a table of names with their kinds, and into the definitions of
 * the EKeys constants. Questions about a key go through a map from name index to flags, which is
 * built from the table the first time one is asked. The key itself carries only its name, so a key
 * made from a string gets the same answers as the matching constant.
 */
#include "InputCoreTypes.h"

#include <unordered_map>

namespace
{
	// Single bits, so that a key's kinds can be combined and tested with a mask. KF_None marks an
	// ordinary key, which is still a valid one.
	enum EKeyFlags : uint8
	{
		KF_None = 0,
		KF_Axis = 1 << 0,
		KF_MouseButton = 1 << 1,
		KF_Modifier = 1 << 2,
	};

	struct FKeyEntry
	{
		const TCHAR* Name;
		uint8 Flags;
	};
}

// Every key with its kind, once; the table and EKeys' members both come from it.
#define BRINDLEFEN_KEY_LIST(KEY) \
	KEY(MouseX, KF_Axis) \
	KEY(MouseY, KF_Axis) \
	KEY(MouseWheelAxis, KF_Axis) \
	KEY(LeftMouseButton, KF_MouseButton) \
	KEY(RightMouseButton, KF_MouseButton) \
	KEY(MiddleMouseButton, KF_MouseButton) \
	KEY(MouseScrollUp, KF_MouseButton) \
	KEY(MouseScrollDown, KF_MouseButton) \
	KEY(BackSpace, KF_None) \
	KEY(Tab, KF_None) \
	KEY(Enter, KF_None) \
	KEY(Pause, KF_None) \
	KEY(CapsLock, KF_None) \
	KEY(Escape, KF_None) \
	KEY(SpaceBar, KF_None) \
	KEY(PageUp, KF_None) \
	KEY(PageDown, KF_None) \
	KEY(End, KF_None) \
	KEY(Home, KF_None) \
	KEY(Left, KF_None) \
	KEY(Up, KF_None) \
	KEY(Right, KF_None) \
	KEY(Down, KF_None) \
	KEY(Insert, KF_None) \
	KEY(Delete, KF_None) \
	KEY(Zero, KF_None) \
	KEY(One, KF_None) \
	KEY(Two, KF_None) \
	KEY(Three, KF_None) \
	KEY(Four, KF_None) \
	KEY(Five, KF_None) \
	KEY(Six, KF_None) \
	KEY(Seven, KF_None) \
	KEY(Eight, KF_None) \
	KEY(Nine, KF_None) \
	KEY(A, KF_None) \
	KEY(B, KF_None) \
	KEY(C, KF_None) \
	KEY(D, KF_None) \
	KEY(E, KF_None) \
	KEY(F, KF_None) \
	KEY(G, KF_None) \
	KEY(H, KF_None) \
	KEY(I, KF_None) \
	KEY(J, KF_None) \
	KEY(K, KF_None) \
	KEY(L, KF_None) \
	KEY(M, KF_None) \
	KEY(N, KF_None) \
	KEY(O, KF_None) \
	KEY(P, KF_None) \
	KEY(Q, KF_None) \
	KEY(R, KF_None) \
	KEY(S, KF_None) \
	KEY(T, KF_None) \
	KEY(U, KF_None) \
	KEY(V, KF_None) \
	KEY(W, KF_None) \
	KEY(X, KF_None) \
	KEY(Y, KF_None) \
	KEY(Z, KF_None) \
	KEY(F1, KF_None) \
	KEY(F2, KF_None) \
	KEY(F3, KF_None) \
	KEY(F4, KF_None) \
	KEY(F5, KF_None) \
	KEY(F6, KF_None) \
	KEY(F7, KF_None) \
	KEY(F8, KF_None) \
	KEY(F9, KF_None) \
	KEY(F10, KF_None) \
	KEY(F11, KF_None) \
	KEY(F12, KF_None) \
	KEY(LeftShift, KF_Modifier) \
	KEY(RightShift, KF_Modifier) \
	KEY(LeftControl, KF_Modifier) \
	KEY(RightControl, KF_Modifier) \
	KEY(LeftAlt, KF_Modifier) \
	KEY(RightAlt, KF_Modifier)

namespace
{
// Turns the key's name into a string: KEY(MouseX, KF_Axis) becomes {"MouseX", KF_Axis}.
#define BRINDLEFEN_KEY_ENTRY(Name, Flags) {#Name, Flags},
	constexpr FKeyEntry KeyList[] = {BRINDLEFEN_KEY_LIST(BRINDLEFEN_KEY_ENTRY)};
#undef BRINDLEFEN_KEY_ENTRY

	// Flags by name index; built on first use, so keys made during static
	// initialisation elsewhere are safe to ask.
	const std::unordered_map<int32, uint8>& FlagsByName()
	{
		// A function-local static is initialised once, even when several threads ask first at the
		// same time, and is only read afterwards.
		static const std::unordered_map<int32, uint8> Table = [] {
			std::unordered_map<int32, uint8> Built;
			for (const FKeyEntry& Entry : KeyList)
			{
				// emplace keeps the first entry for an index, so a name listed twice would keep
				// the flags of its first line.
				Built.emplace(FName(Entry.Name).GetComparisonIndex(), Entry.Flags);
			}
			return Built;
		}();
		return Table;
	}

	// False for a name that is not in the list, so unknown keys have no kind rather than raising
	// an error.
	bool HasFlag(const FKey& Key, uint8 Flag)
	{
		const auto Found = FlagsByName().find(Key.GetFName().GetComparisonIndex());
		return Found != FlagsByName().end() && (Found->second & Flag) != 0;
	}
}

bool FKey::IsValid() const
{
	return !KeyName.IsNone() && FlagsByName().count(KeyName.GetComparisonIndex()) != 0;
}

bool FKey::IsAxis1D() const
{
	return HasFlag(*this, KF_Axis);
}

// True for MouseScrollUp and MouseScrollDown as well, which makes them digital keys; the wheel as
// a value is MouseWheelAxis, an axis.
bool FKey::IsMouseButton() const
{
	return HasFlag(*this, KF_MouseButton);
}

bool FKey::IsModifierKey() const
{
	return HasFlag(*this, KF_Modifier);
}

// Replaces whatever OutKeys held; the order is that of the key list.
void EKeys::GetAllKeys(TArray<FKey>& OutKeys)
{
	OutKeys.Reset();
	for (const FKeyEntry& Entry : KeyList)
	{
		OutKeys.Add(FKey(Entry.Name));
	}
}

// A key added to the list also needs its declaration in EKeys, or this definition does not
// compile.
#define BRINDLEFEN_DEFINE_KEY(Name, Flags) const FKey EKeys::Name(#Name);
BRINDLEFEN_KEY_LIST(BRINDLEFEN_DEFINE_KEY)
#undef BRINDLEFEN_DEFINE_KEY
const FKey EKeys::Invalid;
