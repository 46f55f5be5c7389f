#include "WaterSurfaceTestScene.h"

#include <algorithm>
#include <cmath>

namespace
{
	class WaterSurfaceVertexTest : public WaterSurfaceTest
	{
	protected:
		/** The mean of CountedZ over the cells, in the vertex's candidate order. */
		double MeanZ(std::initializer_list<FIntPoint> Cells)
		{
			// The order matters because floating-point sums can differ in their last bits with it.
			// An empty list would divide 0 by 0.
			double Sum = 0.0;
			for (const FIntPoint& Cell : Cells)
			{
				Sum += CountedZ(Cell.X, Cell.Y);
			}
			return Sum / static_cast<double>(Cells.size());
		}

		/** The smallest volume whose depth counts as wet. */
		static double SmallestWetVolume()
		{
			// The product and the quotient are rounded separately, so this start may lie a step
			// off the threshold. The first loop climbs until the depth counts, the second goes
			// back down while the next lower value still does.
			double Volume = 0.003 * CellAreaM2;
			while (Volume / CellAreaM2 < 0.003)
			{
				Volume = std::nextafter(Volume, 1.0);
			}
			while (std::nextafter(Volume, 0.0) / CellAreaM2 >= 0.003)
			{
				Volume = std::nextafter(Volume, 0.0);
			}
			return Volume;
		}
	};
}

TEST_F(WaterSurfaceVertexTest, DryWetAndTheThreshold)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	SetGround(100, 100, -590.0);

	const FWaterVertex Dry = Vertex(100, 100, 100, 100);
	EXPECT_EQ(Dry.X, 100 * 75.0 - 37800.0);
	EXPECT_EQ(Dry.Y, 100 * 75.0 - 37800.0);
	EXPECT_EQ(Dry.Z, -591.0) << "no wet candidate: 1 cm under the ground";
	EXPECT_EQ(Dry.DepthAboveGround, -2.5);
	EXPECT_EQ(Dry.FlowX, 0.0);
	EXPECT_EQ(Dry.FlowY, 0.0);
	EXPECT_EQ(Dry.Foam, 0.0);

	// 1 cm of water counts as 2.5 cm above the bed.
	SetWater(100, 100, 0.01, -5.95);
	const FWaterVertex Shallow = Vertex(100, 100, 100, 100);
	EXPECT_DOUBLE_EQ(Shallow.Z, (0.025 - 5.95) * 100.0);
	EXPECT_DOUBLE_EQ(Shallow.DepthAboveGround, Shallow.Z + 590.0 - 1.5);

	// The threshold: the smallest wet volume counts, one step less does not.
	const double Threshold = SmallestWetVolume();
	Model().SetCell(99, 99, -5.0, Threshold);
	EXPECT_DOUBLE_EQ(Vertex(100, 100, 100, 100).Z, MeanZ({{99, 99}, {100, 100}}));
	Model().SetCell(99, 99, -5.0, std::nextafter(Threshold, 0.0));
	EXPECT_EQ(Vertex(100, 100, 100, 100).Z, Shallow.Z);
}

TEST_F(WaterSurfaceVertexTest, MeanOverTheWetCellsAroundTheVertexAndAtTheGridEdge)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	SetWater(99, 99, 0.30, -6.0);
	SetWater(100, 99, 0.20, -6.1);
	SetWater(99, 100, 0.10, -6.2);
	EXPECT_DOUBLE_EQ(Vertex(100, 100, 99, 99).Z, MeanZ({{99, 99}, {100, 99}, {99, 100}}));
	EXPECT_DOUBLE_EQ(Vertex(100, 100, 100, 100).Z, MeanZ({{99, 99}, {100, 99}, {99, 100}}))
		<< "without pieces the source does not matter";

	// Edge and corner vertices have two and one candidates.
	SetWater(0, 0, 0.4);
	SetWater(1007, 500, 0.5);
	SetWater(500, 1007, 0.6);
	EXPECT_DOUBLE_EQ(Vertex(0, 0, 0, 0).Z, CountedZ(0, 0));
	EXPECT_DOUBLE_EQ(Vertex(1008, 500, 1007, 500).Z, CountedZ(1007, 500));
	EXPECT_DOUBLE_EQ(Vertex(1008, 501, 1007, 500).Z, CountedZ(1007, 500));
	EXPECT_DOUBLE_EQ(Vertex(500, 1008, 500, 1007).Z, CountedZ(500, 1007));
	EXPECT_EQ(Vertex(1008, 1008, 1007, 1007).Z, BaseGroundCm - 1.0);
}

TEST_F(WaterSurfaceVertexTest, ClosedWallSplitsTheVertexAndAnOpenSluiceJoinsIt)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	// High water in row 99, low water in row 100; a wall along the line between them.
	SetWater(99, 99, 0.5);
	SetWater(100, 99, 0.5);
	SetWater(99, 100, 0.1);
	SetWater(100, 100, 0.1);
	// Both pieces are sluices so that the same wall can be opened further down.
	const FBarrierKey West = PlaceGridPiece(99, 99, 99, 100, true);
	const FBarrierKey East = PlaceGridPiece(100, 99, 100, 100, true);

	// The heights are -560 for the upper row, -600 for the lower and -580 for all four cells.
	const double High = MeanZ({{99, 99}, {100, 99}});
	const double Low = MeanZ({{99, 100}, {100, 100}});
	const double All = MeanZ({{99, 99}, {100, 99}, {99, 100}, {100, 100}});
	for (const FIntPoint& Source : {FIntPoint(99, 99), FIntPoint(100, 99)})
	{
		EXPECT_DOUBLE_EQ(Vertex(100, 100, Source.X, Source.Y).Z, High);
	}
	for (const FIntPoint& Source : {FIntPoint(99, 100), FIntPoint(100, 100)})
	{
		EXPECT_DOUBLE_EQ(Vertex(100, 100, Source.X, Source.Y).Z, Low);
	}

	SetPieceOpen(West, true);
	SetPieceOpen(East, true);
	for (const FIntPoint& Source : {FIntPoint(99, 99), FIntPoint(100, 99), FIntPoint(99, 100), FIntPoint(100, 100)})
	{
		EXPECT_DOUBLE_EQ(Vertex(100, 100, Source.X, Source.Y).Z, All) << Source.X << ", " << Source.Y;
	}
}

TEST_F(WaterSurfaceVertexTest, DiagonalCountsWhenEitherLPathIsOpen)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	// Only the diagonal (99, 99) of the source (100, 100) holds water.
	SetWater(99, 99, 0.4);
	const double Counted = CountedZ(99, 99);
	const double Uncounted = BaseGroundCm - 1.0;
	// Path 1 goes through (99, 100): faces A then B; path 2 through (100, 99): faces C then D.
	const FIntPoint A[2] = {{100, 100}, {99, 100}};
	const FIntPoint B[2] = {{99, 100}, {99, 99}};
	const FIntPoint C[2] = {{100, 100}, {100, 99}};
	const FIntPoint D[2] = {{100, 99}, {99, 99}};
	// Closed names the faces that get a piece. The diagonal is lost only when each path has a
	// closed face: AB leaves path 2 whole, while AD breaks path 1 at its first step and path 2 at
	// its second. The cells on the way are dry, so only the faces decide.
	struct FCase
	{
		const char* Closed;
		double Z;
	};
	const FCase Cases[] = {
		{"", Counted},
		{"A", Counted},
		{"AB", Counted},
		{"CD", Counted},
		{"BD", Uncounted},
		{"AC", Uncounted},
		{"AD", Uncounted},
		{"BC", Uncounted},
		{"ABCD", Uncounted},
	};
	for (const FCase& Case : Cases)
	{
		// Pieces left from the case before would close faces that this case needs open.
		Access::BarrierPieces(*Reach).Reset();
		for (const char* Face = Case.Closed; *Face; ++Face)
		{
			const FIntPoint* Cells = *Face == 'A' ? A : *Face == 'B' ? B : *Face == 'C' ? C : D;
			PlaceGridPiece(Cells[0].X, Cells[0].Y, Cells[1].X, Cells[1].Y);
		}
		EXPECT_EQ(Vertex(100, 100, 100, 100).Z, Case.Z) << "closed: " << Case.Closed;
	}
}

TEST_F(WaterSurfaceVertexTest, DemoDamLineSplitsItsVerticesExceptAtTheOpenGate)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	// The row below the line stands at -550 and the row above at -600, so a joined vertex lies at
	// -575.
	for (int32 X = 494; X <= 512; ++X)
	{
		SetWater(X, 254, 0.6);
		SetWater(X, 255, 0.1);
	}
	const double Below = MeanZ({{499, 254}, {500, 254}});
	const double Above = MeanZ({{499, 255}, {500, 255}});
	const double All = MeanZ({{499, 254}, {500, 254}, {499, 255}, {500, 255}});

	// This has to come before the cases, because the dam stays once PlaceDemoGate has made it.
	EXPECT_DOUBLE_EQ(Vertex(500, 255, 500, 254).Z, All) << "no dam yet";

	// The cases pin both limits: vertices 497 to 509 split while 496 and 510 do not, and an open
	// gate joins 502 and 503 but not their neighbours 501 and 504.
	struct FCase
	{
		int32 VertexX;
		bool bGateOpen;
		bool bSplit;
	};
	const FCase Cases[] = {
		{500, false, true},
		{500, true, true},
		{497, false, true},
		{509, false, true},
		{502, false, true},
		{503, false, true},
		{502, true, false},
		{503, true, false},
		{501, true, true},
		{504, true, true},
		{496, false, false},
		{510, false, false},
	};
	for (const FCase& Case : Cases)
	{
		PlaceDemoGate(Case.bGateOpen);
		const int32 X = Case.VertexX;
		// Every cell of a row holds the same water, so the means of two and four cells are the ones above.
		EXPECT_DOUBLE_EQ(Vertex(X, 255, X, 254).Z, Case.bSplit ? Below : All) << X << " gate " << Case.bGateOpen;
		// This source lies across the line and in the other column, so both sides of the split are
		// seen.
		EXPECT_DOUBLE_EQ(Vertex(X, 255, X - 1, 255).Z, Case.bSplit ? Above : All) << X << " gate " << Case.bGateOpen;
		// Row 253 is dry, which leaves only row 254's water for this vertex.
		EXPECT_DOUBLE_EQ(Vertex(X, 254, X, 255).Z, Below) << "the vertex row below the line is not affected";
	}
}

TEST_F(WaterSurfaceVertexTest, WithoutTheFlowLookVerticesCarryNoFlow)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	SetWater(100, 100, 0.3);
	Flow.Reset(1008 * 1008);
	// Entries are keyed by X + Y * 1008, here 100900. The cell is wet and its flow strong, so only
	// the absent switch can make the results 0.
	FCellFlow& Entry = Flow.FindOrAdd(100 + 100 * 1008);
	Entry.FlowX = 0.01;
	Entry.Foam = 1.0;
	const FWaterVertex V = Vertex(100, 100, 100, 100);
	EXPECT_EQ(V.FlowX, 0.0);
	EXPECT_EQ(V.FlowY, 0.0);
	EXPECT_EQ(V.Foam, 0.0);
}

TEST_F(WaterSurfaceVertexTest, FlowDirectionWeightAndFoamAreMeansOverTheCountedCells)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	Flow.Reset(1008 * 1008);
	const auto SetFlow = [this](int32 X, int32 Y, double FlowX, double FlowY, double Foam)
	{
		FCellFlow& Entry = Flow.FindOrAdd(X + Y * 1008);
		Entry = {FlowX, FlowY, Foam};
	};
	const auto Weight = [](double Speed)
	{
		const double T = std::clamp((Speed - 0.0003) / 0.0061, 0.0, 1.0);
		return T * T * (3.0 - 2.0 * T);
	};

	// Two counted cells, one flowing at full weight along x: half of it.
	SetWater(100, 100, 0.3);
	SetWater(99, 100, 0.3);
	SetFlow(100, 100, 0.01, 0.0, 0.6);
	FWaterVertex V = Vertex(100, 100, 100, 100);
	EXPECT_DOUBLE_EQ(V.FlowX, 0.5);
	EXPECT_EQ(V.FlowY, 0.0);
	EXPECT_DOUBLE_EQ(V.Foam, 0.3);

	// A direction (0.6, 0.8) at a partial weight.
	SetFlow(100, 100, 0.003, 0.004, 0.0);
	V = Vertex(100, 100, 100, 100);
	EXPECT_NEAR(V.FlowX, Weight(0.005) * 0.6 / 2.0, 1e-15);
	EXPECT_NEAR(V.FlowY, Weight(0.005) * 0.8 / 2.0, 1e-15);

	// Below 0.0003 m3/s the weight is 0, at 0.0064 and above it is 1.
	SetFlow(100, 100, 0.000299, 0.0, 0.0);
	EXPECT_EQ(Vertex(100, 100, 100, 100).FlowX, 0.0);
	SetFlow(100, 100, -0.0064, 0.0, 0.0);
	EXPECT_DOUBLE_EQ(Vertex(100, 100, 100, 100).FlowX, -0.5);

	// Flow in a dry cell or behind a closed face adds nothing.
	SetFlow(100, 100, 0.0, 0.0, 0.0);
	SetFlow(99, 99, 0.01, 0.01, 1.0);
	EXPECT_EQ(Vertex(100, 100, 100, 100).Foam, 0.0);
	SetFlow(99, 100, 0.006, -0.008, 1.0);
	PlaceGridPiece(99, 100, 100, 100);
	V = Vertex(100, 100, 100, 100);
	EXPECT_EQ(V.FlowX, 0.0);
	EXPECT_EQ(V.FlowY, 0.0);
	EXPECT_EQ(V.Foam, 0.0);
	// Seen from beyond the face that cell is the only one counted: its own direction at full weight.
	V = Vertex(100, 100, 99, 100);
	EXPECT_DOUBLE_EQ(V.FlowX, 0.6);
	EXPECT_DOUBLE_EQ(V.FlowY, -0.8);
	EXPECT_DOUBLE_EQ(V.Foam, 1.0);
}
