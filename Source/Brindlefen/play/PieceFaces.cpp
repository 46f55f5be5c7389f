#include "NativeRiverReach.h"
#include "PieceGeometry.h"

namespace
{
	/** How far a vertex lies from the piece's line, as the size of a cross product. */
	double DistanceFromLine(const FIntPoint& Vertex, const FBarrierPiece& Piece)
	{
		return FMath::Abs((VertexWorld(Vertex) - Piece.EndA) ^ (Piece.EndB - Piece.EndA));
	}

	/** The face between the two nearest row or column lines, when both ends round to one vertex. */
	FBarrierKey FaceUnderMidpoint(const FBarrierPiece& Piece)
	{
		const FVector2D Mid = (Piece.EndA + Piece.EndB) / 2.0;
		const double MU = ReachVertexUnits(Mid.X);
		const double MV = ReachVertexUnits(Mid.Y);
		if (FMath::Abs(Piece.EndB.X - Piece.EndA.X) >= FMath::Abs(Piece.EndB.Y - Piece.EndA.Y))
		{
			return {FMath::FloorToInt32(MU), FMath::FloorToInt32(RoundHalfUp(MV)), 0};
		}
		return {FMath::FloorToInt32(RoundHalfUp(MU)), FMath::FloorToInt32(MV), 1};
	}

	int32 Sign(int32 Value)
	{
		return Value > 0 ? 1 : (Value < 0 ? -1 : 0);
	}
}

void ANativeRiverReach::ComputePieceFaces(FBarrierPiece& Piece) const
{
	Piece.BlockedFaces.Reset();
	FIntPoint V1 = NearestVertex(Piece.EndA);
	FIntPoint V2 = NearestVertex(Piece.EndB);
	if (V2.X < V1.X || (V2.X == V1.X && V2.Y < V1.Y))
	{
		Swap(V1, V2);
	}
	if (V1 == V2)
	{
		Piece.BlockedFaces.Add(FaceUnderMidpoint(Piece));
		return;
	}
	if (V2.X - V1.X == 1 && FMath::Abs(V2.Y - V1.Y) == 1)
	{
		// Two faces around one of the two corners; the one with fewer pieces on it leaves a gap less often.
		const FIntPoint K1(V2.X, V1.Y);
		const FIntPoint K2(V1.X, V2.Y);
		const auto Occupied = [this](const FIntPoint& From, const FIntPoint& Corner, const FIntPoint& To)
		{
			return (FindPieceOfFace(EdgeFace(From, Corner)) ? 1 : 0) + (FindPieceOfFace(EdgeFace(Corner, To)) ? 1 : 0);
		};
		const int32 Count1 = Occupied(V1, K1, V2);
		const int32 Count2 = Occupied(V1, K2, V2);
		const bool bFirst =
			Count1 != Count2 ? Count1 < Count2 : DistanceFromLine(K1, Piece) <= DistanceFromLine(K2, Piece);
		const FIntPoint Corner = bFirst ? K1 : K2;
		Piece.BlockedFaces.Add(EdgeFace(V1, Corner));
		Piece.BlockedFaces.Add(EdgeFace(Corner, V2));
		return;
	}
	// Along grid edges, each step to whichever neighbour stays nearer the line.
	FIntPoint At = V1;
	while (At != V2)
	{
		const FIntPoint ColumnStep(At.X + Sign(V2.X - At.X), At.Y);
		const FIntPoint RowStep(At.X, At.Y + Sign(V2.Y - At.Y));
		FIntPoint Next;
		if (At.X == V2.X)
		{
			Next = RowStep;
		}
		else if (At.Y == V2.Y)
		{
			Next = ColumnStep;
		}
		else
		{
			Next = DistanceFromLine(ColumnStep, Piece) > DistanceFromLine(RowStep, Piece) ? RowStep : ColumnStep;
		}
		Piece.BlockedFaces.Add(EdgeFace(At, Next));
		At = Next;
	}
}
