// The tests every trace is made of: a segment against a box and a triangle, and
// the walk over the cells of a grid that a segment crosses.
#pragma once

#include "CoreMinimal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace UE::Collision
{
	// Clips the segment Start + t * Delta, t in [InOutMin, InOutMax], to the box;
	// false when nothing is left. Bounds are inclusive, so a segment that only
	// touches a face still meets the box.
	// InvDelta holds 1 / Delta per axis, for a segment clipped against many boxes.
	inline bool ClipSegmentToBox(const FVector& Start, const FVector& Delta, const FVector& InvDelta,
		const FVector& BoxMin, const FVector& BoxMax, double& InOutMin, double& InOutMax)
	{
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const double S = Start[Axis];
			if (Delta[Axis] == 0.0)
			{
				if (S < BoxMin[Axis] || S > BoxMax[Axis])
				{
					return false;
				}
				continue;
			}
			const double InvD = InvDelta[Axis];
			const double T0 = (BoxMin[Axis] - S) * InvD;
			const double T1 = (BoxMax[Axis] - S) * InvD;
			InOutMin = std::max(InOutMin, std::min(T0, T1));
			InOutMax = std::min(InOutMax, std::max(T0, T1));
			if (InOutMin > InOutMax)
			{
				return false;
			}
		}
		return true;
	}

	// Whether a segment can be traced at all: its ends, and the step between
	// them, finite. Cell walks cannot place a segment that is not.
	inline bool IsTraceableSegment(const FVector& Start, const FVector& End)
	{
		const FVector Delta = End - Start;
		return std::isfinite(Start.X) && std::isfinite(Start.Y) && std::isfinite(Start.Z) && std::isfinite(Delta.X) &&
			std::isfinite(Delta.Y) && std::isfinite(Delta.Z);
	}

	inline FVector InverseOf(const FVector& Delta) { return FVector(1.0 / Delta.X, 1.0 / Delta.Y, 1.0 / Delta.Z); }

	inline bool ClipSegmentToBox(const FVector& Start, const FVector& Delta, const FVector& BoxMin, const FVector& BoxMax,
		double& InOutMin, double& InOutMax)
	{
		return ClipSegmentToBox(Start, Delta, InverseOf(Delta), BoxMin, BoxMax, InOutMin, InOutMax);
	}

	// Where the line Origin + t * Delta meets triangle (P0, P1, P2), whatever its
	// winding. A little slack on the edges, so a segment through an edge shared
	// by two triangles meets at least one of them.
	inline bool IntersectTriangle(const FVector& Origin, const FVector& Delta, const FVector& P0, const FVector& P1,
		const FVector& P2, double& OutTime)
	{
		constexpr double EdgeSlack = 1e-9;
		const FVector Edge1 = P1 - P0;
		const FVector Edge2 = P2 - P0;
		const FVector PVec = Delta ^ Edge2;
		const double Det = Edge1 | PVec;
		if (std::abs(Det) < 1e-300)
		{
			return false;
		}
		const double InvDet = 1.0 / Det;
		const FVector TVec = Origin - P0;
		const double U = (TVec | PVec) * InvDet;
		if (U < -EdgeSlack || U > 1.0 + EdgeSlack)
		{
			return false;
		}
		const FVector QVec = TVec ^ Edge1;
		const double V = (Delta | QVec) * InvDet;
		if (V < -EdgeSlack || U + V > 1.0 + EdgeSlack)
		{
			return false;
		}
		OutTime = (Edge2 | QVec) * InvDet;
		return true;
	}

	struct FGridCells
	{
		double OriginX;
		double OriginY;
		double SizeX;
		double SizeY;
		int32 MinX;
		int32 MinY;
		int32 MaxX;
		int32 MaxY;
	};

	// Visits, nearest first, the cells (X, Y) of the grid, each spanning
	// Origin + Size * [X, X + 1), that the X-Y path of Start + t * Delta crosses for t
	// in [TStart, TEnd]. Visit(X, Y, TEnter, TExit) returns true to stop the walk;
	// the walk returns whether it was stopped.
	template <typename FVisit>
	bool WalkGridCells(const FVector& Start, const FVector& Delta, double TStart, double TEnd, const FGridCells& Grid,
		FVisit&& Visit)
	{
		constexpr double Infinity = std::numeric_limits<double>::infinity();
		const auto CellOf = [](double Value, double Origin, double Size, int32 Min, int32 Max) {
			const double Cell = std::floor((Value - Origin) / Size);
			return Cell < Min ? Min : (Cell > Max ? Max : static_cast<int32>(Cell));
		};
		int32 CellX = CellOf(Start.X + Delta.X * TStart, Grid.OriginX, Grid.SizeX, Grid.MinX, Grid.MaxX);
		int32 CellY = CellOf(Start.Y + Delta.Y * TStart, Grid.OriginY, Grid.SizeY, Grid.MinY, Grid.MaxY);
		const int32 StepX = Delta.X > 0.0 ? 1 : (Delta.X < 0.0 ? -1 : 0);
		const int32 StepY = Delta.Y > 0.0 ? 1 : (Delta.Y < 0.0 ? -1 : 0);
		const auto FirstCrossing = [](int32 Cell, int32 Step, double Origin, double Size, double From, double Direction) {
			return Step ? (Origin + (Step > 0 ? Cell + 1 : Cell) * Size - From) / Direction : Infinity;
		};
		double NextX = FirstCrossing(CellX, StepX, Grid.OriginX, Grid.SizeX, Start.X, Delta.X);
		double NextY = FirstCrossing(CellY, StepY, Grid.OriginY, Grid.SizeY, Start.Y, Delta.Y);
		const double StepTimeX = StepX ? Grid.SizeX / std::abs(Delta.X) : Infinity;
		const double StepTimeY = StepY ? Grid.SizeY / std::abs(Delta.Y) : Infinity;
		double Time = TStart;
		for (;;)
		{
			const double Exit = std::min(std::min(NextX, NextY), TEnd);
			if (Visit(CellX, CellY, Time, Exit))
			{
				return true;
			}
			if (Exit >= TEnd)
			{
				return false;
			}
			if (NextX <= NextY)
			{
				CellX += StepX;
				Time = NextX;
				NextX += StepTimeX;
			}
			else
			{
				CellY += StepY;
				Time = NextY;
				NextY += StepTimeY;
			}
			if (CellX < Grid.MinX || CellX > Grid.MaxX || CellY < Grid.MinY || CellY > Grid.MaxY)
			{
				return false;
			}
		}
	}
}
