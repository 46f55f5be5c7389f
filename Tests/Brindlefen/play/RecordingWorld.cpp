/*
 * Stands in for a playable world and notes what the walker, HUD and game mode ask of it.
 * BuildWorld, OwnsComponent and GetViewStart are noted and then answered by the base class, so the
 * game can really start. The tool and digging calls are noted but change nothing, and their
 * answers are fixed or set by the test. TakeCalls hands over the notes in call order and Describe
 * turns them into one line to compare.
 */
#include "RecordingWorld.h"

#include "ProceduralMeshComponent.h"

namespace
{
	FWorldCall Call(const TCHAR* Name)
	{
		FWorldCall Recorded;
		Recorded.Name = Name;
		return Recorded;
	}

	const TCHAR* ModeName(EAimMode Mode)
	{
		switch (Mode)
		{
		case EAimMode::Aim:
			return TEXT("Aim");
		case EAimMode::Click:
			return TEXT("Click");
		case EAimMode::RightClick:
			return TEXT("RightClick");
		case EAimMode::Use:
			return TEXT("Use");
		case EAimMode::Hold:
			return TEXT("Hold");
		case EAimMode::Release:
			return TEXT("Release");
		}
		return TEXT("?");
	}
}

void ARecordingWorld::BeginPlay()
{
	AQuillmoorPatch::BeginPlay();
	// Level ground makes the walker's trace hits easy to foresee.
	for (int32 Y = 0; Y < DemoModel->Height; ++Y)
	{
		for (int32 X = 0; X < DemoModel->Width; ++X)
		{
			// The model takes metres, so 30 cm becomes 0.3, and the last argument leaves every
			// cell dry.
			DemoModel->SetCell(X, Y, GroundHeightCm / 100.0, 0.0);
		}
	}
	// The meshes and water were made from the cells as they stood before, so both are brought up
	// to date after the last cell is set.
	RebuildMeshes();
	RefreshWater();
}

bool ARecordingWorld::BuildWorld()
{
	// Noted before the base runs, so a build that fails still appears in the record.
	Calls.Add(Call(TEXT("BuildWorld")));
	return AQuillmoorPatch::BuildWorld();
}

bool ARecordingWorld::DigAt(const FVector& Point)
{
	FWorldCall Recorded = Call(TEXT("DigAt"));
	Recorded.Point = Point;
	Calls.Add(Recorded);
	// Claims success without touching the model, so the ground stays level however often a test
	// digs.
	return true;
}

bool ARecordingWorld::FillAt(const FVector& Point)
{
	FWorldCall Recorded = Call(TEXT("FillAt"));
	Recorded.Point = Point;
	Calls.Add(Recorded);
	return true;
}

bool ARecordingWorld::OwnsComponent(UPrimitiveComponent* Component)
{
	FWorldCall Recorded = Call(TEXT("OwnsComponent"));
	Recorded.Component = Component;
	Calls.Add(Recorded);
	return AQuillmoorPatch::OwnsComponent(Component);
}

FString ARecordingWorld::GetStatusText()
{
	// Only counted, since a note for each frame would bury the other calls.
	++StatusCalls;
	return StatusText;
}

FVector ARecordingWorld::GetViewStart()
{
	Calls.Add(Call(TEXT("GetViewStart")));
	return AQuillmoorPatch::GetViewStart();
}

void ARecordingWorld::UseNearby()
{
	Calls.Add(Call(TEXT("UseNearby")));
}

void ARecordingWorld::SelectTool(EBuildTool Tool)
{
	FWorldCall Recorded = Call(TEXT("SelectTool"));
	Recorded.Tool = Tool;
	Calls.Add(Recorded);
}

void ARecordingWorld::ToggleHeightLock()
{
	Calls.Add(Call(TEXT("ToggleHeightLock")));
}

bool ARecordingWorld::AdjustTool(double WheelSteps, bool bFineSteps, double HeightDeltaCm)
{
	FWorldCall Recorded = Call(TEXT("AdjustTool"));
	Recorded.WheelSteps = WheelSteps;
	Recorded.bFineSteps = bFineSteps;
	Recorded.HeightDeltaCm = HeightDeltaCm;
	Calls.Add(Recorded);
	// The test picks the answer through bAdjustTakes, to see what the caller does when the wheel
	// is taken or refused.
	return bAdjustTakes;
}

bool ARecordingWorld::AimTool(EAimMode Mode, const FVector& Eye, const FVector& Direction)
{
	FWorldCall Recorded = Call(TEXT("AimTool"));
	Recorded.Mode = Mode;
	Recorded.Eye = Eye;
	Recorded.Direction = Direction;
	Calls.Add(Recorded);
	return bAimTakes;
}

UPrimitiveComponent* ARecordingWorld::GetGround() const
{
	return Ground;
}

TArray<FWorldCall> ARecordingWorld::TakeCalls()
{
	TArray<FWorldCall> Taken = MoveTemp(Calls);
	// A moved-from array is reset explicitly, so the next call starts a new, empty record.
	Calls.Reset();
	return Taken;
}

FString ARecordingWorld::Describe(const TArray<FWorldCall>& Calls)
{
	FString Text;
	for (const FWorldCall& Recorded : Calls)
	{
		if (!Text.IsEmpty())
		{
			Text += TEXT(" ");
		}
		Text += Recorded.Name;
		// Only these three names get arguments; the rest, DigAt and its point included, appear as
		// bare names. AdjustTool with 1.0, false and 15.0 reads "AdjustTool(1, 0, 15)", as %g
		// drops the trailing zeros.
		if (Recorded.Name == TEXT("AimTool"))
		{
			Text += FString::Printf(TEXT("(%s)"), ModeName(Recorded.Mode));
		}
		else if (Recorded.Name == TEXT("SelectTool"))
		{
			Text += FString::Printf(TEXT("(%d)"), static_cast<int32>(Recorded.Tool));
		}
		else if (Recorded.Name == TEXT("AdjustTool"))
		{
			Text += FString::Printf(TEXT("(%g, %d, %g)"), Recorded.WheelSteps, Recorded.bFineSteps ? 1 : 0,
				Recorded.HeightDeltaCm);
		}
	}
	return Text;
}
