// The river reach's tool selection, the wheel and height keys, and the status line.
#include "CommandLineSwitch.h"
#include "NativeRiverReach.h"

namespace
{
	/** A wheel or height change at most this large is no change. */
	constexpr double NoChange = 1e-8;
	/** One wheel step, degrees; with Ctrl, steps snap to multiples of FineHeadingStep. */
	constexpr double HeadingStep = 12.0;
	constexpr double FineHeadingStep = 5.0;
	constexpr double FineHeadingScale = 0.2;
	/** The height offset of new free crests stays within these, cm. */
	constexpr double MinTopOffsetCm = -170.0;
	constexpr double MaxTopOffsetCm = 280.0;
	/** A locked crest stays within these, cm: the traces' reach. */
	constexpr double MinLockedTopCm = -8000.0;
	constexpr double MaxLockedTopCm = 25000.0;

	/** Into -180..180, both ends kept, as repeated whole turns would bring it. */
	double WrapHeading(double Heading)
	{
		// Whole turns off a double are exact; taking them at once bounds the loops
		// below for any wheel value. The + 0.0 gives a whole turn back as +0, as
		// the subtraction would.
		if (FMath::Abs(Heading) > 720.0)
		{
			Heading = FMath::Fmod(Heading, 360.0) + 0.0;
		}
		while (Heading > 180.0)
		{
			Heading -= 360.0;
		}
		while (Heading < -180.0)
		{
			Heading += 360.0;
		}
		return Heading;
	}

	/** Depth of a model cell, cm; 0 without the model. */
	double DepthCm(const TUniquePtr<FPatchModel, FPatchModelDeleter>& Model, int32 X, int32 Y)
	{
		return Model ? 100.0 * Model->Depth(X, Y) : 0.0;
	}
}

void ANativeRiverReach::SelectTool(EBuildTool Tool)
{
	static const bool bGradeBrush = HasCommandLineSwitch(TEXT("BasinGradeBrush"));
	if (!bToolsEnabled)
	{
		return;
	}
	if ((Tool == EBuildTool::Smooth || Tool == EBuildTool::Level) && !bGradeBrush)
	{
		return;
	}
	if (Tool == EBuildTool::DigFill)
	{
		// Key 1 is also the reset: it forgets the grid crest, the wheel heading and
		// the height offset, but not a locked crest.
		FirstPieceTopCm.Reset();
		ToolHeading.Reset();
		TopOffsetCm = 0.0;
	}
	if (Tool != CurrentTool)
	{
		bLevelPicked = false;
		bHasLastPaintPoint = false;
		CandidateTopCm.Reset();
	}
	CurrentTool = Tool;
}

bool ANativeRiverReach::IsFreeBuild() const
{
	static const bool bFreeBuild = HasCommandLineSwitch(TEXT("BasinFreeBuild"));
	return bFreeBuild && bToolsEnabled && (CurrentTool == EBuildTool::Wall || CurrentTool == EBuildTool::Sluice);
}

void ANativeRiverReach::ToggleHeightLock()
{
	if (!IsFreeBuild())
	{
		return;
	}
	if (LockedTopCm.IsSet())
	{
		LockedTopCm.Reset();
		TopOffsetCm = 0.0;
	}
	else if (CandidateTopCm.IsSet())
	{
		LockedTopCm = CandidateTopCm.GetValue();
		TopOffsetCm = 0.0;
	}
}

bool ANativeRiverReach::AdjustTool(double WheelSteps, bool bFineSteps, double HeightDeltaCm)
{
	if (!IsFreeBuild())
	{
		return false;
	}
	if (FMath::Abs(WheelSteps) > NoChange)
	{
		const double Base = ToolHeading.Get(CandidateHeading);
		const double Heading = bFineSteps
			? (FMath::FloorToDouble(Base * FineHeadingScale + 0.5) + WheelSteps) * FineHeadingStep
			: Base + WheelSteps * HeadingStep;
		// A wheel value that is not finite turns nothing.
		if (FMath::IsFinite(Heading))
		{
			ToolHeading = WrapHeading(Heading);
		}
	}
	if (!LockedTopCm.IsSet())
	{
		TopOffsetCm = FMath::Max(FMath::Min(TopOffsetCm + HeightDeltaCm, MaxTopOffsetCm), MinTopOffsetCm);
	}
	else if (FMath::Abs(HeightDeltaCm) > NoChange)
	{
		LockedTopCm = FMath::Max(FMath::Min(LockedTopCm.GetValue() + HeightDeltaCm, MaxLockedTopCm), MinLockedTopCm);
	}
	return true;
}

FString ANativeRiverReach::GetStatusText()
{
	if (!bToolsEnabled && DemoGate)
	{
		return FString::Printf(TEXT("DEMO DAM | E near gate: %s | Upstream: %.0f cm; downstream: %.0f cm"),
			bDemoGateOpen ? TEXT("close") : TEXT("open"), DepthCm(WorldModel, 502, 256), DepthCm(WorldModel, 502, 253));
	}
	if (!bToolsEnabled)
	{
		const double GaugeCm = WorldModel ? DepthCm(WorldModel, 501, 290) : DepthCm(NativeModel, 17, 6);
		return FString::Printf(TEXT("%s | East-bank gauge: %.0f cm"),
			WorldModel ? TEXT("Map-wide water") : TEXT("Local water test"), GaugeCm);
	}
	switch (CurrentTool)
	{
	case EBuildTool::DigFill:
		return HasCommandLineSwitch(TEXT("BasinGradeBrush"))
			? FString(TEXT("1 Dig/fill | 2 Wall | 3 Level | 4 Smooth | 5 Sluice"))
			: FString(TEXT("1 Dig/fill | 2 Wall | 3 Sluice | pick a build tool to preview"));
	case EBuildTool::Level:
		return bLevelPicked ? FString(TEXT("LEVEL | painting from the first click | release to pick again"))
							: FString(TEXT("LEVEL | hold LMB to pick height and drag to paint"));
	case EBuildTool::Smooth:
		return FString(TEXT("SMOOTH | LMB grades ground | 1 returns to dig/fill"));
	default:
		return FString::Printf(TEXT("%s | LMB place, RMB remove, E gate | %s"),
			CurrentTool == EBuildTool::Wall ? TEXT("WALL") : TEXT("SLUICE"), *AimText);
	}
}
