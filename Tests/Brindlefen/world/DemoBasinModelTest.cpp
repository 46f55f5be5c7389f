// The demo basin's model: its start, its tick schedule, digging, drainage and
// the status line.
#include "DemoBasinTestLevel.h"

#include "Materials/Material.h"
#include "PatchTestAccess.h"
#include "ProceduralMeshComponent.h"
#include "QuillmoorPatch.h"
#include "UObject/LoadableAssets.h"

#include <vector>

namespace
{
	// Beds of the demo basin by row (y) and column (x), metres.
	constexpr double StartBeds[9][15] = {
		{0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55},
		{0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55},
		{0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55},
		{0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55, 0.55},
		{-0.5, -0.5, 0.3, 0.3, 0.3, -0.65, -0.65, -0.65, -0.65, -0.65, 0.3, 0.3, 0.3, -0.85, -0.85},
		{0.55, 0.55, 0.55, 0.55, 0.55, -0.4, -0.4, -0.4, -0.4, -0.4, 0.55, 0.55, 0.55, 0.55, 0.55},
		{0.55, 0.55, 0.55, 0.55, 0.55, -0.15, -0.15, -0.15, -0.15, -0.15, 0.55, 0.55, 0.55, 0.55, 0.55},
		{0.55, 0.55, 0.55, 0.55, 0.55, 0.1, 0.1, 0.1, 0.1, 0.1, 0.55, 0.55, 0.55, 0.55, 0.55},
		{0.55, 0.55, 0.55, 0.55, 0.55, 0.3, 0.3, 0.3, 0.3, 0.3, 0.55, 0.55, 0.55, 0.55, 0.55},
	};
	// Outer level 0.18 less the bed of -0.5, on a cell of 1 m2, is 0.68 m3. The outlet is worked
	// the same way: -0.8 less -0.85 is 0.05. Both literals are spelled to the last digit because
	// the tests compare volumes exactly.
	constexpr double FeederVolume = 0.6799999999999999;
	constexpr double OutletVolume = 0.04999999999999993;

	// Cells are numbered row by row, x + y * 15, so these are cells 60 and 74.
	constexpr int32 FeederCell = 0 + 4 * 15;
	constexpr int32 OutletCell = 14 + 4 * 15;

	// Uploads of the water mesh so far, whether they made a section or cleared it.
	int32 WaterUploads(AQuillmoorPatch& Patch)
	{
		// Clearing counts as an upload too, so a rebuild that finds no water to draw still shows
		// in the total. Callers compare two totals, not one absolute value.
		UProceduralMeshComponent* Water = FPatchTestAccess::Water(Patch);
		return Water->GetSectionCallCounts(0).Creates + Water->GetClearAllCount();
	}

	// The world point at local (X, Y) m.
	FVector CellPoint(AQuillmoorPatch& Patch, double X, double Y)
	{
		// Local metres become world centimetres. Z stays at the actor's own height, so only X and
		// Y pick the cell.
		return Patch.GetActorLocation() + FVector(100.0 * X, 100.0 * Y, 0.0);
	}

	// FString's == ignores case.
	void ExpectText(const FString& Actual, const TCHAR* Expected)
	{
		EXPECT_TRUE(Actual.Equals(Expected, ESearchCase::CaseSensitive)) << *Actual << " against " << Expected;
	}

	// Beds and volumes must match to the last bit. That can be asked because the callers compare a
	// model with its own copy, either left alone or put through the same steps.
	void ExpectSameCells(const FPatchModel& Actual, const FPatchModel& Expected)
	{
		// A size mismatch leaves this helper before the loop can index past the shorter array. It
		// does not end the calling test.
		ASSERT_EQ(Actual.Cells.size(), Expected.Cells.size());
		for (size_t Index = 0; Index < Actual.Cells.size(); ++Index)
		{
			EXPECT_EQ(Actual.Cells[Index].Bed, Expected.Cells[Index].Bed) << "cell " << Index;
			EXPECT_EQ(Actual.Cells[Index].Volume, Expected.Cells[Index].Volume) << "cell " << Index;
		}
	}
}

TEST_F(FDemoBasinTest, BeginPlayBuildsTheBasinsModel)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	const FPatchModel& Model = ModelOf(*Patch);

	EXPECT_EQ(Model.Width, 15);
	EXPECT_EQ(Model.Height, 9);
	EXPECT_EQ(Model.CellArea, 1.0);
	EXPECT_FALSE(Model.bSparse);
	for (int32 Y = 0; Y < 9; ++Y)
	{
		for (int32 X = 0; X < 15; ++X)
		{
			// Feeder and outlet are two cells wide each, but only the outermost cell of each, x =
			// 0 and x = 14, has a boundary below.
			const bool bFeeder = Y == 4 && X <= 1;
			const bool bOutlet = Y == 4 && X >= 13;
			EXPECT_EQ(Model.CellRef(X, Y).Bed, StartBeds[Y][X]) << X << ", " << Y;
			EXPECT_EQ(Model.CellRef(X, Y).Volume, bFeeder ? FeederVolume : (bOutlet ? OutletVolume : 0.0)) << X << ", " << Y;
		}
	}
	// The order matters to the checks that follow: the feeder comes first, the outlet second. Each
	// sill equals the start bed of its cell.
	ASSERT_EQ(Model.Boundaries.size(), 2u);
	EXPECT_EQ(Model.Boundaries[0].Cell, FeederCell);
	EXPECT_EQ(Model.Boundaries[0].OuterLevel, 0.18);
	EXPECT_EQ(Model.Boundaries[0].Sill, -0.5);
	EXPECT_EQ(Model.Boundaries[0].Conductance, 1.0);
	EXPECT_EQ(Model.Boundaries[1].Cell, OutletCell);
	EXPECT_EQ(Model.Boundaries[1].OuterLevel, -0.8);
	EXPECT_EQ(Model.Boundaries[1].Sill, -0.85);
	EXPECT_EQ(Model.Boundaries[1].Conductance, 1.0);
	EXPECT_TRUE(Model.Faces.empty());
	EXPECT_EQ(FPatchTestAccess::TickBacklog(*Patch), 0.0);
	EXPECT_EQ(FPatchTestAccess::DrainedVolume(*Patch), 0.0);
	// The feeder cells already stand 68 cm deep and the outlet cells 5 cm, yet the line reads 0
	// cm: neither counts as basin depth.
	ExpectText(Patch->GetStatusText(), TEXT("Basin depth: 0 cm    Outlet drained: 0.00 m3"));
}

TEST_F(FDemoBasinTest, TheModelWaitsForBeginPlay)
{
	AddLandscape([](int32, int32) { return 0.0; });
	AQuillmoorPatch* Patch = SpawnBasin();
	ASSERT_TRUE(Patch->BuildWorld());

	// BuildWorld only sets the basin down. Until BeginPlay there is no model, and digging and the
	// status line have to cope with the null pointer.
	EXPECT_EQ(FPatchTestAccess::Model(*Patch), nullptr);
	EXPECT_FALSE(Patch->DigAt(CellPoint(*Patch, 2.5, 4.5)));
	ExpectText(Patch->GetStatusText(), TEXT("Basin depth: 0 cm    Outlet drained: 0.00 m3"));
	Patch->Tick(1.0f);
	// The second that passed before play is not saved up, so the model does not start with steps
	// to catch up on.
	EXPECT_EQ(FPatchTestAccess::TickBacklog(*Patch), 0.0);
}

TEST_F(FDemoBasinTest, BothMeshesUseTheVertexColourMaterial)
{
	UMaterialInterface* VertexColour = LoadObject<UMaterialInterface>(nullptr,
		TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial"));
	ASSERT_NE(VertexColour, nullptr);
	AQuillmoorPatch* Patch = SpawnPlayingBasin();

	EXPECT_EQ(FPatchTestAccess::Plain(*Patch), VertexColour);
	EXPECT_EQ(FPatchTestAccess::Ground(*Patch)->GetMaterial(0), VertexColour);
	EXPECT_EQ(FPatchTestAccess::Water(*Patch)->GetMaterial(0), VertexColour);
}

TEST_F(FDemoBasinTest, WithoutTheVertexColourMaterialTheDefaultSurfaceMaterialIsUsed)
{
	// Removed before the spawn, so that the basin cannot have picked the material up already.
	FLoadableAssets::Remove(TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial"));
	AQuillmoorPatch* Patch = SpawnPlayingBasin();

	UMaterialInterface* Default = UMaterial::GetDefaultMaterial(MD_Surface);
	EXPECT_EQ(FPatchTestAccess::Plain(*Patch), Default);
	EXPECT_EQ(FPatchTestAccess::Ground(*Patch)->GetMaterial(0), Default);
	EXPECT_EQ(FPatchTestAccess::Water(*Patch)->GetMaterial(0), Default);
}

namespace
{
	// One run of frames. Frames and StepsAfter run in parallel and must have the same length.
	struct FScheduleCase
	{
		const char* Name;
		std::vector<float> Frames;
		// Model steps run in all, after each frame.
		std::vector<int32> StepsAfter;
		// Seconds already waiting when the first frame starts. The default lets most rows leave it
		// out.
		double StartBacklog = 0.0;
	};

	// Each whole 0.1 s of backlog costs eight steps. In RemainderCarriesOver, 0.15 s gives one
	// slice and leaves 0.05; the next 0.05 completes a second slice, 16 steps in all; the last
	// 0.05 only waits.
	const FScheduleCase ScheduleCases[] = {
		{"TwoFramesOf50ms", {0.05f, 0.05f}, {0, 8}},
		// The backlog is capped at 0.5 s: five passes, the rest dropped.
		{"OneFrameOf2s", {2.0f, 0.05f}, {40, 40}},
		{"TwoHalfSeconds", {0.5f, 0.5f}, {40, 80}},
		{"RemainderCarriesOver", {0.15f, 0.05f, 0.05f}, {8, 16, 16}},
		{"NoTime", {0.0f}, {0}},
		// A backlog of exactly 0.1 s is a whole slice, and 0.2 - 0.1 leaves exactly another.
		{"ExactlyATenthLeft", {0.0f}, {8}, 0.1},
		{"ExactlyTwoTenthsLeft", {0.0f}, {16}, 0.2},
	};

	class FScheduleTest : public FDemoBasinTest, public ::testing::WithParamInterface<FScheduleCase>
	{
	};
}

TEST_P(FScheduleTest, StepsEightTimesPerWholeTenthOfASecond)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	// Open the feeder bank so that every step moves water.
	ASSERT_TRUE(Patch->DigAt(CellPoint(*Patch, 2.5, 4.5)));
	// A copy, taken after the dig so that it has the lowered bank. From here on it is stepped by
	// hand, apart from the patch.
	FPatchModel Reference = ModelOf(*Patch);
	// Counted after the dig, so that an upload made by the dig itself is not put down to the
	// frames.
	const int32 UploadsBefore = WaterUploads(*Patch);
	const FScheduleCase& Case = GetParam();
	// The accessor returns a reference, so this writes the patch's own backlog.
	FPatchTestAccess::TickBacklog(*Patch) = Case.StartBacklog;

	int32 ReferenceSteps = 0;
	int32 SteppedFrames = 0;
	for (size_t Frame = 0; Frame < Case.Frames.size(); ++Frame)
	{
		const int32 Before = ReferenceSteps;
		World->Tick(LEVELTICK_All, Case.Frames[Frame]);
		// StepsAfter holds running totals, so the reference only makes up the difference. For {8,
		// 16, 16} that is 8 steps, 8 more, then none.
		for (; ReferenceSteps < Case.StepsAfter[Frame]; ++ReferenceSteps)
		{
			Reference.Step(0.1);
		}
		// A frame counts once however many slices it ran: the 2 s frame takes 40 steps but adds
		// one upload.
		SteppedFrames += ReferenceSteps > Before ? 1 : 0;
		ExpectSameCells(ModelOf(*Patch), Reference);
	}
	// The water mesh is rebuilt once after each frame that stepped, and only then.
	EXPECT_EQ(WaterUploads(*Patch), UploadsBefore + SteppedFrames);
}

// The row names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores and wants no duplicates.
INSTANTIATE_TEST_SUITE_P(Frames, FScheduleTest, ::testing::ValuesIn(ScheduleCases),
	[](const ::testing::TestParamInfo<FScheduleCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FDemoBasinTest, ATwoSecondFrameLeavesOnlyTheRoundingRemainder)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();

	Patch->Tick(2.0f);

	// 0.5 less five times 0.1 in doubles.
	EXPECT_EQ(FPatchTestAccess::TickBacklog(*Patch), 0.5 - 0.1 - 0.1 - 0.1 - 0.1 - 0.1);
	// In doubles the backlog runs 0.5, 0.4, 0.30000000000000004, 0.20000000000000004,
	// 0.10000000000000003 and ends near 2.8e-17. The fifth slice still runs because the rounding
	// falls above 0.1, not below it.
	EXPECT_LT(FPatchTestAccess::TickBacklog(*Patch), 1e-16);
}

namespace
{
	// One dig and the one cell it is checked against.
	struct FDigCase
	{
		const char* Name;
		// Local point, metres.
		double X;
		double Y;
		bool bDug;
		// For a refused dig this is a cell that must keep its start bed; for a point off the grid
		// it is the nearest edge cell.
		int32 CellX;
		int32 CellY;
		double BedAfter;
	};

	// The cell is the whole-number part of the point, so (11.2, 4.9) is cell (11, 4), whose bed
	// goes from 0.3 to 0.05. Only x from 1 to 13 and y from 1 to 7 can be dug; the outer ring,
	// which holds the boundary cells, is refused. FarOutside has coordinates no int32 can hold,
	// and they must be refused as well.
	const FDigCase DigCases[] = {
		{"FeederBank", 2.5, 4.5, true, 2, 4, 0.05},
		{"OutletBank", 11.2, 4.9, true, 11, 4, 0.05},
		{"Basin", 7.5, 4.5, true, 7, 4, -0.9},
		{"FeederCellKeepsItsWater", 1.5, 4.5, true, 1, 4, -0.75},
		{"LowestCornerOfTheInnerCells", 1.0, 1.0, true, 1, 1, 0.3},
		{"HighestCornerOfTheInnerCells", 13.999, 7.999, true, 13, 7, 0.3},
		{"Row0", 7.5, 0.5, false, 7, 0, 0.55},
		{"Row8", 7.5, 8.5, false, 7, 8, 0.3},
		{"Column0", 0.5, 4.5, false, 0, 4, -0.5},
		{"Column14", 14.5, 4.5, false, 14, 4, -0.85},
		{"JustBelowColumn1", 0.999, 3.5, false, 0, 3, 0.55},
		{"OutsideTheBasin", -3.0, 4.5, false, 0, 4, -0.5},
		{"FarOutside", 1e30, -1e30, false, 0, 0, 0.55},
	};

	class FDigTest : public FDemoBasinTest, public ::testing::WithParamInterface<FDigCase>
	{
	};
}

TEST_P(FDigTest, LowersOneInnerCellBy25cm)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	// A copy, since ModelOf returns the live model that the dig is about to change.
	const FPatchModel Before = ModelOf(*Patch);
	const FDigCase& Case = GetParam();

	EXPECT_EQ(Patch->DigAt(CellPoint(*Patch, Case.X, Case.Y)), Case.bDug);

	const FPatchModel& After = ModelOf(*Patch);
	for (int32 Y = 0; Y < 9; ++Y)
	{
		for (int32 X = 0; X < 15; ++X)
		{
			const bool bTarget = X == Case.CellX && Y == Case.CellY;
			EXPECT_NEAR(After.CellRef(X, Y).Bed, bTarget ? Case.BedAfter : Before.CellRef(X, Y).Bed, 1e-12) << X << ", " << Y;
			// Digging moves the bed, not the water, so the level sinks with the bed. Feeder cell
			// (1, 4) keeps its 0.68 m3 while its bed drops to -0.75, which takes its level from
			// 0.18 to -0.07.
			EXPECT_EQ(After.CellRef(X, Y).Volume, Before.CellRef(X, Y).Volume) << X << ", " << Y;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Points, FDigTest, ::testing::ValuesIn(DigCases),
	[](const ::testing::TestParamInfo<FDigCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FDemoBasinTest, DiggingStopsAtMinus115)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	// A reference this time, so each dig in the loop shows through it.
	FPatchModel& Model = ModelOf(*Patch);
	const FVector Point = CellPoint(*Patch, 3.5, 2.5);

	// 0.55 in seven steps of 25 cm to -1.2, held at -1.15.
	const double Expected[] = {0.3, 0.05, -0.2, -0.45, -0.7, -0.95, -1.15};
	for (const double Bed : Expected)
	{
		EXPECT_TRUE(Patch->DigAt(Point));
		EXPECT_NEAR(Model.CellRef(3, 2).Bed, Bed, 1e-12);
	}
	// At the floor a dig reports failure and changes nothing. The bed is compared exactly because
	// it is set to the limit, not reached by subtraction.
	EXPECT_FALSE(Patch->DigAt(Point));
	EXPECT_EQ(Model.CellRef(3, 2).Bed, -1.15);
}

TEST_F(FDemoBasinTest, ACellAtMinus1IsDugToMinus115)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	FPatchModel& Model = ModelOf(*Patch);
	// SetBed places the beds directly, the last two on either side of the limit: -1.149999 lies on
	// it and is refused, -1.1499985 lies just above it and may still be dug.
	Model.SetBed(6, 6, -1.0);
	Model.SetBed(7, 6, -1.149999);
	Model.SetBed(8, 6, -1.1499985);

	EXPECT_TRUE(Patch->DigAt(CellPoint(*Patch, 6.5, 6.5)));
	// A full 25 cm would reach -1.25; the cut is shortened to end on the floor and still counts as
	// a dig.
	EXPECT_EQ(Model.CellRef(6, 6).Bed, -1.15);
	EXPECT_FALSE(Patch->DigAt(CellPoint(*Patch, 6.5, 6.5)));
	// The limit is "above -1.149999".
	EXPECT_FALSE(Patch->DigAt(CellPoint(*Patch, 7.5, 6.5)));
	EXPECT_EQ(Model.CellRef(7, 6).Bed, -1.149999);
	EXPECT_TRUE(Patch->DigAt(CellPoint(*Patch, 8.5, 6.5)));
	EXPECT_EQ(Model.CellRef(8, 6).Bed, -1.15);
}

TEST_F(FDemoBasinTest, AfterTheFeederBankIsDugWaterFlowsIntoIt)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	ASSERT_TRUE(Patch->DigAt(CellPoint(*Patch, 2.5, 4.5)));

	// As a float 0.1 is slightly more than the double 0.1, so this single frame completes one
	// slice of eight steps.
	World->Tick(LEVELTICK_All, 0.1f);

	// The dug bank lies at 0.05, under the feeder's level of 0.18, so water enters it. The next
	// bank is still at 0.3 and stays dry.
	EXPECT_GT(ModelOf(*Patch).CellRef(2, 4).Volume, 0.0);
	EXPECT_EQ(ModelOf(*Patch).CellRef(3, 4).Volume, 0.0);
}

TEST_F(FDemoBasinTest, UndugBanksHoldTheWaterStill)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	const FPatchModel Before = ModelOf(*Patch);

	// Five slices, 40 steps. The feeder stands at 0.18 against banks of 0.3, and both ends are
	// level with their outer water, so no step has anything to move.
	World->Tick(LEVELTICK_All, 0.5f);

	ExpectSameCells(ModelOf(*Patch), Before);
	EXPECT_EQ(FPatchTestAccess::DrainedVolume(*Patch), 0.0);
}

namespace
{
	// Level is bed plus volume. In the first row the feeder stands at -0.2, below 0.18, and the
	// outlet at -0.55, above -0.8. In the second they stand at 0.5 and -0.84, so both flows turn
	// round.
	struct FDrainCase
	{
		const char* Name;
		double FeederVolume;
		double OutletVolume;
	};

	// Feeder and outlet levels against their outer levels 0.18 and -0.8.
	const FDrainCase DrainCases[] = {
		{"OutletDrainsWhileTheFeederFills", 0.3, 0.3},
		{"FeederDrainsWhileTheOutletFills", 1.0, 0.01},
	};

	class FDrainTest : public FDemoBasinTest, public ::testing::WithParamInterface<FDrainCase>
	{
	};
}

TEST_P(FDrainTest, CountsOnlyOutflowThroughTheOutlet)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	FPatchModel& Model = ModelOf(*Patch);
	Model.SetCell(0, 4, -0.5, GetParam().FeederVolume);
	Model.SetCell(14, 4, -0.85, GetParam().OutletVolume);
	// Copied after both cells are set, so that patch and reference start from the same water.
	FPatchModel Reference = Model;

	double Outflow = 0.0;
	double OtherBoundaryFlow = 0.0;
	for (int32 Step = 0; Step < 8; ++Step)
	{
		Reference.Step(0.1);
		// Read after every step, because the list is taken as the transfers of that step alone.
		for (const FPatchTransfer& Transfer : Reference.Transfers)
		{
			// An index of -1 stands for the water outside the grid. Outflow from the feeder also
			// ends in -1, so the test on From is what keeps it out of the sum.
			if (Transfer.From == OutletCell && Transfer.To == -1)
			{
				Outflow += Transfer.Volume;
			}
			else if (Transfer.From == -1 || Transfer.To == -1)
			{
				OtherBoundaryFlow += Transfer.Volume;
			}
		}
	}
	// Without some flow through another boundary or inward at the outlet, a patch that counted
	// every boundary transfer would pass as well.
	ASSERT_GT(OtherBoundaryFlow, 0.0);

	World->Tick(LEVELTICK_All, 0.1f);

	EXPECT_EQ(FPatchTestAccess::DrainedVolume(*Patch), Outflow);
	// Model refers to the patch's live model, so it already holds the state after the frame.
	ExpectSameCells(Model, Reference);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, FDrainTest, ::testing::ValuesIn(DrainCases),
	[](const ::testing::TestParamInfo<FDrainCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FDemoBasinTest, DrainageAddsUpOverFrames)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	// The outlet starts at -0.85 + 0.3 = -0.55, a quarter of a metre above its outer level, so
	// that the second frame still has water to drain.
	ModelOf(*Patch).SetCell(14, 4, -0.85, 0.3);
	World->Tick(LEVELTICK_All, 0.1f);
	const double First = FPatchTestAccess::DrainedVolume(*Patch);
	ASSERT_GT(First, 0.0);

	World->Tick(LEVELTICK_All, 0.1f);

	EXPECT_GT(FPatchTestAccess::DrainedVolume(*Patch), First);
}

TEST_F(FDemoBasinTest, StatusLineShowsTheBasinDepthAndTheDrainedVolume)
{
	struct FStatusCase
	{
		// Cubic metres put into cell (7, 4). On 1 m2 the number is also the depth in metres, so
		// 0.4567 shows as 46 cm.
		double BasinVolume;
		double Drained;
		const TCHAR* Text;
	};
	const FStatusCase Cases[] = {
		{0.0, 0.0, TEXT("Basin depth: 0 cm    Outlet drained: 0.00 m3")},
		{0.4567, 2.3456, TEXT("Basin depth: 46 cm    Outlet drained: 2.35 m3")},
		{0.004, 0.004, TEXT("Basin depth: 0 cm    Outlet drained: 0.00 m3")},
		{1.5, 123.456, TEXT("Basin depth: 150 cm    Outlet drained: 123.46 m3")},
	};
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	for (const FStatusCase& Case : Cases)
	{
		// The other basin cells stay dry and no frame runs, so the depth shown comes from this
		// cell alone and is not averaged over the basin.
		ModelOf(*Patch).SetCell(7, 4, -0.65, Case.BasinVolume);
		FPatchTestAccess::DrainedVolume(*Patch) = Case.Drained;
		ExpectText(Patch->GetStatusText(), Case.Text);
	}
}

TEST_F(FDemoBasinTest, TheDemoBasinIgnoresTheBuildToolInputs)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	const FPatchModel Before = ModelOf(*Patch);
	// The feeder bank can be dug, as DigCases shows, so a refusal below is due to the tool and not
	// to the place.
	const FVector Point = CellPoint(*Patch, 2.5, 4.5);

	EXPECT_FALSE(Patch->FillAt(Point));
	EXPECT_FALSE(Patch->AdjustTool(1.0, true, 10.0));
	for (const EAimMode Mode : {EAimMode::Aim, EAimMode::Click, EAimMode::RightClick, EAimMode::Use, EAimMode::Hold,
			 EAimMode::Release})
	{
		// The ray starts 1 m above the point and goes straight down.
		EXPECT_FALSE(Patch->AimTool(Mode, Point + FVector(0.0, 0.0, 100.0), FVector(0.0, 0.0, -1.0)));
	}
	// These three calls are judged only by the cell comparison that follows.
	Patch->UseNearby();
	Patch->SelectTool(EBuildTool::Wall);
	Patch->ToggleHeightLock();
	ExpectSameCells(ModelOf(*Patch), Before);
}

TEST_F(FDemoBasinTest, TheGroundIsCookedAtOnceAndTheWaterCastsNoShadow)
{
	// The test calls neither BuildWorld nor BeginPlay, so these settings have to hold from the
	// spawn on.
	AQuillmoorPatch* Patch = SpawnBasin();
	UProceduralMeshComponent* Ground = FPatchTestAccess::Ground(*Patch);
	UProceduralMeshComponent* Water = FPatchTestAccess::Water(*Patch);

	EXPECT_EQ(Patch->GetRootComponent(), Ground);
	EXPECT_FALSE(Ground->bUseAsyncCooking) << "a dug cell's collision must stand in the frame of the dig";
	// Simple collision queries then use the mesh's own triangles, so they meet the dug shape.
	EXPECT_TRUE(Ground->bUseComplexAsSimpleCollision);
	// Attached to the ground, the water moves along when the basin is set down.
	EXPECT_EQ(Water->GetAttachParent(), Ground);
	// Traces and bodies pass through the water to the bed beneath it.
	EXPECT_EQ(Water->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Water->CastShadow);
}

TEST_F(FDemoBasinTest, OwnsOnlyItsGround)
{
	AQuillmoorPatch* Patch = SpawnPlayingBasin();

	EXPECT_TRUE(Patch->OwnsComponent(FPatchTestAccess::Ground(*Patch)));
	// The water mesh belongs to the same actor and hangs under the ground, yet the answer is no:
	// OwnsComponent asks about the ground mesh only.
	EXPECT_FALSE(Patch->OwnsComponent(FPatchTestAccess::Water(*Patch)));
	EXPECT_FALSE(Patch->OwnsComponent(nullptr));
}
