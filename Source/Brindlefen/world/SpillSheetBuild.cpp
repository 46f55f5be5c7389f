#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "Smoothstep.h"
#include "SpillSheetShape.h"
#include "WaterSurfaceCells.h"
#include "WaterVertexContext.h"

namespace
{
	/** A sheet needs its crest this far above the water below, beyond the ramp's 3 cm, and lands this far up, cm. */
	constexpr double SpillClearanceCm = 2.0;
	/** Throw width: clamp(sqrt(rate) * 77 + 13, 15, 65), cm; the throw starts this far out. */
	constexpr double ThrowPerRootRate = 77.0;
	constexpr double ThrowBaseCm = 13.0;
	constexpr double MinThrowWidthCm = 15.0;
	constexpr double MaxThrowWidthCm = 65.0;
	constexpr double ThrowOffsetCm = 4.0;
	/** The water under an upstream crest corner is taken from the cells when it lies this share of the way up. */
	constexpr double CrestLevelShare = 0.65;
	/** ... and at least this far over the crest, cm. */
	constexpr double MinCrestWaterCm = 1.25;
	/** The sheet starts 0.75 of the way from this far over the crest to the crest water, cm. */
	constexpr double SheetStartOverTopCm = 0.8;
	constexpr double SheetStartShare = 0.75;
	/** The rate per metre of crest is taken over at least this length, m. */
	constexpr double MinCrestLengthM = 0.35;
	/** Rate per metre from no sheet to a full one, and from no trickle to a full one, m3/s per m. */
	constexpr double SheetRateLow = 0.001;
	constexpr double SheetRateHigh = 0.065;
	constexpr double TrickleRateLow = 3.2e-5;
	constexpr double TrickleRateHigh = 6.3e-4;
	/** The trickle fades out as the sheet strengthens over this range. */
	constexpr double TrickleFadeLow = 0.16;
	constexpr double TrickleFadeHigh = 0.65;
	/** Opacity: clamp(sqrt(rate) * 1.6, 0.06, 0.95) times the sheet. */
	constexpr double OpacityPerRootRate = 1.6;
	constexpr double MinOpacity = 0.06;
	constexpr double MaxOpacity = 0.95;
	/** Rows 0 to 6 run down the fall; row -1 lies over the upstream crest. */
	constexpr int32 SheetLastRow = 6;
	/** U runs in from these at the two sides of the crest out to 0 and 1 at the landing. */
	constexpr double SideMarginU = 0.06;
	constexpr double FarSideU = 0.94;
	constexpr double CrestRowV = -0.14;
	constexpr double GreenBase = 0.55;
	constexpr double GreenPerSheet = 0.4;
	constexpr double BlueScale = 0.4;
	/** Foam at the landing cell: clamp(sqrt(fall * 0.012) * opacity * drop, 0, 0.9). */
	constexpr double FoamPerFallCm = 0.012;
	constexpr double MaxLandingFoam = 0.9;
	/** Vectors shorter than this, squared (1e-8 in single precision), have no direction. */
	constexpr double MinDirectionSquared = static_cast<double>(1e-8f);

	/** Cell coordinate of a world x or y, clamped into the grid, with the fraction within the cell. */
	int32 ClampedCellOf(double WorldCm, double& OutFraction)
	{
		const double G = (WorldCm - ReachGridOriginCm) / ReachCellCm;
		const int32 Cell = FMath::Clamp(FMath::FloorToInt32(G), 0, ReachGridCells - 1);
		OutFraction = FMath::Clamp(G - Cell, 0.0, 1.0);
		return Cell;
	}

	double CellSurfaceLevelCm(const FPatchModel& Model, int32 Cell)
	{
		return Model.SurfaceLevel(Cell % ReachGridCells, Cell / ReachGridCells) * 100.0;
	}

	/** N, the fall direction across the crest line toward the flow, and the sign of its turn from the line. */
	void ChooseFallDirection(const FVector& E0, const FVector& E1, const FVector2D& Flow, FSpillSheetShape& Out)
	{
		const FVector D = (E1 - E0).GetSafeNormal(MinDirectionSquared);
		const FVector Left(-D.Y, D.X, 0.0);
		Out.N = Left.X * Flow.X + Left.Y * Flow.Y >= 0.0 ? Left : FVector(D.Y, -D.X, 0.0);
		Out.Sign = D.X * Out.N.Y - D.Y * Out.N.X;
	}

	/** How far the crest's downstream corner at an end lies from the end: the mitred corner, or half the thickness. */
	FVector2D CrestOffset(const FBarrierPiece& Piece, int32 End, double Sign, const FVector& N, double HalfThickness)
	{
		if (Piece.MitreMask != 0)
		{
			return (End == 0 ? Piece.MitreOffsetA : Piece.MitreOffsetB) * Sign;
		}
		return FVector2D(N.X * HalfThickness, N.Y * HalfThickness);
	}

	/** How full the sheet is for the rate per metre of crest; false when it would show nothing. */
	bool ChooseSheetStrength(double Rate, FSpillSheetShape& Out)
	{
		Out.CrestLength = FVector2D::Distance(Out.Downstream[0], Out.Downstream[1]);
		const double RatePerMetre = Rate / FMath::Max(Out.CrestLength * 0.01, MinCrestLengthM);
		Out.Sheet = Smoothstep(RatePerMetre, SheetRateLow, SheetRateHigh);
		Out.Trickle = (1.0 - Smoothstep(Out.Sheet, TrickleFadeLow, TrickleFadeHigh))
			* Smoothstep(RatePerMetre, TrickleRateLow, TrickleRateHigh);
		if (Out.Sheet <= 0.0 && Out.Trickle <= 0.0)
		{
			return false;
		}
		Out.Opacity = FMath::Clamp(FMath::Sqrt(Rate) * OpacityPerRootRate, MinOpacity, MaxOpacity) * Out.Sheet;
		return true;
	}

	/** The crest footprint goes to every cell of its bounding box, so the water over it is cut there. */
	void AddSpillCrestQuad(const FSpillSheetShape& Shape, FSpillCrestCellMap& SpillCrestCells)
	{
		const FSpillCrestQuad Quad{
			Shape.Upstream[0], Shape.Upstream[1], Shape.Downstream[1], Shape.Downstream[0], Shape.TopCm};
		const FVector2D Corners[4] = {Quad.UpstreamA, Quad.UpstreamB, Quad.DownstreamB, Quad.DownstreamA};
		FVector2D Min = Corners[0];
		FVector2D Max = Corners[0];
		for (const FVector2D& Corner : Corners)
		{
			Min = FVector2D(FMath::Min(Min.X, Corner.X), FMath::Min(Min.Y, Corner.Y));
			Max = FVector2D(FMath::Max(Max.X, Corner.X), FMath::Max(Max.Y, Corner.Y));
		}
		double Unused;
		const int32 LastRow = ClampedCellOf(Max.Y, Unused);
		const int32 LastColumn = ClampedCellOf(Max.X, Unused);
		for (int32 Row = ClampedCellOf(Min.Y, Unused); Row <= LastRow; ++Row)
		{
			for (int32 Column = ClampedCellOf(Min.X, Unused); Column <= LastColumn; ++Column)
			{
				SpillCrestCells.FindOrAdd(Row * ReachGridCells + Column).Add(Quad);
			}
		}
	}

	/** Sixteen vertices, two per row from the upstream crest down the parabola to the landing, and 14 triangles. */
	void AddSpillSheetMesh(const FSpillSheetShape& Shape, FMeshSectionBuffers& Buffers)
	{
		const int32 First = Buffers.Vertices.Num();
		const FVector& N = Shape.N;
		for (int32 Row = -1; Row <= SheetLastRow; ++Row)
		{
			const double T = FMath::Max(static_cast<double>(Row) / SheetLastRow, 0.0);
			for (int32 Side = 0; Side < 2; ++Side)
			{
				const double Top = Shape.TopCm + SheetStartOverTopCm;
				const double Z0 = Top + (Shape.CrestZ[Side] - Top) * SheetStartShare;
				if (Row < 0)
				{
					Buffers.Vertices.Add(FVector(Shape.Upstream[Side].X, Shape.Upstream[Side].Y, Shape.CrestZ[Side]));
				}
				else
				{
					const double Out = T * Shape.Throw;
					Buffers.Vertices.Add(FVector(Shape.Downstream[Side].X + N.X * Out,
						Shape.Downstream[Side].Y + N.Y * Out, Z0 + (Shape.Land - Z0) * T * T));
				}
				const double Slope = 2.0 * (Z0 - Shape.Land) * T;
				Buffers.Normals.Add(
					FVector(Slope * N.X, Slope * N.Y, Shape.Throw).GetSafeNormal(MinDirectionSquared));
				const double U = Side == 0 ? SideMarginU - SideMarginU * T : FarSideU + SideMarginU * T;
				Buffers.UV0.Add(FVector2D(U, Row < 0 ? CrestRowV : T));
				Buffers.VertexColors.Add(FLinearColor(static_cast<float>(Shape.Trickle * Shape.Drop),
					static_cast<float>(GreenBase + GreenPerSheet * Shape.Sheet),
					static_cast<float>(Shape.Opacity * T * T * Shape.Drop * BlueScale),
					static_cast<float>(Shape.Sheet * Shape.Drop)));
			}
		}
		for (int32 Row = -1; Row < SheetLastRow; ++Row)
		{
			const int32 A = First + 2 * (Row + 1);
			const int32 B = A + 1;
			const int32 C = A + 2;
			const int32 D = A + 3;
			// Wound so that the sheet faces up and out whichever way it falls.
			if (Shape.Sign > 0.0)
			{
				Buffers.Triangles.Append({A, C, B, B, C, D});
			}
			else
			{
				Buffers.Triangles.Append({A, B, C, B, D, C});
			}
		}
	}
}

void ANativeRiverReach::BuildSpillSheets(const FSpillAccumulatorMap& SpillAccumulators, FWaterFlowField& FlowField,
	FMeshSectionBuffers& SheetBuffers, TArray<FSpillSheet>& SpillSheetList, FSpillCrestCellMap& SpillCrestCells)
{
	const FWaterVertexContext VertexContext{*this, FlowField};
	for (const TPair<FBarrierKey, FBarrierPiece>& Pair : BarrierPieces)
	{
		const FBarrierPiece& Piece = Pair.Value;
		const FSpillSheetState* State = AdvanceSpillState(Piece, SpillAccumulators);
		FSpillSheetShape Shape;
		if (!State || !ShapeSpillSheet(VertexContext, Piece, *State, Shape))
		{
			continue;
		}
		SpillSheetList.Add({SheetBuffers.Vertices.Num(), Shape.Sign < 0.0, Piece.bSluice, Shape.N, Shape.CrestLength,
			Shape.TopCm});
		AddSpillCrestQuad(Shape, SpillCrestCells);
		AddSpillSheetMesh(Shape, SheetBuffers);
		// The water churns where the sheet lands.
		FCellFlow& Landing = FlowField.FindOrAdd(State->ToCell);
		Landing.Foam = FMath::Max(Landing.Foam,
			FMath::Clamp(FMath::Sqrt((Shape.TopCm - Shape.Land) * FoamPerFallCm) * Shape.Opacity * Shape.Drop, 0.0,
				MaxLandingFoam));
	}
}

bool ANativeRiverReach::ShapeSpillSheet(const FWaterVertexContext& VertexContext, const FBarrierPiece& Piece,
	const FSpillSheetState& State, FSpillSheetShape& Out) const
{
	const FVector E[2] = {PieceEndPoint(Piece, 0, 0.0), PieceEndPoint(Piece, 1, 0.0)};
	ChooseFallDirection(E[0], E[1], State.Flow, Out);

	// The fall: from the crest to the water below, and how far out it throws.
	const FPatchModel& Model = *WorldModel;
	Out.TopCm = Piece.TopCm;
	const double Down = CellSurfaceLevelCm(Model, State.ToCell);
	const double Width = FMath::Clamp(
		FMath::Sqrt(State.Rate) * ThrowPerRootRate + ThrowBaseCm, MinThrowWidthCm, MaxThrowWidthCm);
	const double Fall = SpillFallRamp(Out.TopCm - Down - SpillClearanceCm);
	if (Fall <= 0.0)
	{
		return false;
	}
	Out.Throw = FMath::Sqrt(Fall) * (Width - ThrowOffsetCm) + ThrowOffsetCm;

	// The crest, across the piece's thickness at each end, with the water standing over its upstream edge.
	const double HalfThickness = PieceThicknessCm(Piece) / 2.0;
	for (int32 End = 0; End < 2; ++End)
	{
		const FVector2D Offset = CrestOffset(Piece, End, Out.Sign, Out.N, HalfThickness);
		const FVector2D EndPoint(E[End].X, E[End].Y);
		Out.Upstream[End] = EndPoint - Offset;
		Out.Downstream[End] = EndPoint + Offset;
		Out.CrestZ[End] =
			CrestSurfaceZ(VertexContext, Out.Upstream[End], State.FromCell, State.ToCell, Out.TopCm);
	}

	// The landing, on the ground or the water below, whichever is higher.
	const FVector2D Middle = (Out.Downstream[0] + Out.Downstream[1]) / 2.0;
	const FVector2D Landing(Middle.X + Out.N.X * Out.Throw, Middle.Y + Out.N.Y * Out.Throw);
	Out.Land = FMath::Max(SpillLandingGround(Landing), Down) + SpillClearanceCm;
	Out.Drop = SpillFallRamp(Out.TopCm - Out.Land);
	if (Out.Drop <= 0.0)
	{
		return false;
	}
	return ChooseSheetStrength(State.Rate, Out);
}

double ANativeRiverReach::CrestSurfaceZ(const FWaterVertexContext& Context, const FVector2D& Point, int32 FromCell,
	int32 ToCell, double TopCm) const
{
	const FPatchModel& Model = *WorldModel;
	const double FromLevel = CellSurfaceLevelCm(Model, FromCell);
	double Fx;
	double Fy;
	const int32 I = ClampedCellOf(Point.X, Fx);
	const int32 J = ClampedCellOf(Point.Y, Fy);
	double H = FromLevel;
	if (IsSurfaceWetCell(Model, I, J) && I + J * ReachGridCells != ToCell)
	{
		// The surface over the cell, split along its diagonal as its triangles are.
		FWaterVertex V;
		const auto Z = [&](int32 A, int32 B) { return WaterSurfaceVertex(Context, V, A, B, I, J).Z; };
		if (Fx >= Fy)
		{
			H = (Fx - Fy) * Z(I + 1, J) + (1.0 - Fx) * Z(I, J) + Fy * Z(I + 1, J + 1);
		}
		else
		{
			H = (Fy - Fx) * Z(I, J + 1) + (1.0 - Fy) * Z(I, J) + Fx * Z(I + 1, J + 1);
		}
	}
	// Water drawn down toward the crest is the approach to the spill, not a level of its own.
	if (H < TopCm + CrestLevelShare * (FromLevel - TopCm))
	{
		H = FromLevel;
	}
	return FMath::Max(TopCm + MinCrestWaterCm, H);
}

double ANativeRiverReach::SpillLandingGround(const FVector2D& Point) const
{
	double Fx;
	double Fy;
	const int32 I = ClampedCellOf(Point.X, Fx);
	const int32 J = ClampedCellOf(Point.Y, Fy);
	return GroundInCell(I, J, Fx, Fy);
}
