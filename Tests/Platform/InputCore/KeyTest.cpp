// Keys are names: a key read as text in any case is the key of that name, and
// each key knows whether it is an axis, a mouse button or a modifier.
#include "InputCoreTypes.h"

#include <gtest/gtest.h>

// The tests build keys from names, sort them into kinds and look through the list of all keys.
// Apart from case a name must match in full: "w" gives W, but "Space" gives an invalid key because
// the name is SpaceBar.
TEST(KeyTest, NamesMatchIgnoringCaseAndUnknownNamesAreNoKey)
{
	EXPECT_EQ(FKey(TEXT("w")), EKeys::W);
	EXPECT_EQ(FKey(TEXT("leftmousebutton")), EKeys::LeftMouseButton);
	EXPECT_EQ(EKeys::SpaceBar.ToString(), TEXT("SpaceBar"));
	EXPECT_TRUE(EKeys::Five.IsValid());
	EXPECT_FALSE(FKey(TEXT("Space")).IsValid());
	EXPECT_FALSE(EKeys::Invalid.IsValid());
	EXPECT_NE(EKeys::LeftShift, EKeys::RightShift);
}

TEST(KeyTest, KindsOfKeys)
{
	struct FCase
	{
		FKey Key;
		bool bAxis;
		bool bMouseButton;
		bool bModifier;
	};
	const FCase Cases[] = {
		{EKeys::MouseX, true, false, false},
		{EKeys::MouseY, true, false, false},
		{EKeys::MouseWheelAxis, true, false, false},
		{EKeys::LeftMouseButton, false, true, false},
		{EKeys::RightMouseButton, false, true, false},
		{EKeys::LeftControl, false, false, true},
		{EKeys::RightAlt, false, false, true},
		{EKeys::Escape, false, false, false},
		{EKeys::One, false, false, false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Key.IsAxis1D(), Case.bAxis) << *Case.Key.ToString();
		EXPECT_EQ(Case.Key.IsMouseButton(), Case.bMouseButton) << *Case.Key.ToString();
		EXPECT_EQ(Case.Key.IsModifierKey(), Case.bModifier) << *Case.Key.ToString();
		// Digital is the opposite of axis, so mouse buttons and modifiers count as digital too.
		EXPECT_EQ(Case.Key.IsDigital(), !Case.bAxis) << *Case.Key.ToString();
	}
}

TEST(KeyTest, EveryKeyIsListedOnce)
{
	TArray<FKey> Keys;
	EKeys::GetAllKeys(Keys);
	TSet<FKey> Unique;
	for (const FKey& Key : Keys)
	{
		EXPECT_TRUE(Key.IsValid()) << *Key.ToString();
		Unique.Add(Key);
	}
	// A set drops repeats, so a key listed twice would leave it smaller than the array: three
	// entries with one repeat give 2 against 3.
	EXPECT_EQ(Unique.Num(), Keys.Num());
	// The checks above would also pass for an empty list, so a few keys are looked up by name.
	for (const FKey& Key : {EKeys::H, EKeys::E, EKeys::Four, EKeys::A, EKeys::D, EKeys::RightControl})
	{
		EXPECT_TRUE(Unique.Contains(Key)) << *Key.ToString();
	}
}
