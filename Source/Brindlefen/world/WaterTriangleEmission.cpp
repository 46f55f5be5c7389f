#include "DemoDamGrid.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "WaterEmitContext.h"
#include "WaterSurfaceCells.h"
#include "WaterSurfaceSwitches.h"

namespace
{
	/** The looks bend every normal to this share of its tilt from the vertical. */
	constexpr double LookNormalTilt = 0.22;
	/** Alpha reaches 1 at 90 cm of water over the ground. */
	constexpr double AlphaPerDepthCm = 1.0 / 90.0;
	constexpr float PlainWaterRed = 0.08f;
	constexpr float PlainWaterGreen = 0.45f;
	constexpr float PlainWaterBlue = 0.57f;
	constexpr double UVPerCm = 0.001;

	/** The fine shore leaves triangles alone whose deepest corner stands more than this over the ground, cm. */
	constexpr double FineShoreMaxDepthCm = 20.0;
	/** The fine shore keeps the parts where the cells around are at least this wet. */
	constexpr double FineShoreWetFraction = 0.4;

	/** WetFractionAt: cells from the grid origin, as the product with 1/75 the fraction was tuned with. */
	constexpr double CellsPerCm = 0.013333333333333334;
	constexpr double CellFloorBias = 1e-9;

	/** The cells around the demo dam, one beyond it on every side, where the fine shore would split its water. */
	bool IsBesideDemoDam(int32 Col, int32 Row)
	{
		return Row >= DemoDamRow - 1 && Row <= DemoDamRow + 1 && Col >= DemoDamFirstColumn - 1
			&& Col <= DemoDamLastColumn + 1;
	}

	/** A triangle cut by one plane: at most one corner more. */
	using FWaterTrianglePart = TArray<FWaterVertex, TInlineAllocator<4>>;

	FWaterVertex LerpWaterVertex(const FWaterVertex& P, const FWaterVertex& Q, double T)
	{
		return {P.X + (Q.X - P.X) * T, P.Y + (Q.Y - P.Y) * T, P.Z + (Q.Z - P.Z) * T,
			P.DepthAboveGround + (Q.DepthAboveGround - P.DepthAboveGround) * T, P.FlowX + (Q.FlowX - P.FlowX) * T,
			P.FlowY + (Q.FlowY - P.FlowY) * T, P.Foam + (Q.Foam - P.Foam) * T};
	}

	/** The part of the triangle standing above the ground; crossings lie exactly on it. */
	void ClipToGround(const FWaterVertex* const (&Corners)[3], FWaterTrianglePart& Out)
	{
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const FWaterVertex& P = *Corners[Index];
			const FWaterVertex& Q = *Corners[(Index + 1) % 3];
			const bool bPWet = P.DepthAboveGround > 0.0;
			if (bPWet)
			{
				Out.Add(P);
			}
			if (bPWet != (Q.DepthAboveGround > 0.0))
			{
				FWaterVertex Crossing =
					LerpWaterVertex(P, Q, P.DepthAboveGround / (P.DepthAboveGround - Q.DepthAboveGround));
				Crossing.DepthAboveGround = 0.0;
				Out.Add(Crossing);
			}
		}
	}

	/** The face normal of the unclipped triangle, bent toward the vertical by the looks. */
	FVector WaterTriangleNormal(const FWaterVertex& V0, const FWaterVertex& V1, const FWaterVertex& V2)
	{
		const FVector P0(V0.X, V0.Y, V0.Z);
		const FVector Normal = ((FVector(V2.X, V2.Y, V2.Z) - P0) ^ (FVector(V1.X, V1.Y, V1.Z) - P0)).GetSafeNormal();
		const FWaterSurfaceSwitches& Switches = GetWaterSurfaceSwitches();
		if (!Switches.bDepthLook && !Switches.bFlowLook)
		{
			return Normal;
		}
		const FVector Up(0.0, 0.0, 1.0);
		return (Up + (Normal - Up) * LookNormalTilt).GetSafeNormal();
	}

	FLinearColor WaterVertexColor(const FWaterVertex& V, bool bFlowLook)
	{
		const float Alpha = static_cast<float>(FMath::Clamp(V.DepthAboveGround * AlphaPerDepthCm, 0.0, 1.0));
		if (bFlowLook)
		{
			return FLinearColor(static_cast<float>((V.FlowX + 1.0) * 0.5), static_cast<float>((V.FlowY + 1.0) * 0.5),
				static_cast<float>(V.Foam), Alpha);
		}
		return FLinearColor(PlainWaterRed, PlainWaterGreen, PlainWaterBlue, Alpha);
	}
}

void ANativeRiverReach::EmitWaterTriangle(FWaterEmitContext& Context, const FWaterVertex& V0, const FWaterVertex& V1,
	const FWaterVertex& V2, int32 Col, int32 Row) const
{
	FWaterTrianglePart Clipped;
	ClipToGround({&V0, &V1, &V2}, Clipped);
	if (Clipped.Num() < 3)
	{
		return;
	}
	const FVector Normal = WaterTriangleNormal(V0, V1, V2);
	// Cells under a spill crest or beside a free piece lose those parts here, once
	// the spill sheets and the free-piece cuts fill their tables.
	EmitWaterPolygon(Context, Clipped, Normal, Col, Row);
}

void ANativeRiverReach::EmitWaterPolygon(FWaterEmitContext& Context, TConstArrayView<FWaterVertex> Polygon,
	const FVector& Normal, int32 Col, int32 Row) const
{
	const int32 Count = Polygon.Num();
	if (Count < 3)
	{
		return;
	}
	const int32 Cell = Row * ReachGridCells + Col;
	if (!Context.PieceCuts.IsEmpty() && Context.PieceCuts.Contains(Cell))
	{
		FWaterOutline& Outline = Context.EmittedOutlines.FindOrAdd(Cell).AddDefaulted_GetRef();
		for (const FWaterVertex& V : Polygon)
		{
			Outline.Add(FVector2D(V.X, V.Y));
		}
	}

	FMeshSectionBuffers& Buffers = Context.SurfaceBuffers;
	const int32 Base = Buffers.Vertices.Num();
	const bool bFlowLook = GetWaterSurfaceSwitches().bFlowLook;
	for (const FWaterVertex& V : Polygon)
	{
		Buffers.Vertices.Add(FVector(V.X, V.Y, V.Z));
		Buffers.Normals.Add(Normal);
		Buffers.UV0.Add(FVector2D(V.X * UVPerCm, V.Y * UVPerCm));
		Buffers.VertexColors.Add(WaterVertexColor(V, bFlowLook));
	}
	for (int32 K = 1; K + 1 < Count; ++K)
	{
		Buffers.Triangles.Add(Base);
		Buffers.Triangles.Add(Base + K);
		Buffers.Triangles.Add(Base + K + 1);
	}
}

void ANativeRiverReach::RefineShoreTriangle(FWaterEmitContext& Context, const FWaterVertex& V0,
	const FWaterVertex& V1, const FWaterVertex& V2, int32 Col, int32 Row) const
{
	const bool bWhole = !GetWaterSurfaceSwitches().bFineShore
		|| FMath::Max3(V0.DepthAboveGround, V1.DepthAboveGround, V2.DepthAboveGround) > FineShoreMaxDepthCm
		|| (DemoGate && IsBesideDemoDam(Col, Row))
		|| (!BarrierPieces.IsEmpty()
			&& (IsFaceClosed(Col, Row, Col - 1, Row) || IsFaceClosed(Col, Row, Col + 1, Row)
				|| IsFaceClosed(Col, Row, Col, Row - 1) || IsFaceClosed(Col, Row, Col, Row + 1)));
	if (bWhole)
	{
		EmitWaterTriangle(Context, V0, V1, V2, Col, Row);
		return;
	}

	const FWaterVertex Points[6] = {V0, V1, V2, LerpWaterVertex(V0, V1, 0.5), LerpWaterVertex(V1, V2, 0.5),
		LerpWaterVertex(V2, V0, 0.5)};
	double Wet[6];
	bool bAllWet = true;
	for (int32 K = 0; K < 6; ++K)
	{
		Wet[K] = WetFractionAt(Points[K].X, Points[K].Y);
		bAllWet = bAllWet && Wet[K] >= FineShoreWetFraction;
	}
	if (bAllWet)
	{
		EmitWaterTriangle(Context, V0, V1, V2, Col, Row);
		return;
	}

	static constexpr int32 SubTriangles[4][3] = {{0, 3, 5}, {3, 1, 4}, {5, 4, 2}, {3, 4, 5}};
	for (const int32(&Corners)[3] : SubTriangles)
	{
		FWaterTrianglePart Part;
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const int32 I = Corners[Index];
			const int32 J = Corners[(Index + 1) % 3];
			const bool bIWet = Wet[I] >= FineShoreWetFraction;
			if (bIWet)
			{
				Part.Add(Points[I]);
			}
			if (bIWet != (Wet[J] >= FineShoreWetFraction))
			{
				Part.Add(LerpWaterVertex(Points[I], Points[J], (FineShoreWetFraction - Wet[I]) / (Wet[J] - Wet[I])));
			}
		}
		for (int32 K = 2; K < Part.Num(); ++K)
		{
			EmitWaterTriangle(Context, Part[0], Part[K - 1], Part[K], Col, Row);
		}
	}
}

double ANativeRiverReach::WetFractionAt(double X, double Y) const
{
	const FPatchModel& Model = *WorldModel;
	const double U = (X - ReachGridOriginCm) * CellsPerCm - 0.5;
	const double V = (Y - ReachGridOriginCm) * CellsPerCm - 0.5;
	const int32 C0 = FMath::FloorToInt32(U + CellFloorBias);
	const int32 R0 = FMath::FloorToInt32(V + CellFloorBias);
	const double Fu = FMath::Clamp(U - C0, 0.0, 1.0);
	const double Fv = FMath::Clamp(V - R0, 0.0, 1.0);
	const auto Wet = [&Model](int32 C, int32 R) { return IsSurfaceWetCell(Model, C, R) ? 1.0 : 0.0; };
	const double Bottom = Wet(C0, R0) + (Wet(C0 + 1, R0) - Wet(C0, R0)) * Fu;
	const double Top = Wet(C0, R0 + 1) + (Wet(C0 + 1, R0 + 1) - Wet(C0, R0 + 1)) * Fu;
	return Bottom + (Top - Bottom) * Fv;
}
