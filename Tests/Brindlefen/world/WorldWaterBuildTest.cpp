/*
 * Runs the world water build over a 1009 by 1009 vertex height grid and checks the resulting cell
 * model against values worked out here from the same heights. The fixture prepares the reach, the
 * landscape and the river profile. A test may then change the command line, the profile, the
 * height edits or the scene before it calls the build, and reads the results through the Access
 * helpers. Heights and profile entries are in centimetres, while the model's beds, levels and
 * depths are in metres. Failing builds must return false and leave no world model behind.
 */
#include "LandscapeHeightfieldCollisionComponent.h"
#include "Misc/CommandLine.h"
#include "Misc/Paths.h"
#include "RicePaddyShapes.h"
#include "RiverCentreline.h"
#include "TraceObstacle.h"
#include "ValleyGrid.h"
#include "WaterReachFixture.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
	/**
	 * The world water build over the demo valley's height grid, with a landscape
	 * made from the same grid and a profile 24 cm over the river's centre line.
	 */
	class WorldWaterBuildTest : public WaterReachTest
	{
	protected:
		void SetUp() override
		{
			WaterReachTest::SetUp();
			// The command line and project directory are global state, so both are set again for
			// each test. Otherwise a carving switch or scratch directory from an earlier test
			// would carry over.
			FCommandLine::Set(TEXT(""));
			FPaths::SetProjectDir(TEXT(BRINDLEFEN_DEFAULT_PROJECT_DIR));
			Stored = ValleyGrid::StoredHeights(BRINDLEFEN_DEFAULT_PROJECT_DIR);
			ASSERT_EQ(Stored.size(), 1009u * 1009u);
			BuildReach([this](int32 I, int32 J) { return Stored[I + J * 1009]; }, false);
			// Emptied after the reach is built, so that a full grid seen after Build() was loaded
			// from the project's file.
			Access::HeightGrid(*Reach).Empty();
			Profile.SetNumUninitialized(1009);
			for (int32 J = 0; J < 1009; ++J)
			{
				// There is one more vertex row than there are cell rows, so profile entry 1008
				// reuses the centre column of row 1007.
				Profile[J] = Height(504 + RiverCentreline[FMath::Min(J, 1007)], J) + 24.0;
			}
		}

		double Height(int32 I, int32 J) const { return GridCm(Stored[I + J * 1009]); }

		double ExpectedBed(int32 X, int32 Y) const
		{
			// A cell's bed is the mean of its four corner vertices, in metres: a quarter of the
			// sum, divided by 100, is the factor 0.0025. The tests compare beds exactly, and
			// adding the corners in another order can change the last bit.
			return 0.0025 * (Height(X + 1, Y) + Height(X, Y) + Height(X + 1, Y + 1) + Height(X, Y + 1));
		}

		double ExpectedLevel(int32 Y) const
		{
			// Rows 284 to 295 follow a straight line in Y instead of the profile. Elsewhere the
			// level is the mean of the row's two profile entries, with 0.005 halving the sum and
			// turning centimetres into metres.
			return Y >= 284 && Y <= 295 ? Y * 0.02018333333333326 + 1.8899250000000212
										: (Profile[Y] + Profile[Y + 1]) * 0.005;
		}

		bool Build() { return Access::BuildWorldWater(*Reach, Profile); }

		std::vector<int32> Stored;
		TArray<double> Profile;
	};

	/** A project directory whose height grid file holds Bytes. */
	class FScratchProject
	{
	public:
		explicit FScratchProject(const std::vector<char>& Bytes)
		{
			// The process id keeps test processes that run at the same time out of each other's
			// directory.
			Dir = std::filesystem::temp_directory_path() / ("water-scratch-" + std::to_string(getpid()));
			const std::filesystem::path Exports = Dir / "SourceArt/Transfer/HeightR2/Extracted/exports";
			std::filesystem::create_directories(Exports);
			// The stream is a temporary, so the file is flushed and closed at the end of this
			// statement, before a build can read it.
			std::ofstream(Exports / "Height_SouthFirst.r16", std::ios::binary).write(Bytes.data(), Bytes.size());
		}
		~FScratchProject() { std::filesystem::remove_all(Dir); }
		FString ProjectDir() const { return FString(UTF8_TO_TCHAR((Dir.string() + "/").c_str())); }

	private:
		std::filesystem::path Dir;
	};
}

TEST_F(WorldWaterBuildTest, TheRiverBandStartsAtTheProfileLevelAndTheEndsExchangeWithTheOutside)
{
	ASSERT_TRUE(Build());
	const FPatchModel& Model = *Access::WorldModel(*Reach);
	ASSERT_EQ(Model.Width, 1008);
	ASSERT_EQ(Model.Height, 1008);
	EXPECT_EQ(Model.CellArea, 0.5625);
	EXPECT_TRUE(Model.bSparse);

	// Filled by the loop in row-major order, because the model's lists are compared element by
	// element.
	std::vector<int32> Wet;
	std::vector<FPatchBoundary> Boundaries;
	int32 Mismatches = 0;
	for (int32 Y = 0; Y < 1008; ++Y)
	{
		const int32 Centre = 504 + RiverCentreline[Y];
		for (int32 X = 0; X < 1008; ++X)
		{
			const double Bed = ExpectedBed(X, Y);
			// Water starts within nine columns of the centre, and ground above the level counts as
			// zero depth, not negative.
			const double Depth = std::abs(X - Centre) <= 9 ? std::max(ExpectedLevel(Y) - Bed, 0.0) : 0.0;
			const FPatchCell& Cell = Model.CellRef(X, Y);
			if (Cell.Bed != Bed || Cell.Volume != Depth * 0.5625)
			{
				EXPECT_LT(++Mismatches, 5) << X << ", " << Y << ": " << Cell.Bed << " " << Cell.Volume;
			}
			// A cell counts as active by its volume, in cubic metres, so a film of up to 1e-8 is
			// left out.
			if (Depth * 0.5625 > 1e-8)
			{
				Wet.push_back(X + Y * 1008);
			}
			// End cells need more than 1.5 cm of water to get a boundary, which is far stricter
			// than the test for being active.
			if (Depth > 0.015 && (Y == 0 || Y == 1007))
			{
				Boundaries.push_back({X + Y * 1008, (Y == 0 ? Profile[0] : Profile[1008]) / 100.0, Bed - 2.5, 1.0});
			}
		}
	}
	EXPECT_EQ(Mismatches, 0);
	EXPECT_EQ(Model.Active, Wet) << "the wet cells, in row-major order";

	ASSERT_EQ(Model.Boundaries.size(), Boundaries.size());
	for (std::size_t Index = 0; Index < Boundaries.size(); ++Index)
	{
		EXPECT_EQ(Model.Boundaries[Index].Cell, Boundaries[Index].Cell);
		EXPECT_EQ(Model.Boundaries[Index].OuterLevel, Boundaries[Index].OuterLevel);
		EXPECT_EQ(Model.Boundaries[Index].Sill, Boundaries[Index].Sill);
		EXPECT_EQ(Model.Boundaries[Index].Conductance, 1.0);
	}
	// The band of row 0 lies on columns 540 to 558 around column 549, and of row 1007 on 427 to 445.
	int32 FirstRow = 0;
	int32 LastRow = 0;
	for (const FPatchBoundary& Boundary : Model.Boundaries)
	{
		const int32 X = Boundary.Cell % 1008;
		if (Boundary.Cell < 1008)
		{
			++FirstRow;
			EXPECT_TRUE(X >= 540 && X <= 558) << X;
		}
		else
		{
			++LastRow;
			EXPECT_TRUE(X >= 427 && X <= 445) << X;
		}
	}
	EXPECT_GT(FirstRow, 0);
	EXPECT_GT(LastRow, 0);
	// The profile stands 24 cm over the centre vertices but the bed averages four corners, hence
	// the 2 cm tolerance.
	EXPECT_NEAR(Model.Depth(549, 0), 0.24, 0.02) << "24 cm deep at the centre of the end row";
}

TEST_F(WorldWaterBuildTest, TheRicePaddySwitchAloneCarvesNothing)
{
	FCommandLine::Set(TEXT("-BasinRicePaddies"));
	ASSERT_TRUE(Build());
	EXPECT_EQ(Access::HeightEdits(*Reach).Num(), 0);
	EXPECT_EQ(Access::RicePlants(*Reach), nullptr);
}

TEST_F(WorldWaterBuildTest, CarvedPaddiesStartDryAndTheCellsBesideThemTakeTheCarvedBeds)
{
	FCommandLine::Set(TEXT("-BasinBuild -BasinRicePaddies"));
	ASSERT_TRUE(Build());
	ASSERT_NE(Access::RicePlants(*Reach), nullptr);
	ASSERT_GT(Access::HeightBaselines(*Reach).Num(), 0);
	const FPatchModel& Model = *Access::WorldModel(*Reach);
	int32 DryPaddyCells = 0;
	for (int32 Y = 240; Y < 295; ++Y)
	{
		for (int32 X = 470; X < 532; ++X)
		{
			// Beds are worked out from the reach's current vertex heights here, since
			// ExpectedBed() reads the stored grid, which has no carving in it.
			const double Bed = 0.0025
				* (Access::VertexHeight(*Reach, X + 1, Y) + Access::VertexHeight(*Reach, X, Y)
					+ Access::VertexHeight(*Reach, X + 1, Y + 1) + Access::VertexHeight(*Reach, X, Y + 1));
			EXPECT_EQ(Model.CellRef(X, Y).Bed, Bed) << X << ", " << Y;
			if (RicePaddyShapes::PaddyIndexAt(X + 0.5, Y + 0.5, 1.15) != -1)
			{
				++DryPaddyCells;
				EXPECT_EQ(Model.CellRef(X, Y).Volume, 0.0) << X << ", " << Y;
			}
		}
	}
	// Guards against the loop passing because it met hardly any paddy cells.
	EXPECT_GT(DryPaddyCells, 400);
}

TEST_F(WorldWaterBuildTest, AHeightFileOneByteShortLeavesTheReachAsItWas)
{
	// A full file holds 1009 * 1009 two-byte heights, 2036162 bytes.
	std::vector<char> Bytes(2036161, 0);
	const FScratchProject Project(Bytes);
	FPaths::SetProjectDir(Project.ProjectDir());
	// A marker value: a build that cleared or refilled the grid before checking the file would
	// lose it.
	Access::HeightGrid(*Reach).Add(1234);

	EXPECT_FALSE(Build());
	ASSERT_EQ(Access::HeightGrid(*Reach).Num(), 1) << "the grid is not touched";
	EXPECT_EQ(Access::HeightGrid(*Reach)[0], 1234);
	EXPECT_EQ(Access::WorldModel(*Reach), nullptr);
	// No ground probe was traced, so the build gave up before that stage.
	EXPECT_EQ(World->GetTraceCount(FName(TEXT("CheckWorldWaterBed"))), 0);
}

TEST_F(WorldWaterBuildTest, AProbeThatFindsNoGroundFailsTheBuildWithTheGridLoaded)
{
	// Tile (7, 7) without collision: its first probe, (923, 887), is the 143rd, and the probes stop there.
	Access::LandscapeTiles(*Reach)[FIntPoint(7, 7)]->GetCollisionComponent()->SetCollisionEnabled(
		ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Build());
	// Twelve full rows of 11 probes and the 11 of the thirteenth: the failing probe is counted
	// too.
	EXPECT_EQ(World->GetTraceCount(FName(TEXT("CheckWorldWaterBed"))), 12 * 11 + 11);
	EXPECT_EQ(Access::HeightGrid(*Reach).Num(), 1009 * 1009);
	EXPECT_EQ(Access::WorldModel(*Reach), nullptr);
}

TEST_F(WorldWaterBuildTest, ABoxOverTheLastProbeFailsTheBuildAtThe154thTrace)
{
	// The last probe is vertex (923, 958); the box stands 10 m over its ground.
	ATraceObstacle* Box = World->SpawnActor<ATraceObstacle>(
		FVector(923 * 75.0 - 37800.0, 958 * 75.0 - 37800.0, Height(923, 958) + 1000.0), FRotator(0.0, 0.0, 0.0));
	Box->Box->SetBoxExtent(FVector(20.0, 20.0, 20.0));
	EXPECT_FALSE(Build());
	EXPECT_EQ(World->GetTraceCount(FName(TEXT("CheckWorldWaterBed"))), 154);
	EXPECT_EQ(Access::WorldModel(*Reach), nullptr);
}

TEST_F(WorldWaterBuildTest, AnEndRowWithoutWaterDestroysTheNewModel)
{
	// The level of row 0 is the mean of these two entries, so both must drop to put it under the
	// bed.
	Profile[0] = Height(549, 0) - 50.0;
	Profile[1] = Height(549, 1) - 50.0;
	EXPECT_FALSE(Build());
	EXPECT_EQ(Access::WorldModel(*Reach), nullptr);
}

TEST_F(WorldWaterBuildTest, AnEndExchangesWithTheOutsideOnlyThroughCellsDeeperThanOneAndAHalfCentimetres)
{
	enum class EEndWater
	{
		Dry,
		DeepestOneCentimetre,
		OneCellDeeper,
	};
	struct FCase
	{
		int32 Row;
		EEndWater Water;
		bool bBuilt;
	};
	// The failing cases run before the first success, so their null check cannot meet a model
	// built by an earlier case.
	const FCase Cases[] = {
		{1007, EEndWater::Dry, false},
		{0, EEndWater::DeepestOneCentimetre, false},
		{1007, EEndWater::DeepestOneCentimetre, false},
		{0, EEndWater::OneCellDeeper, true},
		{1007, EEndWater::OneCellDeeper, true},
	};
	// Each case overwrites two entries, so the profile is restored from this copy first. The
	// height edits are cleared for the same reason.
	const TArray<double> Shaped = Profile;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "row " << Case.Row << ", case " << static_cast<int32>(Case.Water));
		// The lowest bed of the row's band.
		const int32 Centre = 504 + RiverCentreline[Case.Row];
		int32 Lowest = Centre - 9;
		for (int32 X = Centre - 8; X <= Centre + 9; ++X)
		{
			Lowest = ExpectedBed(X, Case.Row) < ExpectedBed(Lowest, Case.Row) ? X : Lowest;
		}
		const double LowestBed = ExpectedBed(Lowest, Case.Row);
		// The row's level is the mean of its two profile entries, in metres.
		double Level = LowestBed - 0.5;
		Access::HeightEdits(*Reach).Reset();
		if (Case.Water == EEndWater::DeepestOneCentimetre)
		{
			Level = LowestBed + 0.01;
		}
		else if (Case.Water == EEndWater::OneCellDeeper)
		{
			// The lowest cell's corners 4 cm down: its neighbours go down 2 cm at most, so
			// it alone stands 1.6 cm deep and they stay dry.
			for (const FIntPoint& Corner : {FIntPoint(Lowest, Case.Row), FIntPoint(Lowest + 1, Case.Row),
					 FIntPoint(Lowest, Case.Row + 1), FIntPoint(Lowest + 1, Case.Row + 1)})
			{
				Access::HeightEdits(*Reach).Add(Corner, -4.0);
			}
			// All four corners sink, so the bed drops the full 4 cm and the water is 1.6 cm deep,
			// just over the limit. A neighbour sharing two corners has its bed at LowestBed - 0.02
			// or higher, while the level is LowestBed - 0.024.
			Level = LowestBed - 0.04 + 0.016;
		}
		Profile = Shaped;
		Profile[Case.Row] = 100.0 * Level;
		Profile[Case.Row + 1] = 100.0 * Level;

		EXPECT_EQ(Build(), Case.bBuilt);
		if (Case.bBuilt)
		{
			int32 OnTheRow = 0;
			for (const FPatchBoundary& Boundary : Access::WorldModel(*Reach)->Boundaries)
			{
				OnTheRow += Boundary.Cell / 1008 == Case.Row ? 1 : 0;
			}
			EXPECT_EQ(OnTheRow, 1);
		}
		else
		{
			EXPECT_EQ(Access::WorldModel(*Reach), nullptr);
		}
	}
}

TEST_F(WorldWaterBuildTest, ARowFloodedOverItsBanksHoldsWaterOnlyInTheNineteenColumnsOfItsBand)
{
	const int32 Row = 500;
	const int32 Centre = 504 + RiverCentreline[Row];
	// With the level 50 m over the ground, dry cells can come from the band's limit but not from
	// high banks. The loop looks three columns past the band on both sides.
	Profile[Row] = Profile[Row + 1] = Height(Centre, Row) + 5000.0;
	ASSERT_TRUE(Build());
	const FPatchModel& Model = *Access::WorldModel(*Reach);
	for (int32 X = Centre - 12; X <= Centre + 12; ++X)
	{
		EXPECT_EQ(Model.CellRef(X, Row).Volume > 0.0, FMath::Abs(X - Centre) <= 9) << X;
	}
}

TEST_F(WorldWaterBuildTest, ACarvingThatFailsDestroysTheNewModel)
{
	FCommandLine::Set(TEXT("-BasinBuild -BasinRicePaddies"));
	// A box over paddy tile (3, 1), clear of the probes: the tile's ground cannot be traced.
	World->SpawnActor<ATraceObstacle>(FVector(-4725.0, -23625.0, 5000.0), FRotator(0.0, 0.0, 0.0));
	// The box stands over vertex (441, 189): -4725 / 75 + 504 and -23625 / 75 + 504.
	EXPECT_FALSE(Build());
	EXPECT_EQ(Access::WorldModel(*Reach), nullptr);
	EXPECT_EQ(Access::RicePlants(*Reach), nullptr);
}
