// Grid geometry shared by the piece candidates, the placement test and the blocks.
#pragma once

#include "BarrierKey.h"
#include "BarrierPiece.h"
#include "CoreMinimal.h"
#include "ReachGrid.h"

/** A free piece's length, cm. */
inline constexpr double FreePieceLengthCm = 75.0;
/** A stacked piece's crest stands this far above the crest it stands on, cm. */
inline constexpr double StackRiseCm = 90.0;
/** A heading whose dot product with a piece's direction is at most this lies within about 15 degrees of square to it. */
inline constexpr double SquareDotLimit = 0.259;

/** Rounds to the nearest whole number, halves upward. */
inline double RoundHalfUp(double T)
{
	return FMath::FloorToDouble(T + 0.5);
}

/** The grid vertex nearest a world point. */
inline FIntPoint NearestVertex(const FVector2D& Point)
{
	return FIntPoint(FMath::FloorToInt32(ReachVertexUnits(Point.X) + 0.5), FMath::FloorToInt32(ReachVertexUnits(Point.Y) + 0.5));
}

/** World x and y of a grid vertex, cm. */
inline FVector2D VertexWorld(const FIntPoint& Vertex)
{
	return FVector2D(ReachVertexWorldCm(Vertex.X), ReachVertexWorldCm(Vertex.Y));
}

/** The face of the grid edge between two neighbouring vertices: along a row Dir 0, along a column Dir 1. */
inline FBarrierKey EdgeFace(const FIntPoint& V0, const FIntPoint& V1)
{
	return {FMath::Min(V0.X, V1.X), FMath::Min(V0.Y, V1.Y), V0.Y != V1.Y ? 1 : 0};
}

/** A piece's two ends, world x and y in cm: a free piece's own, a grid piece's face-end vertices. */
inline void PieceEnds(const FBarrierPiece& Piece, FVector2D& OutA, FVector2D& OutB)
{
	if (Piece.bFree)
	{
		OutA = Piece.EndA;
		OutB = Piece.EndB;
		return;
	}
	OutA = VertexWorld(FIntPoint(Piece.Key.X, Piece.Key.Y));
	OutB = VertexWorld(Piece.Key.FaceEndVertex());
}

/** The unit vector from A to B, or zero when they (nearly) coincide. */
inline FVector2D UnitBetween(const FVector2D& A, const FVector2D& B)
{
	const FVector2D Delta = B - A;
	const double LengthSq = Delta.SizeSquared();
	return LengthSq > 1e-8 ? Delta / FMath::Sqrt(LengthSq) : FVector2D::ZeroVector;
}

/** Whether two points lie within Tolerance of each other in both x and y. */
inline bool NearInXY(const FVector2D& A, const FVector2D& B, double Tolerance)
{
	return FMath::Abs(A.X - B.X) <= Tolerance && FMath::Abs(A.Y - B.Y) <= Tolerance;
}
