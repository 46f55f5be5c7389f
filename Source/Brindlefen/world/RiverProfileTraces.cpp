// Tracing the river's profile along its centreline, and the ribbon of water
// that shows the river on the level's own landscape when the reach has no
// world water.
#include "Engine/HitResult.h"
#include "MeshSectionBuffers.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "RiverCentreline.h"
#include "RiverProfile.h"

namespace
{
	/** Traces on the grid's outer rows stay just inside it. */
	constexpr double GridInnerEdgeCm = 37799.95;

	/** The ribbon: 21 samples across the river, ten on each side of its centre. */
	constexpr int32 RibbonHalfWidth = 10;
	constexpr int32 RibbonSamples = 2 * RibbonHalfWidth + 1;
	/** The water ends this far above the ground, cm. */
	constexpr double RibbonShoreCm = 1.5;

	/** Offset of the river's centre column from column 504 at a vertex row. */
	int32 CentreOffset(int32 Row)
	{
		return RiverCentreline[FMath::Min(Row, RiverCentrelineRows - 1)];
	}

	double RowY(int32 Row)
	{
		return FMath::Clamp(ReachVertexWorldCm(Row), -GridInnerEdgeCm, GridInnerEdgeCm);
	}
}

bool ANativeRiverReach::TraceRiverProfile(const FCollisionQueryParams& Params, TArray<double>& OutProfile) const
{
	OutProfile.Reset();
	OutProfile.Reserve(RiverProfileRows);
	for (int32 Row = 0; Row < RiverProfileRows; ++Row)
	{
		FHitResult Hit;
		if (!TraceGroundAt(CentreOffset(Row) * ReachCellCm, RowY(Row), Hit, Params))
		{
			return false;
		}
		OutProfile.Add(Hit.ImpactPoint.Z + RiverTracedDepthCm);
	}
	ShapeRiverProfile(OutProfile);
	return true;
}

bool ANativeRiverReach::TraceProfileRibbon(
	const FCollisionQueryParams& Params, const TArray<double>& Profile, FMeshSectionBuffers& OutRibbon) const
{
	// The samples themselves stay in the buffer unused: the triangles are the
	// wet parts, whose points the clip appends after them.
	TArray<double> Depths;
	Depths.Reserve(RiverProfileRows * RibbonSamples);
	for (int32 Row = 0; Row < RiverProfileRows; ++Row)
	{
		const int32 Centre = CentreOffset(Row);
		const double Y = RowY(Row);
		for (int32 K = -RibbonHalfWidth; K <= RibbonHalfWidth; ++K)
		{
			FHitResult Hit;
			const double X = (Centre + K) * ReachCellCm;
			if (!TraceGroundAt(X, Y, Hit, Params))
			{
				return false;
			}
			OutRibbon.Vertices.Add(FVector(X, Y, Profile[Row]));
			OutRibbon.Normals.Add(FVector(0.0, 0.0, 1.0));
			OutRibbon.UV0.Add(FVector2D((K + RibbonHalfWidth) * 0.05, Row * 0.1));
			OutRibbon.VertexColors.Add(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
			// Never wet at the band's two outer samples, whatever the ground.
			Depths.Add(FMath::Min((RibbonHalfWidth - FMath::Abs(K)) * ReachCellCm - 1.0,
				Profile[Row] - Hit.ImpactPoint.Z - RibbonShoreCm));
		}
	}
	for (int32 Row = 0; Row + 1 < RiverProfileRows; ++Row)
	{
		// The ramp's rows are the native bed's, which shows its own water.
		if (Row >= RiverRampFirstRow && Row < RiverRampLastRow)
		{
			continue;
		}
		for (int32 N = 0; N + 1 < RibbonSamples; ++N)
		{
			const int32 V00 = Row * RibbonSamples + N;
			const int32 V11 = V00 + RibbonSamples + 1;
			EmitProfileWaterTriangle(Depths, OutRibbon, V00, V11, V00 + 1);
			EmitProfileWaterTriangle(Depths, OutRibbon, V00, V00 + RibbonSamples, V11);
		}
	}
	return true;
}
