/*
 * Checks what a rebuild puts into mesh section 0 and the surface's working tables, and how the
 * command line's switches are latched. The rebuild tests first latch their switches, write cells
 * or transfers straight into the model, rebuild, and then read the section or the tables. No test
 * here steps the model, so a recorded transfer moves no water. The switches last as long as the
 * process, so tests that want different lines can't share one.
 */
#include "ValleyReachFixture.h"
#include "WaterSurfaceTestScene.h"

#include <algorithm>
#include <cmath>

namespace
{
	struct FSwitchCase
	{
		const TCHAR* Line;
		// Filled by position. The cases show how the switches depend on each other: the stitched
		// shore brings the fringe with it, and the fine shore stays off without the stitched
		// shore, even if the fringe is on.
		FWaterSurfaceSwitches Expected;
	};

	class WaterSurfaceSwitchTest : public testing::TestWithParam<FSwitchCase>
	{
	};

	class WaterSurfaceBuilderTest : public WaterSurfaceTest
	{
	protected:
		const FWaterFlowField& FlowField() { return Access::WaterSurfaceTables(*Reach).FlowField; }

		// Volume is in m3 per model step; the flow field holds ten times that, in m3/s: 0.0014
		// becomes 0.014. From and To are X + Y * 1008 and are not checked here, so a test can pass
		// bad ones.
		void Transfer(int32 From, int32 To, double Volume) { Model().Transfers.push_back({From, To, Volume}); }

		/** A winding channel with a bank on each side, its water shallow at the banks. */
		void FillChannel()
		{
			for (int32 Y = 400; Y < 430; ++Y)
			{
				// Moves between 497 and 503. From row 405 to 406 it jumps from 503 back to 497,
				// yet the wet cells 499 to 507 and 493 to 501 still share three columns, so the
				// channel isn't cut.
				const int32 Centre = 500 + (Y % 7) - 3;
				for (int32 X = Centre - 4; X <= Centre + 4; ++X)
				{
					const double Depth = 0.4 - 0.04 * std::abs(X - Centre) + 0.002 * (Y % 3);
					SetWater(X, Y, Depth, -6.1 - 0.01 * (Y - 400));
				}
				for (int32 I = Centre - 6; I <= Centre + 7; ++I)
				{
					SetGround(I, Y, -600.0 - 1.0 * (Y - 400) + 6.0 * std::abs(I - Centre - 0.5));
				}
			}
		}
	};
}

TEST_P(WaterSurfaceSwitchTest, SwitchesAreReadOnceFromTheCommandLine)
{
	const FSwitchCase& Case = GetParam();
	FCommandLine::Set(Case.Line);
	const FWaterSurfaceSwitches& Switches = GetWaterSurfaceSwitches();
	EXPECT_EQ(Switches.bFlowLook, Case.Expected.bFlowLook);
	EXPECT_EQ(Switches.bDepthLook, Case.Expected.bDepthLook);
	EXPECT_EQ(Switches.bSpillSheets, Case.Expected.bSpillSheets);
	EXPECT_EQ(Switches.bStitchedShore, Case.Expected.bStitchedShore);
	EXPECT_EQ(Switches.bShoreFringe, Case.Expected.bShoreFringe);
	EXPECT_EQ(Switches.bFineShore, Case.Expected.bFineShore);

	// Kept for the process, whatever the command line says later.
	FCommandLine::Set(TEXT("-BasinFlowLook -WorldWaterDepthLook -BasinSpillSheets -WorldWaterStitchedShore "
						   "-WorldWaterShoreFringe -WorldWaterFineShore"));
	// The same address shows only that one object is kept, so two values are compared as well. The
	// line just set names every switch, so an expected false would turn true if it were read
	// again.
	EXPECT_EQ(&GetWaterSurfaceSwitches(), &Switches);
	EXPECT_EQ(GetWaterSurfaceSwitches().bFlowLook, Case.Expected.bFlowLook);
	EXPECT_EQ(GetWaterSurfaceSwitches().bFineShore, Case.Expected.bFineShore);
}

// Fields: flow look, depth look, spill sheets, stitched shore, shore fringe, fine shore.
INSTANTIATE_TEST_SUITE_P(Lines, WaterSurfaceSwitchTest,
	testing::Values(FSwitchCase{TEXT(""), {false, false, false, false, false, false}},
		FSwitchCase{DefaultGameSwitches, {true, false, true, true, true, true}},
		FSwitchCase{TEXT("-WorldWaterShoreFringe"), {false, false, false, false, true, false}},
		FSwitchCase{TEXT("-WorldWaterStitchedShore"), {false, false, false, true, true, false}},
		FSwitchCase{TEXT("-WorldWaterFineShore -WorldWaterShoreFringe"), {false, false, false, false, true, false}},
		FSwitchCase{TEXT("/worldwaterdepthlook -BasinFlowLookX -WorldWaterFineShore"),
			{false, true, false, false, false, false}}));

TEST_F(WaterSurfaceBuilderTest, ALaterCommandLineChangesNothing)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	SetWater(100, 100, 0.5);
	Access::RebuildWaterSurface(*Reach);
	FCommandLine::Set(TEXT(""));
	Access::RebuildWaterSurface(*Reach);
	ASSERT_EQ(Section(0)->VertexColors.Num(), 6);
	const FLinearColor& Colour = Section(0)->VertexColors[0];
	// Without transfers red and green rest at 0.5 and blue at 0. Alpha is 1 on both sides to leave
	// it out of the comparison.
	EXPECT_EQ(FLinearColor(Colour.R, Colour.G, Colour.B, 1.0f), FLinearColor(0.5f, 0.5f, 0.0f, 1.0f))
		<< "still the flow colours";
	EXPECT_EQ(Section(0)->UV2.Num(), 6) << "still the glint pass";
}

TEST_F(WaterSurfaceBuilderTest, OneDeepCellIsTwoTrianglesOverItsCorners)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	SetWater(100, 100, 0.5);
	Access::RebuildWaterSurface(*Reach);
	const FProcMeshSectionData* Surface = Section(0);
	ASSERT_NE(Surface, nullptr);
	const double Z = CountedZ(100, 100);
	const auto Corner = [Z](int32 I, int32 J) { return FVector(I * 75.0 - 37800.0, J * 75.0 - 37800.0, Z); };
	// The triangles share the diagonal from (100, 100) to (101, 101), but its two corners are
	// stored twice, so the indices simply count up.
	EXPECT_EQ(Surface->Vertices, (TArray<FVector>{Corner(100, 100), Corner(101, 101), Corner(101, 100),
									 Corner(100, 100), Corner(100, 101), Corner(101, 101)}));
	EXPECT_EQ(Surface->Triangles, (TArray<int32>{0, 1, 2, 3, 4, 5}));
	EXPECT_TRUE(Surface->UV1.IsEmpty());
	EXPECT_TRUE(Surface->UV2.IsEmpty()) << "no glint pass without the flow look";
	EXPECT_FALSE(Surface->bCreateCollision);
	EXPECT_FALSE(Surface->bSRGBConversion);
	EXPECT_EQ(Access::Water(*Reach)->GetNumSections(), 1) << "section 1 is not touched";
}

TEST_F(WaterSurfaceBuilderTest, SectionZeroIsReplacedEachTimeAndClearedWhenTheWaterIsGone)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterShoreFringe")));
	SetWater(100, 100, 0.5);
	SetWater(300, 300, 0.002);
	// One index before the first cell and one past the last; the rebuild has to pass over both.
	Model().Active.push_back(-1);
	Model().Active.push_back(1008 * 1008);
	Access::RebuildWaterSurface(*Reach);
	const int32 WithFringe = Section(0)->Vertices.Num();
	EXPECT_EQ(WithFringe, 6 + 4 * 6) << "the cell and its four fringe cells; too little water and bad entries skipped";
	Access::RebuildWaterSurface(*Reach);
	EXPECT_EQ(Section(0)->Vertices.Num(), WithFringe) << "replaced, not added to";

	Model().SetCell(100, 100, DefaultBedM, 0.0);
	Access::RebuildWaterSurface(*Reach);
	EXPECT_TRUE(Section(0)->Vertices.IsEmpty());
	EXPECT_EQ(Access::Water(*Reach)->GetSectionCallCounts(0).Clears, 1);
	EXPECT_EQ(Access::Water(*Reach)->GetSectionCallCounts(0).Creates, 2);
}

TEST_F(WaterSurfaceBuilderTest, FlowFieldSumsTheFasterTransfersAndTheirFoam)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	const int32 Centre = 200 + 200 * 1008;
	const int32 West = Centre - 1;
	const int32 South = Centre - 1008;
	Model().CellRef(200, 200).Bed = -6.0;
	Model().CellRef(199, 200).Bed = -6.0 + 0.23;
	Model().CellRef(200, 199).Bed = -6.0 + 0.09;
	Transfer(West, Centre, 0.0014);
	Transfer(South, Centre, 0.0001);
	Transfer(Centre, -1, 0.5);
	Transfer(-1, West, 0.5);
	Transfer(1008 * 1008, West, 0.5);
	// The grid's first cell is a cell like any other.
	Transfer(0, 1, 0.0001);
	// Exactly 1.5e-4 m3/s stays out of the flow field, the next volume up does not.
	Transfer(300, 301, 1.4999999999999999e-5);
	Transfer(400, 401, std::nextafter(1.4999999999999999e-5, 1.0));
	// Makes sure that the rounded product is exactly the threshold; otherwise cell 300 would test
	// a flow beside it, not on it.
	ASSERT_EQ(1.4999999999999999e-5 * 10.0, 1.5e-4);
	Access::RebuildWaterSurface(*Reach);

	// Centre, West and South, then 0 and 1, then 400 and 401: both ends of a transfer get its
	// flow. One with an end off the grid adds nothing, so West keeps 0.014.
	EXPECT_EQ(FlowField().Num(), 7);
	ASSERT_NE(FlowField().Find(0), nullptr);
	EXPECT_DOUBLE_EQ(FlowField().Find(0)->FlowX, 0.001);
	const FCellFlow* AtCentre = FlowField().Find(Centre);
	ASSERT_NE(AtCentre, nullptr);
	EXPECT_DOUBLE_EQ(AtCentre->FlowX, 0.014);
	EXPECT_DOUBLE_EQ(AtCentre->FlowY, 0.001);
	EXPECT_DOUBLE_EQ(FlowField().Find(West)->FlowX, 0.014);
	EXPECT_DOUBLE_EQ(FlowField().Find(South)->FlowY, 0.001);
	EXPECT_DOUBLE_EQ(AtCentre->Foam, 1.0) << "0.014 m3/s over a drop of 0.23 m";
	EXPECT_EQ(FlowField().Find(West)->Foam, 0.0) << "foam goes to the receiving cell";
	EXPECT_EQ(FlowField().Find(300), nullptr);
	EXPECT_NE(FlowField().Find(401), nullptr);

	// A drop of 0.09 m makes no foam; halfway along both ranges, 0.00725 m3/s over 0.16 m, each step gives a half.
	Model().Transfers.clear();
	// 0.1 m3/s is well over the 0.014 that gave full foam, so only the small drop can hold it at
	// zero.
	Transfer(South, Centre, 0.01);
	const int32 Below = 210 + 200 * 1008;
	Model().CellRef(210, 200).Bed = -6.0;
	Model().CellRef(211, 200).Bed = -6.0 + 0.16;
	Transfer(Below + 1, Below, 0.000725);
	Access::RebuildWaterSurface(*Reach);
	EXPECT_EQ(FlowField().Find(Centre)->Foam, 0.0);
	EXPECT_NEAR(FlowField().Find(Below)->Foam, 0.25, 1e-12);
	// South, Centre and the two cells of the second transfer; the seven entries of the first
	// rebuild are gone.
	EXPECT_EQ(FlowField().Num(), 4);
}

TEST_F(WaterSurfaceBuilderTest, WithoutTheFlowLookOrSpillSheetsTransfersAreNotRead)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterStitchedShore")));
	SetWater(200, 200, 0.3);
	Transfer(200 + 200 * 1008, 201 + 200 * 1008, 0.01);
	Access::RebuildWaterSurface(*Reach);
	EXPECT_EQ(FlowField().Num(), 0);
	for (const FLinearColor& Colour : Section(0)->VertexColors)
	{
		EXPECT_EQ(Colour.R, 0.08f);
	}
}

TEST_F(WaterSurfaceBuilderTest, DefaultSwitchesGiveWellFormedUpwardSurface)
{
	ASSERT_TRUE(UseSwitches(DefaultGameSwitches));
	FillChannel();
	for (int32 Cell : {500 + 410 * 1008, 501 + 410 * 1008})
	{
		Transfer(Cell, Cell + 1008, 0.002);
	}
	Access::RebuildWaterSurface(*Reach);
	const FMeshSectionBuffers& Surface = Access::WaterSurfaceTables(*Reach).Emit.SurfaceBuffers;
	// 30 rows of 9 wet cells at two triangles each take 1620 vertices, so the shore has to add
	// some.
	EXPECT_GT(Surface.Vertices.Num(), 30 * 9 * 6);
	EXPECT_EQ(Surface.UV2.Num(), Surface.Vertices.Num());
	EXPECT_TRUE(IsWellFormed(Surface));
	EXPECT_TRUE(WindsUpward(Surface));
	const FProcMeshSectionData* Uploaded = Section(0);
	EXPECT_EQ(Uploaded->Vertices, Surface.Vertices);
	EXPECT_EQ(Uploaded->Triangles, Surface.Triangles);
	EXPECT_EQ(Access::Water(*Reach)->GetMalformedUploadCount(), 0);
}

TEST_F(WaterSurfaceBuilderTest, AModelOfAnotherSizeHasNoSurface)
{
	ASSERT_TRUE(UseSwitches(TEXT("")));
	// Neither side, only the width, only the height as the reach's grid.
	for (const FIntPoint Size : {FIntPoint(24, 1), FIntPoint(24, 1008), FIntPoint(1008, 24)})
	{
		Access::WorldModel(*Reach).Reset(new FPatchModel(Size.X, Size.Y, 0.75, true));
		// Cell (3, 0) lies inside all three sizes and holds plenty of water, so only the size can
		// keep the section from being made.
		Model().SetCell(3, 0, 0.0, 0.5);
		Access::RebuildWaterSurface(*Reach);
		EXPECT_EQ(Section(0), nullptr) << Size.X << " x " << Size.Y;
	}
}

TEST_F(WaterSurfaceBuilderTest, FringeCellsAreKeptInTheOrderTheWetCellsFirstMeetThem)
{
	ASSERT_TRUE(UseSwitches(TEXT("-WorldWaterShoreFringe")));
	// A pond of 9 x 9 cells with four dry holes. The cells listed first each meet one hole, each from another side;
	// every other cell around them is wet.
	const FIntPoint Holes[4] = {{102, 102}, {106, 102}, {102, 106}, {106, 106}};
	const FIntPoint FirstMet[4] = {{101, 102}, {106, 103}, {102, 105}, {107, 106}};
	for (const FIntPoint& Cell : FirstMet)
	{
		SetWater(Cell.X, Cell.Y, 0.3);
	}
	for (int32 Y = 100; Y <= 108; ++Y)
	{
		for (int32 X = 100; X <= 108; ++X)
		{
			const FIntPoint Cell(X, Y);
			if (std::find(std::begin(Holes), std::end(Holes), Cell) == std::end(Holes))
			{
				SetWater(X, Y, 0.3);
			}
		}
	}
	// And a cell on the grid's east edge, listed last: nothing lies beyond it.
	SetWater(1007, 300, 0.3);
	Access::RebuildWaterSurface(*Reach);

	TArray<int32> Fringe;
	for (const int32 Cell : Access::WaterSurfaceTables(*Reach).FringeCells)
	{
		Fringe.Add(Cell);
	}
	// Only side neighbours count, so the ring has 9 cells along each side and no corners: 4 + 36 +
	// 3 = 43.
	ASSERT_EQ(Fringe.Num(), 4 + 4 * 9 + 3) << "the holes, the ring around the pond and the edge cell's three";
	EXPECT_EQ(Fringe.Last(), 1007 + 300 * 1008 - 1) << "the edge cell's west neighbour comes last";
	for (int32 Index = 0; Index < 4; ++Index)
	{
		// By cell index the ring's cell (100, 99) would come first; by first meeting the holes do,
		// as their neighbours were listed first.
		EXPECT_EQ(Fringe[Index], Holes[Index].X + Holes[Index].Y * 1008) << "hole " << Index;
	}
}
