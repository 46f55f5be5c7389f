/*
 * Reads a text script of timed input events and replays it into the frame driver. LoadFile reads
 * the text, Parse cuts it into lines, and ParseLine checks each line and appends its event to
 * Events. Parsing refuses times that go backwards, so DeliverDue needs only the index NextEvent,
 * which moves forward through Events as frames start. A line reads time, event word, then a key or
 * numbers, as in "0.5 mouse 10 -4".
 */
#include "InputScript.h"

#include "FileReading.h"
#include "FrameDriver.h"
#include "TextParsing.h"

namespace
{
	// NumValues counts numbers only; the key events have 0 there and take a key name instead.
	struct FEventWord
	{
		const TCHAR* Word;
		EScriptEventKind Kind;
		int32 NumValues;
	};

	// The values are stored by index in Event.Value, which also serves as LookAt's point, so a
	// word can have at most three.
	constexpr FEventWord EventWords[] = {
		{TEXT("down"), EScriptEventKind::KeyDown, 0},
		{TEXT("up"), EScriptEventKind::KeyUp, 0},
		{TEXT("click"), EScriptEventKind::Click, 0},
		{TEXT("mouse"), EScriptEventKind::MouseMove, 2},
		{TEXT("wheel"), EScriptEventKind::Wheel, 1},
		{TEXT("look"), EScriptEventKind::LookAt, 3},
	};

	bool IsKeyEvent(EScriptEventKind Kind)
	{
		return Kind == EScriptEventKind::KeyDown || Kind == EScriptEventKind::KeyUp || Kind == EScriptEventKind::Click;
	}

	// The largest value an event takes: far beyond what a mouse sends in one
	// frame, and for a look point, in cm, far beyond the valley's 756 m.
	double MaxEventValue(EScriptEventKind Kind)
	{
		// The default serves look points: 10,000,000 cm is 100 km. Key events have no values and
		// do not ask.
		switch (Kind)
		{
			case EScriptEventKind::MouseMove: return 100000.0;
			case EScriptEventKind::Wheel: return 1000.0;
			default: return 10000000.0;
		}
	}

	const FEventWord* FindEventWord(const FString& Word)
	{
		for (const FEventWord& Candidate : EventWords)
		{
			if (Word.Equals(Candidate.Word, ESearchCase::IgnoreCase))
			{
				return &Candidate;
			}
		}
		return nullptr;
	}

	// The key or the values after the event word into Event; false with what is
	// wrong with them in OutWhat.
	bool ReadArguments(const FEventWord& Word, const TArray<FString>& Words, FScriptEvent& Event, FString& OutWhat)
	{
		const int32 NumArguments = IsKeyEvent(Word.Kind) ? 1 : Word.NumValues;
		// The time and the event word are the first two words, so "0.5 mouse 10 -4" needs 2 + 2 =
		// 4. Extra words fail as missing ones do.
		if (Words.Num() != 2 + NumArguments)
		{
			OutWhat = FString::Printf(TEXT("'%s' takes %d value(s)"), Word.Word, NumArguments);
			return false;
		}
		if (IsKeyEvent(Word.Kind))
		{
			Event.Key = FKey(FName(Words[2]));
			// An axis such as MouseX is a valid key, but it has no press or release to send.
			if (!Event.Key.IsValid() || Event.Key.IsAxis1D())
			{
				OutWhat = FString::Printf(TEXT("unknown key '%s'"), *UE::Launch::PrintableWord(Words[2]));
				return false;
			}
		}
		for (int32 Index = 0; Index < Word.NumValues; ++Index)
		{
			const FString& Text = Words[2 + Index];
			double Value = 0.0;
			if (!UE::Launch::ParseFiniteNumber(Text, Value))
			{
				OutWhat = FString::Printf(TEXT("'%s' is not a number"), *UE::Launch::PrintableWord(Text));
				return false;
			}
			const double Max = MaxEventValue(Word.Kind);
			// The limits themselves are allowed, in both directions.
			if (FMath::Abs(Value) > Max)
			{
				OutWhat = FString::Printf(TEXT("'%s' is out of range: '%s' takes values from %.0f to %.0f"),
					*UE::Launch::PrintableWord(Text), Word.Word, -Max, Max);
				return false;
			}
			Event.Value[Index] = Value;
		}
		return true;
	}
}

bool FInputScript::Parse(const FString& Text, FString& OutError)
{
	Events.Reset();
	NextEvent = 0;
	TArray<FString> Lines;
	// False keeps empty lines in the array, so Index + 1 matches the line number in the file.
	Text.ParseIntoArray(Lines, TEXT("\n"), false);
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		if (!ParseLine(Lines[Index], Index + 1, OutError))
		{
			// Drops the events read before the bad line, so a failed script delivers nothing.
			Events.Reset();
			return false;
		}
	}
	return true;
}

bool FInputScript::ParseLine(const FString& Line, int32 LineNumber, FString& OutError)
{
	const TArray<FString> Words = UE::Launch::SplitWords(Line);
	// A # opens a comment only at the start of a line. After an event it counts as more words: "1
	// click E # open" has five where three are expected, and fails.
	if (Words.Num() == 0 || Words[0].StartsWith(TEXT("#")))
	{
		return true;
	}
	auto Fail = [&](const FString& What) {
		OutError = FString::Printf(TEXT("line %d: %s"), LineNumber, *What);
		return false;
	};
	// Blank lines and comments have returned already and do not count toward the limit.
	if (Events.Num() >= MaxEvents)
	{
		return Fail(FString::Printf(TEXT("more than %d events"), MaxEvents));
	}
	FScriptEvent Event;
	if (!UE::Launch::ParseFiniteNumber(Words[0], Event.Time) || Event.Time < 0.0)
	{
		return Fail(FString::Printf(TEXT("'%s' is not a time in seconds"), *UE::Launch::PrintableWord(Words[0])));
	}
	// Equal times are allowed; such events are delivered in the order of their lines.
	if (Events.Num() > 0 && Event.Time < Events.Last().Time)
	{
		return Fail(TEXT("times must not decrease from line to line"));
	}
	if (Words.Num() < 2)
	{
		return Fail(TEXT("an event (down, up, click, mouse, wheel or look) must follow the time"));
	}
	const FEventWord* Found = FindEventWord(Words[1]);
	if (!Found)
	{
		return Fail(FString::Printf(TEXT("unknown event '%s'"), *UE::Launch::PrintableWord(Words[1])));
	}
	Event.Kind = Found->Kind;
	FString What;
	if (!ReadArguments(*Found, Words, Event, What))
	{
		return Fail(What);
	}
	Events.Add(Event);
	return true;
}

bool FInputScript::LoadFile(const FString& Filename, FString& OutError)
{
	FString Text;
	// If reading fails, Parse does not run and events loaded earlier stay; if parsing fails, they
	// are gone.
	return UE::Launch::ReadTextFileLimited(Filename, MaxBytes, Text, OutError) && Parse(Text, OutError);
}

// Delivers every event not yet sent whose time is no later than the frame's start. At 60 frames a
// second an event at 0.51 s misses the frame starting at 0.5 s and goes into the next, at about
// 0.517 s. An event later than the start of the last frame is not delivered.
void FInputScript::DeliverDue(FFrameDriver& Driver, double FrameStartTime)
{
	// A little slack, so an event at 0.5 s meets the frame that starts at 30/60 s.
	constexpr double Slack = 1e-9;
	while (NextEvent < Events.Num() && Events[NextEvent].Time <= FrameStartTime + Slack)
	{
		const FScriptEvent& Event = Events[NextEvent++];
		switch (Event.Kind)
		{
			case EScriptEventKind::KeyDown: Driver.Press(Event.Key); break;
			case EScriptEventKind::KeyUp: Driver.Release(Event.Key); break;
			case EScriptEventKind::Click: Driver.Click(Event.Key); break;
			case EScriptEventKind::MouseMove:
				Driver.MouseMove(static_cast<float>(Event.Value.X), static_cast<float>(Event.Value.Y));
				break;
			case EScriptEventKind::Wheel: Driver.Wheel(static_cast<float>(Event.Value.X)); break;
			case EScriptEventKind::LookAt: Driver.LookAt(Event.Value); break;
		}
	}
}
