/*
 * Bins a section's triangles by X and Y, so that a trace tests only those near its path. Build
 * finds the bounds, chooses the cell size, and fills the cells in two passes: one counts, the next
 * writes. Trace reads heights from a single cell when the segment has no X or Y travel; otherwise
 * it walks the cells in order and stops once no later one can hold a nearer hit. Vertices are not
 * stored, so Trace needs the arrays given to Build, unchanged. It also writes shared stamps
 * although it is const, so traces of one grid must run one at a time.
 */
#include "TriangleGridCollision.h"

#include "Collision/SegmentTests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
	constexpr double Infinity = std::numeric_limits<double>::infinity();
	// Rounding can put a point on a shared edge slightly outside both triangles; this slack on the
	// weights keeps it from falling through.
	constexpr double EdgeSlack = 1e-9;
	// A few triangles per cell, and never an absurd grid.
	constexpr double TrianglesPerCell = 4.0;
	constexpr int32 MaxCellsPerAxis = 2048;

	bool IsFinitePoint(const FVector& P)
	{
		return std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z);
	}

	// The height of triangle (A, B, C) over the point (X, Y), or false when the
	// point is outside it. The weights are formed so that over a vertex they are
	// exactly one and zero, and the height is exactly that vertex's.
	bool HeightOverPoint(const FVector& A, const FVector& B, const FVector& C, double X, double Y, double& OutZ)
	{
		// Twice the signed area seen from above. Its sign cancels in the divisions below, so
		// either winding works; near zero the triangle is upright or degenerate and has no single
		// height.
		const double Area = (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
		if (std::abs(Area) < 1e-12)
		{
			return false;
		}
		// With A (0, 0, 0), B (10, 0, 10), C (0, 10, 20) and the point (2, 3), Area is 100, WB
		// 0.2, WC 0.3 and WA 0.5, so the height is 2 + 6 = 8.
		const double WB = ((X - A.X) * (C.Y - A.Y) - (Y - A.Y) * (C.X - A.X)) / Area;
		const double WC = ((B.X - A.X) * (Y - A.Y) - (B.Y - A.Y) * (X - A.X)) / Area;
		const double WA = 1.0 - WB - WC;
		if (WA < -EdgeSlack || WB < -EdgeSlack || WC < -EdgeSlack)
		{
			return false;
		}
		OutZ = WA * A.Z + WB * B.Z + WC * C.Z;
		return true;
	}
}

// Clamped because a point on the upper bound lands one past the end: with 4 cells of 25 starting
// at 0, X = 100 gives 4, which becomes 3.
int32 FTriangleGridCollision::CellIndexX(double X) const
{
	const double Cell = std::floor((X - Bounds.Min.X) / CellSizeX);
	return Cell < 0.0 ? 0 : (Cell >= CellsX ? CellsX - 1 : static_cast<int32>(Cell));
}

int32 FTriangleGridCollision::CellIndexY(double Y) const
{
	const double Cell = std::floor((Y - Bounds.Min.Y) / CellSizeY);
	return Cell < 0.0 ? 0 : (Cell >= CellsY ? CellsY - 1 : static_cast<int32>(Cell));
}

void FTriangleGridCollision::Build(const FVector* Vertices, int32 NumVertices, const int32* Indices, int32 NumIndices)
{
	NumTriangles = NumIndices / 3;
	Bounds = FBox();
	CellStart.clear();
	CellTriangles.clear();
	CellMinZ.clear();
	CellMaxZ.clear();
	// All stamps are 0 and the first trace uses 1, so no triangle starts out as already tested.
	TestedStamp.assign(static_cast<size_t>(NumTriangles), 0);
	Stamp = 0;
	if (NumTriangles == 0 || NumVertices == 0)
	{
		NumTriangles = 0;
		return;
	}
	// A triangle with a corner that is not finite can be met nowhere; it stays
	// out of the bounds and the cells.
	std::vector<bool> Usable(static_cast<size_t>(NumTriangles));
	for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
	{
		const FVector& A = Vertices[Indices[Triangle * 3]];
		const FVector& B = Vertices[Indices[Triangle * 3 + 1]];
		const FVector& C = Vertices[Indices[Triangle * 3 + 2]];
		Usable[Triangle] = IsFinitePoint(A) && IsFinitePoint(B) && IsFinitePoint(C);
		if (Usable[Triangle])
		{
			Bounds += A;
			Bounds += B;
			Bounds += C;
		}
	}
	// No triangle was usable. A count of zero makes IsEmpty true and Trace return early.
	if (!Bounds.IsValid)
	{
		NumTriangles = 0;
		return;
	}
	const FVector Size = Bounds.GetSize();
	const double Area = std::max(Size.X, 1e-6) * std::max(Size.Y, 1e-6);
	// The side of a square cell that would hold TrianglesPerCell triangles on average: 400
	// triangles over 100 by 100 give sqrt(10000 * 4 / 400) = 10, so 10 by 10 cells. The small
	// floor on each extent keeps the side above zero for a section that is flat in X or Y.
	const double Cell = std::sqrt(Area * TrianglesPerCell / NumTriangles);
	CellsX = std::clamp(static_cast<int32>(std::ceil(Size.X / Cell)), 1, MaxCellsPerAxis);
	CellsY = std::clamp(static_cast<int32>(std::ceil(Size.Y / Cell)), 1, MaxCellsPerAxis);
	// An axis without extent gets one cell of width 1, so the index functions never divide by
	// zero.
	CellSizeX = Size.X > 0.0 ? Size.X / CellsX : 1.0;
	CellSizeY = Size.Y > 0.0 ? Size.Y / CellsY : 1.0;

	const size_t NumCells = static_cast<size_t>(CellsX) * CellsY;
	CellStart.assign(NumCells + 1, 0);
	CellMinZ.assign(NumCells, Infinity);
	CellMaxZ.assign(NumCells, -Infinity);
	// Each triangle's cell rectangle, found once and used by both passes.
	struct FCellRange
	{
		int32 X0, X1, Y0, Y1;
	};
	std::vector<FCellRange> Ranges(static_cast<size_t>(NumTriangles));
	for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
	{
		if (!Usable[Triangle])
		{
			// An empty range, so the filling pass skips this triangle without a test of its own.
			Ranges[Triangle] = {0, -1, 0, -1};
			continue;
		}
		const FVector& A = Vertices[Indices[Triangle * 3]];
		const FVector& B = Vertices[Indices[Triangle * 3 + 1]];
		const FVector& C = Vertices[Indices[Triangle * 3 + 2]];
		// The rectangle around the triangle can include cells the triangle itself does not touch.
		// That costs an extra test at times but never misses a hit.
		const FCellRange Range{CellIndexX(std::min(A.X, std::min(B.X, C.X))), CellIndexX(std::max(A.X, std::max(B.X, C.X))),
			CellIndexY(std::min(A.Y, std::min(B.Y, C.Y))), CellIndexY(std::max(A.Y, std::max(B.Y, C.Y)))};
		Ranges[Triangle] = Range;
		const double ZLow = std::min(A.Z, std::min(B.Z, C.Z));
		const double ZHigh = std::max(A.Z, std::max(B.Z, C.Z));
		for (int32 Y = Range.Y0; Y <= Range.Y1; ++Y)
		{
			for (int32 X = Range.X0; X <= Range.X1; ++X)
			{
				const size_t CellIndex = static_cast<size_t>(Y) * CellsX + X;
				// Counted one place further on, so the running sum turns counts into starts: 2, 0
				// and 3 triangles become 0, 2, 2, 5.
				++CellStart[CellIndex + 1];
				CellMinZ[CellIndex] = std::min(CellMinZ[CellIndex], ZLow);
				CellMaxZ[CellIndex] = std::max(CellMaxZ[CellIndex], ZHigh);
			}
		}
	}
	for (size_t CellIndex = 0; CellIndex < NumCells; ++CellIndex)
	{
		CellStart[CellIndex + 1] += CellStart[CellIndex];
	}
	CellTriangles.resize(static_cast<size_t>(CellStart[NumCells]));
	// Write positions, one per cell, advanced in a copy so that CellStart keeps the starts.
	std::vector<int32> Fill(CellStart.begin(), CellStart.end() - 1);
	for (int32 Triangle = 0; Triangle < NumTriangles; ++Triangle)
	{
		const FCellRange& Range = Ranges[Triangle];
		for (int32 Y = Range.Y0; Y <= Range.Y1; ++Y)
		{
			for (int32 X = Range.X0; X <= Range.X1; ++X)
			{
				CellTriangles[Fill[static_cast<size_t>(Y) * CellsX + X]++] = Triangle;
			}
		}
	}
}

// One cell is enough, since every usable triangle is listed in each cell its rectangle covers,
// including the one under this point.
bool FTriangleGridCollision::TraceVertical(const FVector* Vertices, const int32* Indices, const FVector& Start,
	const FVector& Delta, double MaxTime, FTriangleTraceHit& OutHit) const
{
	if (Start.X < Bounds.Min.X || Start.X > Bounds.Max.X || Start.Y < Bounds.Min.Y || Start.Y > Bounds.Max.Y)
	{
		return false;
	}
	const size_t CellIndex = static_cast<size_t>(CellIndexY(Start.Y)) * CellsX + CellIndexX(Start.X);
	const double Low = std::min(Start.Z, Start.Z + Delta.Z);
	const double High = std::max(Start.Z, Start.Z + Delta.Z);
	bool bFound = false;
	double BestDistance = Infinity;
	for (int32 Entry = CellStart[CellIndex]; Entry < CellStart[CellIndex + 1]; ++Entry)
	{
		const int32 Triangle = CellTriangles[Entry];
		double Z;
		if (!HeightOverPoint(Vertices[Indices[Triangle * 3]], Vertices[Indices[Triangle * 3 + 1]],
				Vertices[Indices[Triangle * 3 + 2]], Start.X, Start.Y, Z) ||
			Z < Low || Z > High)
		{
			continue;
		}
		const double Distance = std::abs(Z - Start.Z);
		// Being strict, this keeps the lower-numbered triangle when two have the same height here.
		if (Distance < BestDistance)
		{
			BestDistance = Distance;
			OutHit.Triangle = Triangle;
			OutHit.Point = FVector(Start.X, Start.Y, Z);
			bFound = true;
		}
	}
	if (!bFound)
	{
		return false;
	}
	// From 100 with a Delta.Z of -200, a height of 50 gives 0.25. A segment of no length hits only
	// a surface at exactly its own height, at time 0. Checking the limit last is enough, because
	// the nearest hit also has the smallest time.
	OutHit.Time = Delta.Z == 0.0 ? 0.0 : (OutHit.Point.Z - Start.Z) / Delta.Z;
	return OutHit.Time <= MaxTime;
}

bool FTriangleGridCollision::Trace(const FVector* Vertices, const int32* Indices, const FVector& Start,
	const FVector& Delta, double MaxTime, FTriangleTraceHit& OutHit) const
{
	if (NumTriangles == 0 || !UE::Collision::IsTraceableSegment(Start, Start + Delta))
	{
		return false;
	}
	if (Delta.X == 0.0 && Delta.Y == 0.0)
	{
		return TraceVertical(Vertices, Indices, Start, Delta, MaxTime, OutHit);
	}
	double Enter = 0.0;
	double Exit = MaxTime;
	if (!UE::Collision::ClipSegmentToBox(Start, Delta, Bounds.Min, Bounds.Max, Enter, Exit))
	{
		return false;
	}
	// Raising the stamp marks every triangle as untested without touching the array. When the
	// counter wraps to 0, old stamps could match new ones, so they are cleared and counting
	// restarts at 1.
	if (++Stamp == 0)
	{
		std::fill(TestedStamp.begin(), TestedStamp.end(), 0u);
		Stamp = 1;
	}
	const UE::Collision::FGridCells Grid{Bounds.Min.X, Bounds.Min.Y, CellSizeX, CellSizeY, 0, 0, CellsX - 1, CellsY - 1};
	double Best = Infinity;
	UE::Collision::WalkGridCells(Start, Delta, Enter, Exit, Grid, [&](int32 CellX, int32 CellY, double CellEnter, double CellExit) {
		const size_t CellIndex = static_cast<size_t>(CellY) * CellsX + CellX;
		const double ZA = Start.Z + Delta.Z * CellEnter;
		const double ZB = Start.Z + Delta.Z * CellExit;
		// The segment passes wholly above or below everything in this cell, so the walk goes on to
		// the next.
		if (std::max(ZA, ZB) < CellMinZ[CellIndex] || std::min(ZA, ZB) > CellMaxZ[CellIndex])
		{
			return false;
		}
		for (int32 Item = CellStart[CellIndex]; Item < CellStart[CellIndex + 1]; ++Item)
		{
			const int32 Triangle = CellTriangles[Item];
			if (TestedStamp[Triangle] == Stamp)
			{
				continue;
			}
			// Stamped before the test, so that a miss is not repeated in the next cell either.
			TestedStamp[Triangle] = Stamp;
			double Time;
			if (UE::Collision::IntersectTriangle(Start, Delta, Vertices[Indices[Triangle * 3]],
					Vertices[Indices[Triangle * 3 + 1]], Vertices[Indices[Triangle * 3 + 2]], Time) &&
				Time >= 0.0 && Time <= MaxTime && Time < Best)
			{
				Best = Time;
				OutHit.Triangle = Triangle;
			}
		}
		// A triangle met beyond this cell may yet be beaten in the next one.
		return Best <= CellExit;
	});
	if (Best == Infinity)
	{
		return false;
	}
	OutHit.Time = Best;
	OutHit.Point = Start + Delta * Best;
	return true;
}
