#include "AimCandidates.h"
#include "CollisionQueryParams.h"
#include "Components/BoxComponent.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "FirstPlayerPawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "InputCoreTypes.h"
#include "NativeRiverReach.h"
#include "PieceGeometry.h"
#include "ProceduralMeshComponent.h"

namespace
{
	/** The tools reach this far along the view, cm. */
	constexpr double AimReachCm = 600.0;
	/** Re-traces through the reach's own pieces, at most. */
	constexpr int32 MaxRetraces = 8;
	/** Aiming at a wall's top: the hit faces up at least this much, within this of the crest, cm. */
	constexpr double StackNormalZ = 0.65;
	constexpr double StackCrestToleranceCm = 3.0;
	/** An end snaps from within 30 cm, squared, cm^2. */
	constexpr double EndSnapReachSq = 900.0;
	/** A snapped piece's end lies this close to the end it continues, cm. */
	constexpr double SnapEndToleranceCm = 0.02;
	constexpr double HalfPieceCm = FreePieceLengthCm / 2.0;

	bool IsAltHeld(const UWorld* World)
	{
		const APlayerController* Controller = World->GetFirstPlayerController();
		return Controller && (Controller->IsInputKeyDown(EKeys::LeftAlt) || Controller->IsInputKeyDown(EKeys::RightAlt));
	}
}

bool ANativeRiverReach::AimTool(EAimMode Mode, const FVector& Eye, const FVector& Direction)
{
	const TOptional<bool> Filtered = FilterAimEvent(Mode);
	if (Filtered.IsSet())
	{
		return Filtered.GetValue();
	}

	static const FName AimTraceTag(TEXT("SandboxBuildAim"));
	FCollisionQueryParams Params(AimTraceTag, false);
	if (const APawn* Pawn = FirstPlayerPawn(GetWorld()))
	{
		Params.AddIgnoredActor(Pawn);
	}
	const FVector End = Eye + Direction * AimReachCm;
	FHitResult Hit;
	if (!GetWorld()->LineTraceSingleByChannel(
			Hit, Eye, End, ECC_Visibility, Params, FCollisionResponseParams::DefaultResponseParam))
	{
		if (Mode == EAimMode::Hold)
		{
			bHasLastPaintPoint = false;
		}
		return true;
	}

	const bool bFreeBuild = IsFreeBuild();
	const bool bAlt = IsAltHeld(GetWorld());
	FAimCandidates Candidates;
	if (bFreeBuild && (Mode == EAimMode::Aim || Mode == EAimMode::Click))
	{
		if (!bAlt)
		{
			FindPieceSnaps(Hit, Direction, Candidates);
		}
		if (!RetraceThroughPieces(Eye, End, Params, Hit) && !Candidates.Any())
		{
			return true;
		}
	}
	HandleAimHit(Mode, Hit, bFreeBuild, bAlt, Candidates);
	return true;
}

TOptional<bool> ANativeRiverReach::FilterAimEvent(EAimMode Mode)
{
	if (!bToolsEnabled)
	{
		return false;
	}
	// The walker digs and fills; E still reaches the sluices.
	if (CurrentTool == EBuildTool::DigFill && Mode != EAimMode::Use)
	{
		return false;
	}
	const bool bLevel = CurrentTool == EBuildTool::Level;
	switch (Mode)
	{
	case EAimMode::Release:
		if (!bLevel)
		{
			return false;
		}
		bLevelPicked = false;
		bHasLastPaintPoint = false;
		return true;
	case EAimMode::Hold:
		if (!bLevel || !bLevelPicked)
		{
			return false;
		}
		// A held stroke paints at most every 0.055 s of real time.
		if (FPlatformTime::Seconds() < NextPaintTime)
		{
			return true;
		}
		return {};
	case EAimMode::RightClick:
		if (bLevel || CurrentTool == EBuildTool::Smooth)
		{
			return true;
		}
		return {};
	case EAimMode::Aim:
		CandidateTopCm.Reset();
		AimText = LockedTopCm.IsSet() ? TEXT("Aim at ground | H releases height") : TEXT("Aim at ground within 6 m");
		return {};
	default:
		return {};
	}
}

FBarrierPiece* ANativeRiverReach::PieceUnderAim(const UPrimitiveComponent* Component)
{
	for (TPair<FBarrierKey, FBarrierPiece>& Entry : BarrierPieces)
	{
		FBarrierPiece& Piece = Entry.Value;
		if (Piece.MitredMesh.Get() == Component)
		{
			return &Piece;
		}
		for (const TWeakObjectPtr<UBoxComponent>& Box : Piece.BlockBoxes)
		{
			if (Box.Get() == Component)
			{
				return &Piece;
			}
		}
	}
	return nullptr;
}

void ANativeRiverReach::FindPieceSnaps(const FHitResult& Hit, const FVector& Direction, FAimCandidates& Candidates)
{
	UPrimitiveComponent* Component = Hit.GetComponent();
	const FBarrierPiece* Aimed = OwnsBuildComponent(Component) ? PieceUnderAim(Component) : nullptr;
	if (!Aimed)
	{
		return;
	}
	// A copy: the candidates below may be tested against a registry that Aimed lives in.
	const FBarrierPiece Piece = *Aimed;

	if (CurrentTool == EBuildTool::Wall && Piece.bFree && !Piece.bSluice && Hit.ImpactNormal.Z > StackNormalZ
		&& FMath::Abs(Hit.ImpactPoint.Z - Piece.TopCm) < StackCrestToleranceCm)
	{
		FBarrierPiece Stacked = Piece;
		Stacked.Key = {NextPieceId, 0, 2};
		Stacked.TopCm = Piece.TopCm + StackRiseCm;
		Stacked.Below = Piece.Key;
		Stacked.bStacked = true;
		Stacked.bEndSnapped = true;
		Stacked.bRightAngleLocked = false;
		if (CanPlacePiece(Stacked))
		{
			Candidates.Stacked = MoveTemp(Stacked);
			return;
		}
	}

	FVector2D EndA;
	FVector2D EndB;
	PieceEnds(Piece, EndA, EndB);
	const FVector2D Aim(Hit.ImpactPoint.X, Hit.ImpactPoint.Y);
	const double ToA = (Aim - EndA).SizeSquared();
	const double ToB = (Aim - EndB).SizeSquared();
	if (FMath::Min(ToA, ToB) > EndSnapReachSq)
	{
		return;
	}
	const bool bAtB = ToB <= ToA;
	const FVector2D Joint = bAtB ? EndB : EndA;
	const FVector2D Other = bAtB ? EndA : EndB;
	const FVector Through = FVector(Joint.X - Other.X, Joint.Y - Other.Y, 0.0).GetSafeNormal2D(1e-8);

	FVector Heading = Through;
	if (ToolHeading.IsSet())
	{
		Heading = FRotator(0.0, ToolHeading.GetValue(), 0.0).Vector();
		const double Along = Heading | Through;
		// Along the piece it continues outward; about square to it, it turns toward the viewer.
		if (FMath::Abs(Along) > SquareDotLimit ? Along < 0.0 : (Heading | Direction) > 0.0)
		{
			Heading = -Heading;
		}
	}
	const FVector Start(Joint.X + HalfPieceCm * Heading.X, Joint.Y + HalfPieceCm * Heading.Y, Piece.TopCm - StackRiseCm);
	FBarrierPiece Snapped = MakeFreePieceCandidate(Start, false, Heading.Rotation().Yaw);
	if (Snapped.bEndSnapped
		&& (NearInXY(Snapped.EndA, Joint, SnapEndToleranceCm) || NearInXY(Snapped.EndB, Joint, SnapEndToleranceCm)))
	{
		Candidates.EndSnap = MoveTemp(Snapped);
	}
}

bool ANativeRiverReach::RetraceThroughPieces(
	const FVector& Eye, const FVector& End, FCollisionQueryParams& Params, FHitResult& Hit)
{
	for (int32 Retrace = 0; Retrace < MaxRetraces; ++Retrace)
	{
		UPrimitiveComponent* Component = Hit.GetComponent();
		if (OwnsComponent(Component) || !OwnsBuildComponent(Component))
		{
			return true;
		}
		Params.AddIgnoredComponent(Component);
		// A miss keeps the last hit: what lies behind is nothing, not the origin.
		FHitResult Behind;
		if (!GetWorld()->LineTraceSingleByChannel(
				Behind, Eye, End, ECC_Visibility, Params, FCollisionResponseParams::DefaultResponseParam))
		{
			return false;
		}
		Hit = Behind;
	}
	return true;
}
