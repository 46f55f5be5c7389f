/*
 * Keeps the process command line in one shared state, built on first use. Set replaces the working
 * text, and the first Set also fixes the original; Append changes the working text alone. Text
 * beyond MaxCommandLineSize is cut off. A pointer from Get holds until the next Set or Append.
 */
#include "Misc/CommandLine.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
	struct FCommandLineState
	{
		std::string Text;
		std::string Original;
		bool bInitialized = false;
	};

	FCommandLineState& State()
	{
		static FCommandLineState Instance;
		return Instance;
	}

	void AppendWhatFits(std::string& Text, const TCHAR* More)
	{
		// The min keeps this unsigned subtraction from wrapping below zero.
		const SIZE_T Room = static_cast<SIZE_T>(FCommandLine::MaxCommandLineSize) - std::min<SIZE_T>(Text.size(),
			FCommandLine::MaxCommandLineSize);
		Text.append(More, std::min(std::strlen(More), Room));
	}
}

const TCHAR* FCommandLine::Get()
{
	return State().Text.c_str();
}

const TCHAR* FCommandLine::GetOriginal()
{
	return State().Original.c_str();
}

bool FCommandLine::IsInitialized()
{
	return State().bInitialized;
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
	FCommandLineState& Line = State();
	Line.Text.clear();
	AppendWhatFits(Line.Text, NewCommandLine ? NewCommandLine : "");
	if (!Line.bInitialized)
	{
		Line.Original = Line.Text;
		Line.bInitialized = true;
	}
	return true;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
	if (AppendString)
	{
		AppendWhatFits(State().Text, AppendString);
	}
}
