#include "CollisionQueryParams.h"
#include "CommandLineSwitch.h"
#include "Engine/HitResult.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "ReachGridFiles.h"
#include "RiverCentreline.h"

namespace
{
	/** The probes: every 71st row from 35 and every 89th column from 33, 14 x 11 of them. */
	constexpr int32 ProbeFirstRow = 35;
	constexpr int32 ProbeRowStep = 71;
	constexpr int32 ProbeFirstColumn = 33;
	constexpr int32 ProbeColumnStep = 89;
	/** How far the landscape may lie from the grid at a probe, cm. */
	constexpr double ProbeToleranceCm = 4.0;

	/** Columns each side of the river's centre that start filled to the profile level. */
	constexpr int32 RiverBandHalfWidth = 9;
	/** Rows on which the level follows the profile's ramp instead of the profile itself. */
	constexpr int32 RampFirstRow = 284;
	constexpr int32 RampLastRow = 295;
	/** The ramp's level at the middle of row y, m: y * slope + base. */
	constexpr double RampSlopeMetres = 0.02018333333333326;
	constexpr double RampBaseMetres = 1.8899250000000212;
	/** Paddy radius within which a cell starts dry. */
	constexpr double DryPaddyRadius = 1.15;
	/** End-row cells deeper than this exchange with the outside, m. */
	constexpr double BoundaryDepthMetres = 0.015;
	/** The sill lies this far below the bed, so the bed is the exchange crest, m. */
	constexpr double BoundarySillDropMetres = 2.5;

	/** One row's vertex heights, cm. */
	using FVertexRow = TArray<double>;
}

bool ANativeRiverReach::BuildWorldWater(const TArray<double>& Profile)
{
	if (!LoadHeightGridFile(HeightGrid))
	{
		return false;
	}
	if (!HeightGridMatchesLandscape())
	{
		return false;
	}
	CollectPlacedProps();
	WorldModel.Reset(new FPatchModel(ReachGridCells, ReachGridCells, ReachCellM, true));
	const bool bPaddies = HasCommandLineSwitch(TEXT("BasinBuild")) && HasCommandLineSwitch(TEXT("BasinRicePaddies"));
	if (bPaddies && !CarveRicePaddies())
	{
		WorldModel.Reset();
		return false;
	}
	if (!FillWorldCells(Profile, bPaddies))
	{
		WorldModel.Reset();
		return false;
	}
	return true;
}

bool ANativeRiverReach::HeightGridMatchesLandscape() const
{
	static const FName ProbeTag(TEXT("CheckWorldWaterBed"));
	const FCollisionQueryParams Params(ProbeTag, false, this);
	for (int32 J = ProbeFirstRow; J < ReachGridVertices; J += ProbeRowStep)
	{
		for (int32 I = ProbeFirstColumn; I < ReachGridVertices; I += ProbeColumnStep)
		{
			FHitResult Hit;
			if (!TraceGroundAt(ReachVertexWorldCm(I), ReachVertexWorldCm(J), Hit, Params))
			{
				return false;
			}
			if (FMath::Abs(Hit.ImpactPoint.Z - VertexHeight(I, J)) > ProbeToleranceCm)
			{
				return false;
			}
		}
	}
	return true;
}

bool ANativeRiverReach::FillWorldCells(const TArray<double>& Profile, bool bPaddies)
{
	// Each vertex height is read once and shared by the cells on both sides of it.
	FVertexRow Lower;
	FVertexRow Upper;
	Lower.SetNumUninitialized(ReachGridVertices);
	Upper.SetNumUninitialized(ReachGridVertices);
	for (int32 X = 0; X < ReachGridVertices; ++X)
	{
		Lower[X] = VertexHeight(X, 0);
	}
	const double InflowLevel = Profile[ReachGridCells] / 100.0;
	const double OutflowLevel = Profile[0] / 100.0;
	int32 OutflowBoundaries = 0;
	int32 InflowBoundaries = 0;
	for (int32 Y = 0; Y < ReachGridCells; ++Y)
	{
		for (int32 X = 0; X < ReachGridVertices; ++X)
		{
			Upper[X] = VertexHeight(X, Y + 1);
		}
		const double Level = Y >= RampFirstRow && Y <= RampLastRow ? Y * RampSlopeMetres + RampBaseMetres
																	: (Profile[Y] + Profile[Y + 1]) * 0.005;
		const int32 CentreColumn = 504 + RiverCentreline[Y];
		for (int32 X = 0; X < ReachGridCells; ++X)
		{
			const double Bed = 0.0025 * (Lower[X + 1] + Lower[X] + Upper[X + 1] + Upper[X]);
			double Depth = 0.0;
			// A paddy cell starts dry; the river band starts at the profile level.
			if (bPaddies && PaddyIndexAt(X + 0.5, Y + 0.5, DryPaddyRadius) != -1)
			{
				Depth = 0.0;
			}
			else if (FMath::Abs(X - CentreColumn) <= RiverBandHalfWidth)
			{
				Depth = FMath::Max(Level - Bed, 0.0);
			}
			WorldModel->SetCell(X, Y, Bed, Depth * ReachCellAreaM2);
			if (Depth > BoundaryDepthMetres && (Y == 0 || Y == ReachGridCells - 1))
			{
				WorldModel->AddBoundary(X, Y, Y == 0 ? OutflowLevel : InflowLevel, Bed - BoundarySillDropMetres, 1.0);
				++(Y == 0 ? OutflowBoundaries : InflowBoundaries);
			}
		}
		Swap(Lower, Upper);
	}
	return OutflowBoundaries > 0 && InflowBoundaries > 0;
}
