// Collision of one mesh section: its triangles binned into a grid over the
// section's X and Y, with the height range of each cell, so a trace tests only
// the triangles along its path, nearest cells first.
#pragma once

#include "CoreMinimal.h"
#include "Math/Box.h"

#include <vector>

struct FTriangleTraceHit
{
	double Time = 0.0;
	int32 Triangle = -1;
	// The point hit, in the section's space.
	FVector Point{0.0, 0.0, 0.0};
};

class FTriangleGridCollision
{
public:
	// Indices must be whole triangles within the vertices.
	void Build(const FVector* Vertices, int32 NumVertices, const int32* Indices, int32 NumIndices);
	bool IsEmpty() const { return NumTriangles == 0; }
	const FBox& GetBounds() const { return Bounds; }

	// The nearest triangle the segment Start + t * Delta (section space) meets at
	// a t in [0, MaxTime]. Vertices and indices are the ones it was built from.
	// A segment with no X or Y travel meets a triangle at the height the
	// triangle has under it, exactly a vertex's height over a vertex.
	bool Trace(const FVector* Vertices, const int32* Indices, const FVector& Start, const FVector& Delta, double MaxTime,
		FTriangleTraceHit& OutHit) const;

private:
	bool TraceVertical(const FVector* Vertices, const int32* Indices, const FVector& Start, const FVector& Delta,
		double MaxTime, FTriangleTraceHit& OutHit) const;
	int32 CellIndexX(double X) const;
	int32 CellIndexY(double Y) const;

	FBox Bounds;
	int32 NumTriangles = 0;
	int32 CellsX = 0;
	int32 CellsY = 0;
	double CellSizeX = 1.0;
	double CellSizeY = 1.0;
	// Compressed rows: the triangles of cell c are CellTriangles[CellStart[c] .. CellStart[c + 1]).
	std::vector<int32> CellStart;
	std::vector<int32> CellTriangles;
	std::vector<double> CellMinZ;
	std::vector<double> CellMaxZ;
	// Stamps of the last trace that tested each triangle, so a triangle that
	// spans several cells is tested once.
	mutable std::vector<uint32> TestedStamp;
	mutable uint32 Stamp = 0;
};
