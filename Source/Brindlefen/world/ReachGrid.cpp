/*
 * Answers position questions about the reach: ground height, river centre column, piece end points
 * and whether a face is closed. Heights come from the stored grid plus sparse per-vertex edits, so
 * TerrainHeightAt follows an edit at once, while TraceGroundAt asks the physics scene instead.
 * Face queries pass a mask first, then the piece registry.
 */
#include "CollisionQueryParams.h"
#include "Engine/HitResult.h"
#include "Engine/World.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "RiverCentreline.h"

namespace
{
	/** Keeps the floor of a clamped coordinate on the last cell, so its far corner stays inside. */
	constexpr double ReachLastCellCoordinate = 1007.9999;
	/** A vertical ground trace runs from above the highest to below the lowest ground. */
	constexpr double GroundTraceTopCm = 25000.0;
	constexpr double GroundTraceBottomCm = -8000.0;
	constexpr int32 RiverCentreColumnBase = 504;

	double SmoothedCentreColumn(int32 Row)
	{
		return RiverCentreColumnBase + 0.25 * RiverCentreline[Row - 1] + 0.5 * RiverCentreline[Row]
			+ 0.25 * RiverCentreline[Row + 1];
	}
}

double ANativeRiverReach::VertexHeight(int32 I, int32 J) const
{
	// A vertex without an entry is unedited and counts as 0 cm.
	const double* Edit = HeightEdits.Find(FIntPoint(I, J));
	return GridVertexHeight(I, J, Edit ? *Edit : 0.0);
}

double ANativeRiverReach::GridVertexHeight(int32 I, int32 J, double EditCm) const
{
	return HeightGrid[I + ReachGridVertices * J] * ReachHeightScaleCm + EditCm + ReachHeightOffsetCm;
}

double ANativeRiverReach::TerrainHeightAt(const FVector& Point) const
{
	// Points outside the grid take the height at its border. At the upper limit the floor is 1007,
	// so the far corner is vertex 1008.
	const double U = FMath::Clamp(ReachVertexUnits(Point.X), 0.0, ReachLastCellCoordinate);
	const double V = FMath::Clamp(ReachVertexUnits(Point.Y), 0.0, ReachLastCellCoordinate);
	const int32 I = FMath::FloorToInt32(U);
	const int32 J = FMath::FloorToInt32(V);
	return GroundInCell(I, J, U - I, V - J);
}

// Each cell is two flat triangles split along the diagonal from (I, J) to (I + 1, J + 1). The
// weights sum to 1: Fx 0.75 and Fy 0.25 give 0.25, 0.5 and 0.25.
double ANativeRiverReach::GroundInCell(int32 I, int32 J, double Fx, double Fy) const
{
	const double H00 = VertexHeight(I, J);
	const double H11 = VertexHeight(I + 1, J + 1);
	if (Fx >= Fy)
	{
		return (1.0 - Fx) * H00 + (Fx - Fy) * VertexHeight(I + 1, J) + Fy * H11;
	}
	return (1.0 - Fy) * H00 + (Fy - Fx) * VertexHeight(I, J + 1) + Fx * H11;
}

bool ANativeRiverReach::TraceGroundAt(double X, double Y, FHitResult& OutHit, const FCollisionQueryParams& Params) const
{
	return GetWorld()->LineTraceSingleByChannel(OutHit, FVector(X, Y, GroundTraceTopCm),
		FVector(X, Y, GroundTraceBottomCm), ECC_Visibility, Params, FCollisionResponseParams::DefaultResponseParam);
}

// Blends two smoothed rows, so the table must hold rows Base - 1 to Base + 2.
double ANativeRiverReach::RiverCentreColumn(double Row)
{
	const int32 Base = FMath::FloorToInt32(Row);
	const double T = Row - Base;
	const double Here = SmoothedCentreColumn(Base);
	return Here + (SmoothedCentreColumn(Base + 1) - Here) * T;
}

FVector ANativeRiverReach::PieceEndPoint(const FBarrierPiece& Piece, int32 End, double Z)
{
	if (Piece.bFree)
	{
		const FVector2D& Point = End == 0 ? Piece.EndA : Piece.EndB;
		return FVector(Point.X, Point.Y, Z);
	}
	return GridPieceEndPoint(Piece.Key, End, Z);
}

FVector ANativeRiverReach::GridPieceEndPoint(const FBarrierKey& Key, int32 End, double Z)
{
	const FIntPoint Vertex = End == 1 ? Key.FaceEndVertex() : FIntPoint(Key.X, Key.Y);
	return FVector(ReachVertexWorldCm(Vertex.X), ReachVertexWorldCm(Vertex.Y), Z);
}

// An open piece or no piece leaves the face unclosed.
bool ANativeRiverReach::IsFaceClosed(int32 X0, int32 Y0, int32 X1, int32 Y1) const
{
	const FBarrierKey Face = FBarrierKey::FaceBetween(X0, Y0, X1, Y1);
	if (!WaterSurfaceTables.PieceFaces.MayHavePiece(Face))
	{
		return false;
	}
	const FBarrierPiece* Piece = FindPieceOfFace(Face);
	return Piece && !Piece->bOpen;
}
