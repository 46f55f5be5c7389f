// FInputScript: timed input for a headless run, one event a line:
//
//   # a comment; blank lines are skipped
//   0.5  down W            key pressed (a name of EKeys, any case)
//   2.0  up W              key released
//   2.5  click LeftMouseButton
//   3.0  mouse 10 -4       mouse motion in the MouseX and MouseY axes
//   3.5  wheel 1           wheel steps
//   4.0  look 950 -15555 700   turn the view toward a world point, cm
//
// Times are game seconds, not decreasing from line to line. An event is
// delivered before the first frame that starts at or after its time. Values
// that cannot be meant are refused: mouse motion beyond 100000 in an axis,
// more than 1000 wheel steps, a look point beyond 1e7 cm in an axis.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

class FFrameDriver;

enum class EScriptEventKind : uint8
{
	KeyDown,
	KeyUp,
	Click,
	MouseMove,
	Wheel,
	LookAt,
};

struct FScriptEvent
{
	double Time = 0.0;
	EScriptEventKind Kind = EScriptEventKind::KeyDown;
	FKey Key;
	FVector Value{0.0, 0.0, 0.0};
};

class FInputScript
{
public:
	// Largest script read, and most events, so a wrong file fails plainly.
	static constexpr int32 MaxBytes = 16 * 1024 * 1024;
	static constexpr int32 MaxEvents = 1000000;

	// False with "line N: what is wrong" in OutError.
	bool Parse(const FString& Text, FString& OutError);
	// False with the reason in OutError when the file cannot be read or parsed.
	bool LoadFile(const FString& Filename, FString& OutError);

	// Delivers every event due at or before FrameStartTime that has not been yet.
	void DeliverDue(FFrameDriver& Driver, double FrameStartTime);

	const TArray<FScriptEvent>& GetEvents() const { return Events; }
	bool IsFinished() const { return NextEvent >= Events.Num(); }

private:
	bool ParseLine(const FString& Line, int32 LineNumber, FString& OutError);

	TArray<FScriptEvent> Events;
	int32 NextEvent = 0;
};
