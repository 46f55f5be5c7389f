#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "CubeBlock.h"
#include "NativeRiverReach.h"
#include "PieceGeometry.h"
#include "ProceduralMeshComponent.h"

#include <limits>

namespace
{
	/** A piece reaches at least this far under the lowest base ground along its faces, cm. */
	constexpr double FootingCm = 260.0;
	/** ... and at least this far under its crest, cm. */
	constexpr double MinBlockHeightCm = 15.0;
	/** A sluice's posts: centred this far beyond the piece's ends, and their size, cm. */
	constexpr double PostBeyondEndCm = 7.0;
	constexpr double PostAlongCm = 14.0;
	constexpr double PostAcrossCm = 32.0;
	constexpr double PostHeightCm = 92.0;
	constexpr double PostCentreOverTopCm = 45.0;
	/** The beam lies on the posts, overhanging the piece by a post's width each side, cm. */
	constexpr double BeamCentreOverTopCm = 98.0;
	constexpr double BeamHeightCm = 14.0;
	/** The open gate: a 70 cm block centred this far above the crest, cm. */
	constexpr double OpenGateCentreOverTopCm = 47.0;
	constexpr double OpenGateScaleZ = 0.70;

	/** The candidate's fields that are copied into the registry unchanged. */
	FBarrierPiece CandidateFields(const FBarrierPiece& Candidate)
	{
		FBarrierPiece Fields;
		Fields.Key = Candidate.Key;
		Fields.TopCm = Candidate.TopCm;
		Fields.bSluice = Candidate.bSluice;
		Fields.bFree = Candidate.bFree;
		Fields.bEndSnapped = Candidate.bEndSnapped;
		Fields.bRightAngleLocked = Candidate.bRightAngleLocked;
		Fields.EndA = Candidate.EndA;
		Fields.EndB = Candidate.EndB;
		Fields.BlockedFaces = Candidate.BlockedFaces;
		Fields.Below = Candidate.Below;
		Fields.bStacked = Candidate.bStacked;
		return Fields;
	}
}

bool ANativeRiverReach::PlacePiece(const FBarrierPiece& Candidate)
{
	if (!CanPlacePiece(Candidate))
	{
		return false;
	}
	// The base ground leaves the player's edits out: digging beside a piece does not change how deep it reaches.
	double LowestBaseCm = std::numeric_limits<double>::max();
	if (Candidate.bFree)
	{
		for (const FBarrierKey& Face : Candidate.BlockedFaces)
		{
			BaseGroundOfFace(Face, LowestBaseCm);
		}
	}
	else
	{
		BaseGroundOfFace(Candidate.Key, LowestBaseCm);
	}
	const double BottomCm = Candidate.bStacked
		? BarrierPieces.FindChecked(Candidate.Below).TopCm
		: FMath::Min(Candidate.TopCm - MinBlockHeightCm, LowestBaseCm - FootingCm);

	FVector2D EndA;
	FVector2D EndB;
	PieceEnds(Candidate, EndA, EndB);
	const FVector2D Mid = (EndA + EndB) / 2.0;
	const double LengthSq = (EndB - EndA).SizeSquared();
	const double Length = FMath::Sqrt(LengthSq);
	const FVector2D Direction = LengthSq < 1e-8 ? FVector2D::ZeroVector : (EndB - EndA) / Length;

	FBarrierPiece& Piece = BarrierPieces.Add(Candidate.Key, CandidateFields(Candidate));
	if (Piece.bFree)
	{
		if (Piece.bStacked)
		{
			StackLinks.Add(Piece.Below, Piece.Key);
			SpillSheets.Remove(Piece.Below);
		}
		else
		{
			for (const FBarrierKey& Face : Piece.BlockedFaces)
			{
				FaceOwners.Add(Face, Piece.Key);
			}
		}
		++NextPieceId;
	}
	Piece.BlockHeightCm = Piece.TopCm - BottomCm;
	Piece.BlockCentreZ = BottomCm + Piece.BlockHeightCm / 2.0;

	AddPieceBlock(Piece, Direction, FVector(Mid.X, Mid.Y, Piece.BlockCentreZ), Length, PieceThicknessCm(Piece),
		Piece.BlockHeightCm);
	if (Piece.bSluice)
	{
		const FVector2D PostOffset = Direction * (Length / 2.0 + PostBeyondEndCm);
		const double PostZ = Piece.TopCm + PostCentreOverTopCm;
		const FVector2D PostA = Mid - PostOffset;
		const FVector2D PostB = Mid + PostOffset;
		AddPieceBlock(Piece, Direction, FVector(PostA.X, PostA.Y, PostZ), PostAlongCm, PostAcrossCm, PostHeightCm);
		AddPieceBlock(Piece, Direction, FVector(PostB.X, PostB.Y, PostZ), PostAlongCm, PostAcrossCm, PostHeightCm);
		AddPieceBlock(Piece, Direction, FVector(Mid.X, Mid.Y, Piece.TopCm + BeamCentreOverTopCm),
			Length + 2.0 * PostAlongCm, PostAcrossCm, BeamHeightCm);
	}
	ApplyBarrierFaces(Piece, false);
	if (Candidate.bFree)
	{
		BuildPieceMesh(Candidate);
	}
	return true;
}

void ANativeRiverReach::AddPieceBlock(FBarrierPiece& Piece, const FVector2D& Direction, const FVector& Centre,
	double SizeAlong, double SizeAcross, double SizeUp)
{
	const FRotator Rotation(0.0, FMath::RadiansToDegrees(FMath::Atan2(Direction.Y, Direction.X)), 0.0);
	const FCubeBlock Block =
		MakeCubeBlock(*this, BarrierMesh, BarrierStone, Rotation, FVector(SizeAlong, SizeAcross, SizeUp), Centre);
	Piece.BlockMeshes.Add(Block.Mesh);
	Piece.BlockBoxes.Add(Block.Box);
}

void ANativeRiverReach::ApplyBarrierFaces(FBarrierPiece& Piece, bool bOpenGate)
{
	// A wall never opens.
	Piece.bOpen = bOpenGate && Piece.bSluice;
	const double TopM = Piece.TopCm * 0.01;
	// An open gate puts the whole face far below any bed, so water passes as if nothing stood there.
	const FPatchFace Face{TopM, Piece.bOpen ? -100.0 : TopM, Piece.bOpen ? 1.0 : 0.0};
	const auto WriteFace = [this, &Face](const FBarrierKey& Key)
	{
		const FIntPoint Across = Key.FaceNeighbourCell();
		WorldModel->SetFace(Key.X, Key.Y, Across.X, Across.Y, Face);
	};
	if (Piece.bFree)
	{
		for (const FBarrierKey& Key : Piece.BlockedFaces)
		{
			WriteFace(Key);
		}
	}
	else
	{
		WriteFace(Piece.Key);
	}

	UStaticMeshComponent* Main = Piece.BlockMeshes.IsEmpty() ? nullptr : Piece.BlockMeshes[0].Get();
	if (!Main)
	{
		return;
	}
	FVector Scale = Main->GetComponentScale();
	Scale.Z = Piece.bOpen ? OpenGateScaleZ : Piece.BlockHeightCm * 0.01;
	Main->SetWorldScale3D(Scale);
	FVector Location = Main->GetComponentLocation();
	Location.Z = Piece.bOpen ? Piece.TopCm + OpenGateCentreOverTopCm : Piece.BlockCentreZ;
	Main->SetWorldLocation(Location);
}

bool ANativeRiverReach::RemovePiece(const FBarrierKey& Key)
{
	// Key may live inside the piece that goes.
	const FBarrierKey Removed = Key;
	FBarrierPiece* Piece = BarrierPieces.Find(Removed);
	if (!Piece || StackLinks.Contains(Removed))
	{
		return false;
	}
	if (Piece->bStacked)
	{
		StackLinks.Remove(Piece->Below);
		if (FBarrierPiece* Lower = BarrierPieces.Find(Piece->Below))
		{
			ApplyBarrierFaces(*Lower, false);
		}
	}
	else if (Piece->bFree)
	{
		for (const FBarrierKey& Face : Piece->BlockedFaces)
		{
			const FIntPoint Across = Face.FaceNeighbourCell();
			WorldModel->ClearFace(Face.X, Face.Y, Across.X, Across.Y);
			FaceOwners.Remove(Face);
		}
	}
	else
	{
		const FIntPoint Across = Removed.FaceNeighbourCell();
		WorldModel->ClearFace(Removed.X, Removed.Y, Across.X, Across.Y);
	}

	for (const TWeakObjectPtr<UBoxComponent>& Box : Piece->BlockBoxes)
	{
		DestroyInstanceComponent(*this, Box.Get());
	}
	for (const TWeakObjectPtr<UStaticMeshComponent>& Mesh : Piece->BlockMeshes)
	{
		DestroyInstanceComponent(*this, Mesh.Get());
	}
	const FBarrierPiece Fields = CandidateFields(*Piece);
	DestroyInstanceComponent(*this, Piece->MitredMesh.Get());

	SpillSheets.Remove(Removed);
	BarrierPieces.Remove(Removed);
	// The free walls that met it rebuild their ends without it.
	if (Fields.bFree)
	{
		BuildPieceMesh(Fields);
	}
	return true;
}
