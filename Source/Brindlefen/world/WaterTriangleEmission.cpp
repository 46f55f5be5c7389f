#include "DemoDamGrid.h"
#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "WaterEmitContext.h"
#include "WaterPolygonClip.h"
#include "WaterSurfaceCells.h"
#include "WaterSurfaceSwitches.h"
#include "WaterTriangleNormal.h"

namespace
{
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

	/** Where WetFractionAt starts along one axis: the cell below the point and the share toward the next. */
	struct FWetFractionAxis
	{
		int32 Cell = 0;
		double Share = 0.0;
	};

	FWetFractionAxis WetFractionAxis(double WorldCm)
	{
		const double Cells = (WorldCm - ReachGridOriginCm) * CellsPerCm - 0.5;
		const int32 Cell = FMath::FloorToInt32(Cells + CellFloorBias);
		return {Cell, FMath::Clamp(Cells - Cell, 0.0, 1.0)};
	}

	double BilinearWetFraction(double W00, double W10, double W01, double W11, double Fu, double Fv)
	{
		const double Bottom = W00 + (W10 - W00) * Fu;
		const double Top = W01 + (W11 - W01) * Fu;
		return Bottom + (Top - Bottom) * Fv;
	}

	/**
	 * The fine shore asks for wet fractions only at the corners, edge midpoints
	 * and centre of cells: the points every 37.5 cm. Their axis values are worked
	 * out once, from the same positions, so they come out exactly as WetFractionAt
	 * gives them.
	 */
	constexpr double HalfCellCm = 37.5;
	constexpr int32 HalfCellPoints = 2 * ReachGridCells + 1;

	const FWetFractionAxis* HalfCellAxis()
	{
		static const TArray<FWetFractionAxis> Axis = []
		{
			TArray<FWetFractionAxis> Points;
			for (int32 Point = 0; Point < HalfCellPoints; ++Point)
			{
				Points.Add(WetFractionAxis(Point * HalfCellCm + ReachGridOriginCm));
			}
			return Points;
		}();
		return Axis.GetData();
	}

	/** The half-cell point of a position on the cell's corners, edge midpoints or centre; -1 for any other. */
	int32 HalfCellPointOf(double WorldCm, int32 Cell)
	{
		const double Offset = WorldCm - ReachVertexWorldCm(Cell);
		return Offset == 0.0 ? 2 * Cell : Offset == HalfCellCm ? 2 * Cell + 1 : Offset == 2.0 * HalfCellCm ? 2 * Cell + 2 : -1;
	}

	/**
	 * The wet fractions of the fine shore's six points of cell (Col, Row) from
	 * the wet flags of the nine cells around it, read once; false when a point
	 * is not one of the cell's half-cell points.
	 */
	bool CellWetFractions(const FPatchModel& Model, const FWaterVertex (&Points)[6], int32 Col, int32 Row, double (&Out)[6])
	{
		double Wet[3][3];
		for (int32 R = 0; R < 3; ++R)
		{
			for (int32 C = 0; C < 3; ++C)
			{
				Wet[R][C] = IsSurfaceWetCell(Model, Col - 1 + C, Row - 1 + R) ? 1.0 : 0.0;
			}
		}
		const FWetFractionAxis* const Axis = HalfCellAxis();
		for (int32 K = 0; K < 6; ++K)
		{
			const int32 PointX = HalfCellPointOf(Points[K].X, Col);
			const int32 PointY = HalfCellPointOf(Points[K].Y, Row);
			if (PointX < 0 || PointY < 0)
			{
				return false;
			}
			const FWetFractionAxis& U = Axis[PointX];
			const FWetFractionAxis& V = Axis[PointY];
			const int32 C = U.Cell - (Col - 1);
			const int32 R = V.Cell - (Row - 1);
			if (C < 0 || C > 1 || R < 0 || R > 1)
			{
				return false;
			}
			Out[K] = BilinearWetFraction(Wet[R][C], Wet[R][C + 1], Wet[R + 1][C], Wet[R + 1][C + 1], U.Share, V.Share);
		}
		return true;
	}

	/** The cells around the demo dam, one beyond it on every side, where the fine shore would split its water. */
	bool IsBesideDemoDam(int32 Col, int32 Row)
	{
		return Row >= DemoDamRow - 1 && Row <= DemoDamRow + 1 && Col >= DemoDamFirstColumn - 1
			&& Col <= DemoDamLastColumn + 1;
	}

	/** A triangle cut by one plane: at most one corner more. */
	using FWaterTrianglePart = TArray<FWaterVertex, TInlineAllocator<4>>;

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

	/** Count new entries at the end of Array, to be written through the pointer before anything else grows it. */
	template <typename ElementType>
	ElementType* AppendUninitialized(TArray<ElementType>& Array, int32 Count)
	{
		const int32 First = Array.AddUninitialized(Count);
		return Array.GetData() + First;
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

	/**
	 * The emission of one polygon of Count vertices, At(0) to At(Count - 1): its
	 * outline where the cell has piece cuts, then its vertices and triangle fan.
	 */
	template <typename VertexAt>
	void AppendWaterPolygon(
		FWaterEmitContext& Context, int32 Count, const VertexAt& At, const FVector& Normal, int32 Col, int32 Row)
	{
		if (Count < 3)
		{
			return;
		}
		const int32 Cell = Row * ReachGridCells + Col;
		if (!Context.PieceCuts.IsEmpty() && Context.PieceCuts.Contains(Cell))
		{
			FWaterOutline& Outline = Context.EmittedOutlines.FindOrAdd(Cell).AddDefaulted_GetRef();
			for (int32 Index = 0; Index < Count; ++Index)
			{
				Outline.Add(FVector2D(At(Index).X, At(Index).Y));
			}
		}

		FMeshSectionBuffers& Buffers = Context.SurfaceBuffers;
		const int32 Base = Buffers.Vertices.Num();
		const bool bFlowLook = GetWaterSurfaceSwitches().bFlowLook;
		// One append per array and polygon: each vertex is then written in place.
		FVector* const Positions = AppendUninitialized(Buffers.Vertices, Count);
		FVector* const Normals = AppendUninitialized(Buffers.Normals, Count);
		FVector2D* const UV0 = AppendUninitialized(Buffers.UV0, Count);
		FLinearColor* const Colors = AppendUninitialized(Buffers.VertexColors, Count);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const FWaterVertex& V = At(Index);
			Positions[Index] = FVector(V.X, V.Y, V.Z);
			Normals[Index] = Normal;
			UV0[Index] = FVector2D(V.X * UVPerCm, V.Y * UVPerCm);
			Colors[Index] = WaterVertexColor(V, bFlowLook);
		}
		int32* const Triangles = AppendUninitialized(Buffers.Triangles, 3 * (Count - 2));
		for (int32 K = 1; K + 1 < Count; ++K)
		{
			Triangles[3 * K - 3] = Base;
			Triangles[3 * K - 2] = Base + K;
			Triangles[3 * K - 1] = Base + K + 1;
		}
	}
}

void ANativeRiverReach::EmitWaterTriangle(FWaterEmitContext& Context, const FWaterVertex& V0, const FWaterVertex& V1,
	const FWaterVertex& V2, int32 Col, int32 Row) const
{
	EmitWaterTriangleWithNormal(Context, V0, V1, V2, Col, Row, nullptr);
}

void ANativeRiverReach::EmitWaterTriangleWithNormal(FWaterEmitContext& Context, const FWaterVertex& V0,
	const FWaterVertex& V1, const FWaterVertex& V2, int32 Col, int32 Row, const FVector* GivenNormal) const
{
	const int32 Cell = Row * ReachGridCells + Col;
	const auto* CrestQuads = Context.SpillCrestCells.IsEmpty() ? nullptr : Context.SpillCrestCells.Find(Cell);
	const auto* Cuts = Context.PieceCuts.IsEmpty() ? nullptr : Context.PieceCuts.Find(Cell);
	const bool bAllAboveGround = V0.DepthAboveGround > 0.0 && V1.DepthAboveGround > 0.0 && V2.DepthAboveGround > 0.0;
	if (bAllAboveGround && !CrestQuads && !Cuts)
	{
		// The clip would keep the corners as they are.
		const FWaterVertex* const Corners[3] = {&V0, &V1, &V2};
		AppendWaterPolygon(
			Context, 3, [&Corners](int32 Index) -> const FWaterVertex& { return *Corners[Index]; },
			GivenNormal ? *GivenNormal : WaterTriangleNormals::Make(V0, V1, V2), Col, Row);
		return;
	}
	FWaterTrianglePart Clipped;
	ClipToGround({&V0, &V1, &V2}, Clipped);
	if (Clipped.Num() < 3)
	{
		return;
	}
	const FVector Normal = GivenNormal ? *GivenNormal : WaterTriangleNormals::Make(V0, V1, V2);
	if (!CrestQuads && !Cuts)
	{
		EmitWaterPolygon(Context, Clipped, Normal, Col, Row);
		return;
	}

	// The water over a spilling crest, and beyond a free piece's near face, is not this cell's to draw.
	FWaterPolygonList Parts;
	Parts.Emplace(Clipped);
	if (CrestQuads)
	{
		for (const FSpillCrestQuad& Quad : *CrestQuads)
		{
			SubtractSpillCrest(Parts, Quad);
			if (Parts.IsEmpty())
			{
				return;
			}
		}
	}
	if (Cuts)
	{
		for (const FPieceCut& Cut : *Cuts)
		{
			SubtractOwnSideCut(Parts, Cut);
			if (Parts.IsEmpty())
			{
				return;
			}
		}
	}
	for (const FWaterPolygon& Part : Parts)
	{
		EmitWaterPolygon(Context, Part, Normal, Col, Row);
	}
}

void ANativeRiverReach::EmitWaterPolygon(FWaterEmitContext& Context, TConstArrayView<FWaterVertex> Polygon,
	const FVector& Normal, int32 Col, int32 Row) const
{
	AppendWaterPolygon(
		Context, Polygon.Num(), [&Polygon](int32 Index) -> const FWaterVertex& { return Polygon[Index]; }, Normal, Col,
		Row);
}

void ANativeRiverReach::RefineShoreTriangle(FWaterEmitContext& Context, const FWaterVertex& V0,
	const FWaterVertex& V1, const FWaterVertex& V2, int32 Col, int32 Row) const
{
	RefineShoreTriangleWithNormal(Context, V0, V1, V2, Col, Row, nullptr);
}

void ANativeRiverReach::RefineShoreTriangleWithNormal(FWaterEmitContext& Context, const FWaterVertex& V0,
	const FWaterVertex& V1, const FWaterVertex& V2, int32 Col, int32 Row, const FVector* WholeNormal, bool bAmidWater) const
{
	// Most triangles lie amid water, and those need none of the other tests.
	const bool bWhole = bAmidWater || !GetWaterSurfaceSwitches().bFineShore
		|| FMath::Max3(V0.DepthAboveGround, V1.DepthAboveGround, V2.DepthAboveGround) > FineShoreMaxDepthCm
		|| (DemoGate && IsBesideDemoDam(Col, Row))
		|| (!BarrierPieces.IsEmpty()
			&& (IsFaceClosed(Col, Row, Col - 1, Row) || IsFaceClosed(Col, Row, Col + 1, Row)
				|| IsFaceClosed(Col, Row, Col, Row - 1) || IsFaceClosed(Col, Row, Col, Row + 1)));
	if (bWhole)
	{
		EmitWaterTriangleWithNormal(Context, V0, V1, V2, Col, Row, WholeNormal);
		return;
	}

	const FWaterVertex Points[6] = {V0, V1, V2, LerpWaterVertex(V0, V1, 0.5), LerpWaterVertex(V1, V2, 0.5),
		LerpWaterVertex(V2, V0, 0.5)};
	double Wet[6];
	if (!WaterSurfaceTables.bUseShortcuts || !CellWetFractions(*WorldModel, Points, Col, Row, Wet))
	{
		for (int32 K = 0; K < 6; ++K)
		{
			Wet[K] = WetFractionAt(Points[K].X, Points[K].Y);
		}
	}
	bool bAllWet = true;
	for (int32 K = 0; K < 6; ++K)
	{
		bAllWet = bAllWet && Wet[K] >= FineShoreWetFraction;
	}
	if (bAllWet)
	{
		EmitWaterTriangleWithNormal(Context, V0, V1, V2, Col, Row, WholeNormal);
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
	const FWetFractionAxis U = WetFractionAxis(X);
	const FWetFractionAxis V = WetFractionAxis(Y);
	const auto Wet = [&Model](int32 C, int32 R) { return IsSurfaceWetCell(Model, C, R) ? 1.0 : 0.0; };
	return BilinearWetFraction(Wet(U.Cell, V.Cell), Wet(U.Cell + 1, V.Cell), Wet(U.Cell, V.Cell + 1),
		Wet(U.Cell + 1, V.Cell + 1), U.Share, V.Share);
}
