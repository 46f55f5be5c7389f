#include "NativeRiverReach.h"
#include "PieceCut.h"
#include "ReachGrid.h"
#include "WaterEmitContext.h"

#include <limits>

namespace
{
	/** A piece shorter than this, squared (1e-8 in single precision), has no direction. */
	constexpr double MinPieceLengthSquared = static_cast<double>(1e-8f);
	/** Half a cell, cm: from a vertex to the middle of its cell or face. */
	constexpr double HalfCellCm = 37.5;
	/** A face this close to square to the piece line never decides a cell's side. */
	constexpr double MinFaceFacing = 0.1;
	/** The cut stays this far inside the piece's faces, cm. */
	constexpr double CutInsetCm = 0.5;

	/** The piece's line, height and thickness, the same for every cell near it. */
	FPieceCut MakePieceLine(const FBarrierPiece& Piece)
	{
		FPieceCut Line;
		const FVector2D D = Piece.EndB - Piece.EndA;
		const double LengthSquared = D.X * D.X + D.Y * D.Y;
		Line.Start = Piece.EndA;
		Line.Length = FMath::Sqrt(LengthSquared);
		Line.Direction = LengthSquared > MinPieceLengthSquared ? D / Line.Length : FVector2D::ZeroVector;
		Line.Normal = FVector2D(-Line.Direction.Y, Line.Direction.X);
		Line.TopCm = Piece.TopCm;
		Line.HalfWidth = PieceThicknessCm(Piece) / 2.0 - CutInsetCm;
		return Line;
	}

	/** The first and last cell of a span, both inclusive. */
	struct FCellSpan
	{
		FIntPoint Min;
		FIntPoint Max;
	};

	/** The cells of the piece's bounding box and one more on every side, within the grid. */
	FCellSpan PieceCutCells(const FBarrierPiece& Piece)
	{
		const auto First = [](double A, double B) { return FMath::Max(ReachCellOfWorldCm(FMath::Min(A, B)) - 1, 0); };
		const auto Last = [](double A, double B)
		{ return FMath::Min(ReachCellOfWorldCm(FMath::Max(A, B)) + 1, ReachGridCells - 1); };
		return {FIntPoint(First(Piece.EndA.X, Piece.EndB.X), First(Piece.EndA.Y, Piece.EndB.Y)),
			FIntPoint(Last(Piece.EndA.X, Piece.EndB.X), Last(Piece.EndA.Y, Piece.EndB.Y))};
	}

	/**
	 * The side of the line that cell (I, J) lies on and the cell across the blocked
	 * face that decides it: the face touching the cell nearest the piece's middle,
	 * else the cell's centre with no neighbour.
	 */
	void ChooseCutSide(const FBarrierPiece& Piece, int32 I, int32 J, FPieceCut& Cut)
	{
		double Side = (I * ReachCellCm + ReachGridOriginCm + HalfCellCm - Piece.EndA.X) * Cut.Normal.X
			+ (J * ReachCellCm + ReachGridOriginCm + HalfCellCm - Piece.EndA.Y) * Cut.Normal.Y;
		FIntPoint Neighbour(-1, -1);
		double Best = std::numeric_limits<double>::max();
		const FVector2D Middle = (Piece.EndA + Piece.EndB) * 0.5;
		for (const FBarrierKey& Face : Piece.BlockedFaces)
		{
			const bool bAcrossX = Face.Dir == 1;
			const bool bOwn = I == Face.X && J == Face.Y;
			const bool bOther = bAcrossX ? I == Face.X - 1 && J == Face.Y : I == Face.X && J == Face.Y - 1;
			if (!bOwn && !bOther)
			{
				continue;
			}
			const double Facing = bAcrossX ? Cut.Normal.X : Cut.Normal.Y;
			if (FMath::Abs(Facing) < MinFaceFacing)
			{
				continue;
			}
			const FVector2D FaceMiddle = bAcrossX
				? FVector2D(ReachVertexWorldCm(Face.X), Face.Y * ReachCellCm + ReachGridOriginCm + HalfCellCm)
				: FVector2D(Face.X * ReachCellCm + ReachGridOriginCm + HalfCellCm, ReachVertexWorldCm(Face.Y));
			const double Distance = FVector2D::DistSquared(Middle, FaceMiddle);
			if (!(Distance < Best))
			{
				continue;
			}
			Best = Distance;
			Side = bOwn ? Facing : -Facing;
			const int32 Step = bOwn ? -1 : 1;
			Neighbour = bAcrossX ? FIntPoint(I + Step, J) : FIntPoint(I, J + Step);
		}
		Cut.Side = Side >= 0.0 ? 1.0 : -1.0;
		Cut.NeighbourCell = Neighbour;
	}
}

void ANativeRiverReach::BuildPieceCuts(FPieceCutMap& PieceCuts) const
{
	PieceCuts.Reset();
	for (const TPair<FBarrierKey, FBarrierPiece>& Pair : BarrierPieces)
	{
		// A stack is cut by its top piece, which has the same line and the highest crest.
		const FBarrierPiece& Piece = Pair.Value;
		if (!Piece.bFree || Piece.bOpen || Piece.BlockedFaces.IsEmpty() || StackLinks.Contains(Pair.Key))
		{
			continue;
		}
		const FPieceCut Line = MakePieceLine(Piece);
		const FCellSpan Cells = PieceCutCells(Piece);
		for (int32 J = Cells.Min.Y; J <= Cells.Max.Y; ++J)
		{
			for (int32 I = Cells.Min.X; I <= Cells.Max.X; ++I)
			{
				FPieceCut Cut = Line;
				ChooseCutSide(Piece, I, J, Cut);
				PieceCuts.FindOrAdd(J * ReachGridCells + I).Add(Cut);
			}
		}
	}
}
