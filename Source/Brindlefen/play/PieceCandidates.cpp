/*
 * Works out where a new piece would stand for an aimed point, without placing it. A grid piece
 * takes the nearest grid line. A free piece starts centred on the point, and each standing piece
 * near enough to a locked crest may then pull it to an end or a T junction. Trials close to square
 * go through OfferRightAngleSnap and the others compete for EndToEnd, with FFreeSnapSearch
 * carrying the best of each kind from one piece to the next.
 */
#include "FreeSnapSearch.h"
#include "NativeRiverReach.h"
#include "PieceGeometry.h"

namespace
{
	/** A new crest stands this far above the aimed ground, before rounding down to 5 cm (halves upward), cm. */
	constexpr double CrestOverGroundCm = 92.5;
	constexpr double CrestStepCm = 5.0;
	/** With a locked crest, pieces further than this from it are not snapped to, cm. */
	constexpr double LockedSnapReachCm = 180.0;
	/** A T junction keeps this far from the other piece's ends, cm. */
	constexpr double JunctionEndClearanceCm = 14.0;
	/** Added to a T junction's squared distance, so that an equally near end wins, cm^2. */
	constexpr double JunctionPenaltySq = 25.0;

	double CrestFromGround(double GroundCm)
	{
		// Ground at 100 cm gives 192.5 / 5 = 38.5, floored to 38, so a crest of 190; ground at
		// 102.5 gives exactly 39 and 195.
		return CrestStepCm * FMath::FloorToDouble((GroundCm + CrestOverGroundCm) / CrestStepCm);
	}

	FSnapFrame MakeSnapFrame(const FBarrierPiece& Other, const FVector2D& Heading)
	{
		FSnapFrame Frame;
		PieceEnds(Other, Frame.A, Frame.B);
		const double LengthSq = (Frame.B - Frame.A).SizeSquared();
		Frame.Length = FMath::Sqrt(LengthSq);
		Frame.Along = LengthSq > 1e-8 ? (Frame.B - Frame.A) / Frame.Length : FVector2D::ZeroVector;
		const FVector2D Left(-Frame.Along.Y, Frame.Along.X);
		// Of the two perpendiculars, the one nearer the tool's heading, so a right-angle snap
		// turns the piece as little as possible.
		Frame.Normal = (Left | Heading) >= 0.0 ? Left : -Left;
		Frame.bSquare = FMath::Abs(Heading | Frame.Along) <= SquareDotLimit;
		return Frame;
	}

	/** The plain candidate moved so that one of its ends (EndB when bFromEndB) sits on Point, running along Direction. */
	FBarrierPiece MakeSnapTrial(const FBarrierPiece& Plain, const FVector2D& Point, const FVector2D& Direction,
		bool bFromEndB, bool bRightAngle, double TopCm)
	{
		// The copy still has the faces of the unmoved piece, so callers run ComputePieceFaces on
		// the trial before CanPlacePiece.
		FBarrierPiece Trial = Plain;
		Trial.bEndSnapped = true;
		Trial.bRightAngleLocked = bRightAngle;
		Trial.TopCm = TopCm;
		if (bFromEndB)
		{
			Trial.EndB = Point;
			Trial.EndA = Point - Direction * FreePieceLengthCm;
		}
		else
		{
			Trial.EndA = Point;
			Trial.EndB = Point + Direction * FreePieceLengthCm;
		}
		return Trial;
	}
}

FBarrierPiece ANativeRiverReach::MakeGridPieceCandidate(const FVector& Point) const
{
	const double U = ReachVertexUnits(Point.X);
	const double V = ReachVertexUnits(Point.Y);
	// Distances to the nearest grid line on each axis. At U 3.4, V 7.1 they are 0.4 and 0.1, so
	// the piece lies on line V = 7 with key {3, 7, 0}; at U 3.1, V 7.4 it is {3, 7, 1}. A tie goes
	// to direction 0.
	const double DU = FMath::Abs(U - RoundHalfUp(U));
	const double DV = FMath::Abs(V - RoundHalfUp(V));
	FBarrierPiece Candidate;
	// On the grid line the point lies nearest to.
	Candidate.Key = DU >= DV ? FBarrierKey{FMath::FloorToInt32(U), FMath::FloorToInt32(RoundHalfUp(V)), 0}
							 : FBarrierKey{FMath::FloorToInt32(RoundHalfUp(U)), FMath::FloorToInt32(V), 1};
	Candidate.TopCm = FirstPieceTopCm.IsSet() ? FirstPieceTopCm.GetValue() : CrestFromGround(Point.Z);
	Candidate.bSluice = CurrentTool == EBuildTool::Sluice;
	return Candidate;
}

FBarrierPiece ANativeRiverReach::MakeFreePieceCandidate(const FVector& Point, bool bAlt, TOptional<double> Yaw)
{
	// A yaw passed in wins over the tool's heading; with neither, the piece follows the nearest
	// grid line.
	double Heading = 0.0;
	if (Yaw.IsSet())
	{
		Heading = Yaw.GetValue();
	}
	else if (ToolHeading.IsSet())
	{
		Heading = ToolHeading.GetValue();
	}
	else
	{
		Heading = MakeGridPieceCandidate(Point).Key.Dir == 1 ? 90.0 : 0.0;
	}
	CandidateHeading = Heading;
	const double Radians = Heading * 0.017453292519943295;
	const FVector2D Direction(FMath::Cos(Radians), FMath::Sin(Radians));

	FBarrierPiece Plain;
	// Direction 2 keeps free pieces apart from grid keys, which use 0 and 1.
	Plain.Key = {NextPieceId, 0, 2};
	Plain.TopCm = LockedTopCm.IsSet() ? LockedTopCm.GetValue() : CrestFromGround(Point.Z + TopOffsetCm);
	Plain.bSluice = CurrentTool == EBuildTool::Sluice;
	Plain.bFree = true;
	const FVector2D Centre(Point.X, Point.Y);
	Plain.EndA = Centre - Direction * (0.5 * FreePieceLengthCm);
	Plain.EndB = Centre + Direction * (0.5 * FreePieceLengthCm);
	ComputePieceFaces(Plain);
	if (bAlt || BarrierPieces.IsEmpty())
	{
		return Plain;
	}

	// Every slot starts out holding the plain piece, so the last return below gives it back
	// unsnapped when nothing was kept.
	FFreeSnapSearch Search;
	Search.Plain = Plain;
	Search.Heading = Direction;
	Search.EndToEnd.Piece = Plain;
	Search.RightAngle.Piece = Plain;
	Search.RightAngleRefused.Piece = Plain;
	for (const TPair<FBarrierKey, FBarrierPiece>& Entry : BarrierPieces)
	{
		const FBarrierPiece& Other = Entry.Value;
		if (LockedTopCm.IsSet() && FMath::Abs(Other.TopCm - LockedTopCm.GetValue()) > LockedSnapReachCm)
		{
			continue;
		}
		const FSnapFrame Frame = MakeSnapFrame(Other, Direction);
		for (const bool bFromEndB : {false, true})
		{
			TryEndSnaps(Search, Frame, Other, bFromEndB);
			if (Frame.bSquare)
			{
				TryJunctionSnap(Search, Frame, Other, bFromEndB);
			}
		}
	}
	// A right angle, even one that cannot be placed, wins over a straight continuation.
	if (Search.RightAngle.bKept)
	{
		return Search.RightAngle.Piece;
	}
	if (Search.RightAngleRefused.bKept)
	{
		return Search.RightAngleRefused.Piece;
	}
	return Search.EndToEnd.Piece;
}

void ANativeRiverReach::TryEndSnaps(
	FFreeSnapSearch& Search, const FSnapFrame& Frame, const FBarrierPiece& Other, bool bFromEndB) const
{
	const FVector2D& End = bFromEndB ? Search.Plain.EndB : Search.Plain.EndA;
	for (const FVector2D& OtherEnd : {Frame.A, Frame.B})
	{
		const double DistanceSq = (End - OtherEnd).SizeSquared();
		// A nearly square heading is offered only right angles at this piece, never a continuation
		// at the tool's own angle.
		if (Frame.bSquare)
		{
			if (DistanceSq < Search.RightAngle.BestDistanceSq)
			{
				FBarrierPiece Trial =
					MakeSnapTrial(Search.Plain, OtherEnd, Frame.Normal, bFromEndB, true, SnapTopCm(Other));
				OfferRightAngleSnap(Search, Trial, DistanceSq);
			}
			continue;
		}
		if (DistanceSq < Search.EndToEnd.BestDistanceSq)
		{
			FBarrierPiece Trial =
				MakeSnapTrial(Search.Plain, OtherEnd, Search.Heading, bFromEndB, false, SnapTopCm(Other));
			ComputePieceFaces(Trial);
			// A trial that cannot be placed leaves the slot as it was, so a farther end that works
			// can still win.
			if (CanPlacePiece(Trial))
			{
				Search.EndToEnd = {MoveTemp(Trial), DistanceSq, true};
			}
		}
	}
}

void ANativeRiverReach::TryJunctionSnap(
	FFreeSnapSearch& Search, const FSnapFrame& Frame, const FBarrierPiece& Other, bool bFromEndB) const
{
	const FVector2D& End = bFromEndB ? Search.Plain.EndB : Search.Plain.EndA;
	// The foot of the perpendicular, clamped to the piece. Beyond an end it becomes 0 or Length,
	// which the clearance then rejects; on a 100 cm piece only feet between 14 and 86 pass.
	const double T = FMath::Max(FMath::Min((End - Frame.A) | Frame.Along, Frame.Length), 0.0);
	if (T <= JunctionEndClearanceCm || T >= Frame.Length - JunctionEndClearanceCm)
	{
		return;
	}
	const FVector2D Foot = Frame.A + Frame.Along * T;
	// A foot 3 cm away scores 9 + 25 = 34 and so loses to an end 5 cm away, which scores 25.
	const double DistanceSq = (End - Foot).SizeSquared() + JunctionPenaltySq;
	if (DistanceSq < Search.RightAngle.BestDistanceSq)
	{
		FBarrierPiece Trial = MakeSnapTrial(Search.Plain, Foot, Frame.Normal, bFromEndB, true, SnapTopCm(Other));
		OfferRightAngleSnap(Search, Trial, DistanceSq);
	}
}

// Callers must already have checked that DistanceSq beats RightAngle, because a placeable trial
// overwrites that slot unasked. The nearest refused trial is kept apart and used only if none can
// be placed, which lets the preview report a blocked right angle.
void ANativeRiverReach::OfferRightAngleSnap(FFreeSnapSearch& Search, FBarrierPiece& Trial, double DistanceSq) const
{
	ComputePieceFaces(Trial);
	if (CanPlacePiece(Trial))
	{
		Search.RightAngle = {MoveTemp(Trial), DistanceSq, true};
	}
	else if (DistanceSq < Search.RightAngleRefused.BestDistanceSq)
	{
		Search.RightAngleRefused = {MoveTemp(Trial), DistanceSq, true};
	}
}

// With Other's crest at 187 and an offset of 5 the result is 192; a locked crest ignores both.
double ANativeRiverReach::SnapTopCm(const FBarrierPiece& Other) const
{
	// Not rounded: a snapped piece keeps the crest of the piece it joins.
	return LockedTopCm.IsSet() ? LockedTopCm.GetValue() : Other.TopCm + TopOffsetCm;
}
