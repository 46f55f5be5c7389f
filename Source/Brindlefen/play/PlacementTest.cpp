#include "Components/BoxComponent.h"
#include "DemoDamGrid.h"
#include "NativeRiverReach.h"
#include "PieceGeometry.h"
#include "ProceduralMeshComponent.h"
#include "ReachGrid.h"

#include <limits>

namespace
{
	/** The registry holds at most this many pieces. */
	constexpr int32 MaxPieces = 512;
	/** The crest band over the lowest ground along a piece's faces, cm. */
	constexpr double GridCrestMinAboveCm = 12.0;
	constexpr double FreeCrestMinAboveCm = -180.0;
	constexpr double CrestMaxAboveCm = 425.0;
}

bool ANativeRiverReach::CanPlacePiece(const FBarrierPiece& Candidate) const
{
	if (!WorldModel || !BarrierMesh || BarrierPieces.Num() >= MaxPieces || BarrierPieces.Contains(Candidate.Key)
		|| !FMath::IsFinite(Candidate.TopCm))
	{
		return false;
	}
	if (Candidate.bStacked)
	{
		const FBarrierPiece* Lower = BarrierPieces.Find(Candidate.Below);
		if (!Lower || !Candidate.bFree || Candidate.bSluice || Lower->bSluice || Lower->bOpen
			|| StackLinks.Contains(Lower->Key) || Candidate.BlockedFaces.IsEmpty()
			|| Candidate.BlockedFaces != Lower->BlockedFaces)
		{
			return false;
		}
		if (!NearInXY(Candidate.EndA, Lower->EndA, 0.01) || !NearInXY(Candidate.EndB, Lower->EndB, 0.01)
			|| FMath::Abs(Candidate.TopCm - (Lower->TopCm + StackRiseCm)) > 0.01)
		{
			return false;
		}
		for (const FBarrierKey& Face : Candidate.BlockedFaces)
		{
			if (FindPieceOfFace(Face) != Lower)
			{
				return false;
			}
		}
		return true;
	}

	double LowestCm = std::numeric_limits<double>::max();
	if (Candidate.bFree)
	{
		if (Candidate.BlockedFaces.IsEmpty())
		{
			return false;
		}
		for (const FBarrierKey& Face : Candidate.BlockedFaces)
		{
			if (!TestPieceFace(Face, LowestCm))
			{
				return false;
			}
		}
	}
	else if (!TestPieceFace(Candidate.Key, LowestCm))
	{
		return false;
	}
	const double MinAboveCm = Candidate.bFree ? FreeCrestMinAboveCm : GridCrestMinAboveCm;
	return Candidate.TopCm > LowestCm + MinAboveCm && Candidate.TopCm < LowestCm + CrestMaxAboveCm;
}

bool ANativeRiverReach::TestPieceFace(const FBarrierKey& Face, double& LowestCm) const
{
	if (Face.Dir != 0 && Face.Dir != 1)
	{
		return false;
	}
	if (Face.X < 0 || Face.X >= ReachGridCells || Face.Y < 0 || Face.Y >= ReachGridCells)
	{
		return false;
	}
	// The grid's outer edge has no cell beyond it.
	if ((Face.Dir == 0 && Face.Y == 0) || (Face.Dir == 1 && Face.X == 0))
	{
		return false;
	}
	// The dam's faces are not in the registry, and a piece placed and removed there would erase them.
	if (DemoGate && IsDemoDamFace(Face.X, Face.Y, Face.Dir))
	{
		return false;
	}
	if (FindPieceOfFace(Face))
	{
		return false;
	}
	const FIntPoint End = Face.FaceEndVertex();
	LowestCm = FMath::Min(LowestCm, FMath::Min(VertexHeight(Face.X, Face.Y), VertexHeight(End.X, End.Y)));
	return true;
}

void ANativeRiverReach::BaseGroundOfFace(const FBarrierKey& Face, double& LowestCm) const
{
	// The ground as loaded and carved, without the player's edits.
	const auto BaseHeight = [this](int32 I, int32 J)
	{
		const double* Baseline = HeightBaselines.Find(FIntPoint(I, J));
		return HeightGrid[I + ReachGridVertices * J] * ReachHeightScaleCm + ReachHeightOffsetCm + (Baseline ? *Baseline : 0.0);
	};
	const FIntPoint End = Face.FaceEndVertex();
	LowestCm = FMath::Min(LowestCm, FMath::Min(BaseHeight(Face.X, Face.Y), BaseHeight(End.X, End.Y)));
}

bool ANativeRiverReach::OwnsBuildComponent(UPrimitiveComponent* Component) const
{
	if (!Component || Component->GetOwner() != this)
	{
		return false;
	}
	// Every box of the reach belongs to a piece or to the demo dam.
	if (Component->IsA<UBoxComponent>())
	{
		return true;
	}
	for (const TPair<FBarrierKey, FBarrierPiece>& Entry : BarrierPieces)
	{
		if (Entry.Value.MitredMesh.Get() == Component)
		{
			return true;
		}
	}
	return false;
}
