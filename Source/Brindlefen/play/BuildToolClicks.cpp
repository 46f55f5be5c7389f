/*
 * Decides what an aim at the ground or at a piece does for the current tool and mode. HandleAimHit
 * is the router: a hit that is not ground and brings no candidate goes to the piece under it, a
 * level click or hold goes to the levelling stroke, a smoothing click to its brush, and the rest
 * to AimPieceTool, which settles on one candidate and then places or previews it. A level click
 * stores the height and start point that later holds paint from, so the click must come first.
 * Previews leave their result in AimText.
 */
#include "AimCandidates.h"
#include "Engine/HitResult.h"
#include "HAL/PlatformTime.h"
#include "NativeRiverReach.h"

namespace
{
	/** A held level stroke paints again once the aim has moved this far, squared, cm^2. */
	constexpr double PaintStepSq = 625.0;
	/** A jump this far, squared, or a height step this high paints a single dab instead, cm. */
	constexpr double PaintJumpSq = 202500.0;
	constexpr double PaintHeightStepCm = 250.0;
	/** A held stroke paints at most this often, s of real time. */
	constexpr double PaintIntervalSeconds = 0.055;
}

void ANativeRiverReach::HandleAimHit(
	EAimMode Mode, const FHitResult& Hit, bool bFreeBuild, bool bAlt, const FAimCandidates& Candidates)
{
	UPrimitiveComponent* Component = Hit.GetComponent();
	const bool bGround = OwnsComponent(Component);
	// A candidate found on a standing piece keeps the piece tools going although the hit itself is
	// not ground.
	if (!bGround && !Candidates.Any())
	{
		if (Mode == EAimMode::Hold)
		{
			// Off the ground while holding: the next stroke starts afresh.
			bHasLastPaintPoint = false;
			return;
		}
		UsePieceUnderAim(Mode, Component);
		return;
	}
	if (CurrentTool == EBuildTool::Level && Mode == EAimMode::Click)
	{
		LevelHeightCm = Hit.ImpactPoint.Z;
		bLevelPicked = true;
		LastPaintPoint = Hit.ImpactPoint;
		bHasLastPaintPoint = true;
		// Zero is always in the past for the clock test in FilterAimEvent, so the first hold after
		// the click may paint at once.
		NextPaintTime = 0.0;
		return;
	}
	if (Mode == EAimMode::Hold)
	{
		PaintLevelStroke(Hit.ImpactPoint);
		return;
	}
	if (Mode == EAimMode::Use || Mode == EAimMode::RightClick)
	{
		return;
	}
	if (CurrentTool == EBuildTool::Smooth || CurrentTool == EBuildTool::Level)
	{
		if (Mode == EAimMode::Click && CurrentTool == EBuildTool::Smooth)
		{
			ApplySmoothBrush(Hit.ImpactPoint);
		}
		return;
	}
	AimPieceTool(Mode, Hit, bGround, bFreeBuild, bAlt, Candidates);
}

void ANativeRiverReach::UsePieceUnderAim(EAimMode Mode, const UPrimitiveComponent* Component)
{
	FBarrierPiece* Piece = PieceUnderAim(Component);
	if (!Piece)
	{
		return;
	}
	switch (Mode)
	{
	case EAimMode::RightClick:
		// The key is copied: it lives in the piece that may go.
		if (!RemovePiece(FBarrierKey(Piece->Key)))
		{
			AimText = TEXT("Remove the upper wall first");
		}
		break;
	case EAimMode::Use:
		if (Piece->bSluice)
		{
			ApplyBarrierFaces(*Piece, !Piece->bOpen);
		}
		break;
	case EAimMode::Aim:
		AimText = Piece->bSluice ? TEXT("E: open/close | right click: remove") : TEXT("Right click to remove");
		break;
	default:
		break;
	}
}

void ANativeRiverReach::PaintLevelStroke(const FVector& Point)
{
	// Without a last point, From stays equal to Point and the distance 0, so the stroke shrinks to
	// a dab at the aim.
	FVector From = Point;
	double DistanceSq = 0.0;
	if (bHasLastPaintPoint)
	{
		From = LastPaintPoint;
		DistanceSq = FVector::DistSquared2D(From, Point);
		// A 20 cm move gives 400 and is skipped; 30 cm gives 900 and paints. Skipping leaves
		// NextPaintTime alone, so the next hold tests the distance again without a wait.
		if (DistanceSq < PaintStepSq)
		{
			return;
		}
	}
	const bool bDab = DistanceSq >= PaintJumpSq || FMath::Abs(Point.Z - From.Z) >= PaintHeightStepCm;
	// The start point advances only after a successful stroke, so a failed one is covered by the
	// next. The delay below applies either way.
	if (ApplyLevelStroke(bDab ? Point : From, Point, LevelHeightCm))
	{
		LastPaintPoint = Point;
		bHasLastPaintPoint = true;
	}
	NextPaintTime = FPlatformTime::Seconds() + PaintIntervalSeconds;
}

void ANativeRiverReach::AimPieceTool(EAimMode Mode, const FHitResult& Hit, bool bGround, bool bFreeBuild, bool bAlt,
	const FAimCandidates& Candidates)
{
	FBarrierPiece Candidate;
	if (Candidates.Stacked.IsSet())
	{
		Candidate = Candidates.Stacked.GetValue();
	}
	else if (bGround)
	{
		Candidate = bFreeBuild ? MakeFreePieceCandidate(Hit.ImpactPoint, bAlt, {}) : MakeGridPieceCandidate(Hit.ImpactPoint);
		// The ground piece is kept if it snapped by itself and can be placed; otherwise the snap
		// found on the aimed piece replaces it.
		if (Candidates.EndSnap.IsSet() && (!Candidate.bEndSnapped || !CanPlacePiece(Candidate)))
		{
			Candidate = Candidates.EndSnap.GetValue();
		}
	}
	else
	{
		// HandleAimHit lets a hit off the ground through only with a candidate, and the stacked
		// one was ruled out above, so EndSnap is set here.
		Candidate = Candidates.EndSnap.GetValue();
	}

	const bool bOk = CanPlacePiece(Candidate);
	if (Mode == EAimMode::Click)
	{
		if (bOk && PlacePiece(Candidate))
		{
			if (bFreeBuild)
			{
				TopOffsetCm = 0.0;
			}
			else
			{
				// MakeGridPieceCandidate reuses this crest, so later grid pieces line up with the
				// one just placed.
				FirstPieceTopCm = Candidate.TopCm;
			}
		}
		return;
	}
	if (bFreeBuild)
	{
		CandidateTopCm = Candidate.TopCm;
		AimText = FreePreviewText(Candidate, bOk, LockedTopCm.IsSet());
		return;
	}
	if (!bOk)
	{
		AimText = TEXT("Face blocked or crest out of range. Press 1 to reset height.");
	}
	else
	{
		AimText = FirstPieceTopCm.IsSet() ? TEXT("Same crest | yellow ends not joined | 1 resets height")
										  : TEXT("First piece sets height | yellow ends not joined");
	}
}

FString ANativeRiverReach::FreePreviewText(const FBarrierPiece& Candidate, bool bOk, bool bLocked)
{
	const TCHAR* State = TEXT("free");
	if (!bOk)
	{
		State = Candidate.bRightAngleLocked ? TEXT("90 deg blocked (water edge / height)")
											: TEXT("blocked water edge / height");
	}
	else if (Candidate.bStacked)
	{
		State = TEXT("stacked on wall");
	}
	else if (Candidate.bRightAngleLocked)
	{
		State = TEXT("90 deg locked");
	}
	else if (Candidate.bEndSnapped)
	{
		State = TEXT("end snapped");
	}
	// Taken from the piece's own ends, since snapping at a right angle may turn it away from the
	// tool's heading.
	const FVector Along(Candidate.EndB.X - Candidate.EndA.X, Candidate.EndB.Y - Candidate.EndA.Y, 0.0);
	return FString::Printf(TEXT("%s | %.0f deg | top %.2f m (%s) | Wheel rotate, Ctrl 5 deg, Shift+W/S height, Alt free, H lock"),
		State, Along.Rotation().Yaw, Candidate.TopCm * 0.01, bLocked ? TEXT("LOCKED") : TEXT("auto"));
}
