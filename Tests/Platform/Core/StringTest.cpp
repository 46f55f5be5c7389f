/*
 * Checks text formatting, comparison, path joining and names. The recurring rule is that
 * comparison ignores case unless the caller asks for an exact match, with FString::Equals as the
 * exception that is exact by default.
 */
#include "Containers/Map.h"
#include "Containers/String.h"
#include "UObject/NameTypes.h"

#include <gtest/gtest.h>

TEST(StringTest, PrintfRoundsTheBinaryValueAsCPrintfDoes)
{
	struct FCase
	{
		FString Actual;
		const char* Expected;
	};
	// Rounding goes by the stored binary value. 0.49999999999999994 must print as 0, although
	// adding 0.5 and rounding down could give 1. A negative value that rounds to zero keeps its
	// sign, so -0.4 prints as -0.
	const FCase Cases[] = {
		// 12.5 and 0.125 are exact binary ties: they round to even.
		{FString::Printf("Basin depth: %.0f cm    Outlet drained: %.2f m3", 12.5, 0.125),
			"Basin depth: 12 cm    Outlet drained: 0.12 m3"},
		{FString::Printf("%.0f|%.0f|%.0f|%.0f", 13.5, 0.49999999999999994, -0.4, 99.51), "14|0|-0|100"},
		// 0.135 and 2.675 are stored just above and just below the printed half.
		{FString::Printf("top %.2f m|%.2f", 0.135, 2.675), "top 0.14 m|2.67"},
		{FString::Printf(" | Water %.1f C| %.1f", 0.25, 0.35), " | Water 0.2 C| 0.3"},
		{FString::Printf("Day %d  %02d:%02d | Air %.0f C | Moon: %s", 2, 9, 5, 24.5, "Waxing gibbous"),
			"Day 2  09:05 | Air 24 C | Moon: Waxing gibbous"},
		{FString::Printf(" | Local soil %.0f%% wet, fertility %.0f/100", 54.0, 8.62), " | Local soil 54% wet, fertility 9/100"},
		{FString::Printf("%s | %.0f deg", "", -0.3), " | -0 deg"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*Case.Actual, Case.Expected);
	}
}

TEST(StringTest, EqualityOperatorsIgnoreCaseAndEqualsDoesNot)
{
	const FString Mesh("SM_FocalStream");
	EXPECT_TRUE(Mesh == FString("sm_focalstream"));
	EXPECT_TRUE(Mesh == "SM_FOCALSTREAM");
	EXPECT_FALSE(Mesh.Equals("sm_focalstream"));
	EXPECT_TRUE(Mesh.Equals("sm_focalstream", ESearchCase::IgnoreCase));
	EXPECT_FALSE(Mesh == FString("SM_FocalStream2"));

	// Equal keys must also hash alike, so the hash has to ignore case just as the comparison does.
	TMap<FString, int32> ByName;
	ByName.Add("Deposit", 1);
	ASSERT_NE(ByName.Find("DEPOSIT"), nullptr);
	EXPECT_EQ(*ByName.Find("DEPOSIT"), 1);
}

TEST(StringTest, PrefixAndSuffixTestsIgnoreCaseByDefault)
{
	const FString Path("/Game/Terrain/DepositsR2/Rock_03.Rock_03");
	EXPECT_TRUE(Path.StartsWith("/game/terrain/depositsr2/"));
	EXPECT_FALSE(Path.StartsWith("/game/terrain/depositsr2/", ESearchCase::CaseSensitive));
	// The prefix is one character longer than the string, so it cannot match.
	EXPECT_FALSE(Path.StartsWith("/Game/Terrain/DepositsR2/Rock_03.Rock_03/"));
	EXPECT_TRUE(Path.EndsWith("ROCK_03"));
	// The position counts from zero: "/Game/" takes 0 to 5, so the match starts at 6.
	EXPECT_EQ(Path.Find("terrain"), 6);
	EXPECT_EQ(Path.Find("terrain", ESearchCase::CaseSensitive), INDEX_NONE);
}

TEST(StringTest, PathJoiningPutsOneSeparatorBetweenParts)
{
	struct FCase
	{
		const char* Left;
		const char* Right;
		const char* Expected;
	};
	// A separator on either side is not doubled. An empty left part adds no leading slash, while
	// an empty right part still leaves a trailing one.
	const FCase Cases[] = {
		{"/project", "SourceArt/a.r16", "/project/SourceArt/a.r16"},
		{"/project/", "SourceArt/a.r16", "/project/SourceArt/a.r16"},
		{"/project", "/SourceArt", "/project/SourceArt"},
		{"", "SourceArt", "SourceArt"},
		{"/project", "", "/project/"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_STREQ(*(FString(Case.Left) / Case.Right), Case.Expected) << Case.Left << " + " << Case.Right;
	}
}

TEST(StringTest, NamesCompareIgnoringCaseAndKeepTheirFirstSpelling)
{
	// The spelling used first is the one ToString gives back, so this mixed-case form has to come
	// before the other two.
	const FName Tag("ReachSample");
	EXPECT_EQ(Tag, FName("REACHSAMPLE"));
	EXPECT_NE(Tag, FName("MapEditSample"));
	EXPECT_STREQ(*FName("reachsample").ToString(), "ReachSample");
	// An empty name, any spelling of "none" and a default-constructed name are all the same
	// NAME_None.
	EXPECT_TRUE(FName("").IsNone());
	EXPECT_EQ(FName("none"), NAME_None);
	EXPECT_EQ(FName(), NAME_None);
}
