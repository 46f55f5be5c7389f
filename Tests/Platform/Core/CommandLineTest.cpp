/*
 * Checks how switches and numbers are read from a command line and how the stored command line is
 * set and extended. The parsing tests mostly hand literal streams straight to FParse and need no
 * stored state. The last test writes the process-wide FCommandLine instead, and its Set and Append
 * calls build on each other, so their order matters.
 */
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(CommandLineTest, ParamMatchesWholeTokensOnly)
{
	struct FCase
	{
		const char* Stream;
		bool bExpected;
	};
	// A switch starts at a '-' or '/' that begins a token and runs to whitespace or the end. In
	// "--WorldWater" the second dash does not begin a token, so nothing matches.
	const FCase Cases[] = {
		{"-WorldWater", true},
		{"-worldwater", true},
		{"/WorldWater", true},
		{"game.exe -BasinBuild -WorldWater", true},
		{"-A\t-WorldWater\n-B", true},
		{"-WorldWaterFineShore", false},
		{"-WorldWaterFineShore -WorldWaterDepthLook", false},
		{"-BasinBuild-WorldWater", false},
		{"x-WorldWater", false},
		{"--WorldWater", false},
		{"-WorldWater=1", false},
		{"WorldWater", false},
		{"-WorldWate", false},
		{"", false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FParse::Param(Case.Stream, "WorldWater"), Case.bExpected) << '"' << Case.Stream << '"';
	}
}

TEST(CommandLineTest, ValueReadsOnlyANumberThatFillsTheValue)
{
	struct FCase
	{
		const char* Stream;
		bool bRead;
		double Expected;
	};
	const double Inf = HUGE_VAL;
	const FCase Cases[] = {
		{"-BasinGameHours=12.5", true, 12.5},
		{"-NativeRiverReach -basingamehours=30 -WorldWater", true, 30.0},
		{"-BasinGameHours=-5", true, -5.0},
		{"-BasinGameHours=inf", true, Inf},
		{"-BasinGameHours=1e999", true, Inf},
		{"-BasinGameHours=", false, 9.0},
		{"-BasinGameHours= 7", false, 9.0},
		{"-BasinGameHours=abc", false, 9.0},
		{"-BasinGameHours=12abc", false, 9.0},
		{"-XBasinGameHours=4", false, 9.0},
		{"-XBasinGameHours=4 -BasinGameHours=6", true, 6.0},
		{"", false, 9.0},
	};
	for (const FCase& Case : Cases)
	{
		// 9.0 is a marker: a failed read must leave the caller's value as it was.
		double Hours = 9.0;
		EXPECT_EQ(FParse::Value(Case.Stream, "BasinGameHours=", Hours), Case.bRead) << Case.Stream;
		EXPECT_EQ(Hours, Case.Expected) << Case.Stream;
	}
	double Hours = 9.0;
	// NaN is unequal to itself, so this case cannot use the table's EXPECT_EQ.
	EXPECT_TRUE(FParse::Value("-BasinGameHours=nan", "BasinGameHours=", Hours));
	EXPECT_TRUE(std::isnan(Hours));
}

TEST(CommandLineTest, AppendDropsWhatDoesNotFitIn16384Characters)
{
	// 16380 characters leave room for 4 of the 16384, so only " -Na" of the next append fits.
	const std::string Padding(16380, 'x');
	FCommandLine::Set(Padding.c_str());
	FCommandLine::Append(" -NativeRiverReach -WorldWater");
	EXPECT_EQ(std::string(FCommandLine::Get()), Padding + " -Na");
	EXPECT_FALSE(FParse::Param(FCommandLine::Get(), "NativeRiverReach"));

	FCommandLine::Append(" -WorldWater");
	EXPECT_EQ(std::string(FCommandLine::Get()).size(), 16384u);

	FCommandLine::Set(std::string(20000, 'y').c_str());
	EXPECT_EQ(std::string(FCommandLine::Get()), std::string(16384, 'y'));

	FCommandLine::Set("-BasinDam");
	FCommandLine::Append(" -NativeRiverReach");
	EXPECT_STREQ(FCommandLine::Get(), "-BasinDam -NativeRiverReach");
	// The original is the text of the first Set in this test, without the appended part and
	// unaffected by the two later Sets.
	EXPECT_EQ(std::string(FCommandLine::GetOriginal()), Padding);
}
