// The water surface on the demo valley, as the game sets it up and ticks it.
#include "RiverCentreline.h"
#include "ValleyReachFixture.h"
#include "WaterSurfaceTestScene.h"

#include <set>
#include <utility>

namespace
{
	using FCell = std::pair<int32, int32>;

	/** The cells whose centre lies under a triangle of the section, seen from above. */
	std::set<FCell> CoveredCells(const FProcMeshSectionData& Section)
	{
		std::set<FCell> Covered;
		for (int32 T = 0; T + 2 < Section.Triangles.Num(); T += 3)
		{
			const FVector& A = Section.Vertices[Section.Triangles[T]];
			const FVector& B = Section.Vertices[Section.Triangles[T + 1]];
			const FVector& C = Section.Vertices[Section.Triangles[T + 2]];
			// The grid starts at -37800 cm, 504 cells of 75 cm west of the origin. The floor keeps
			// places outside it apart: -37810 gives -1, where a plain cast would give 0.
			const auto Cell = [](double Cm) { return static_cast<int32>(std::floor((Cm + 37800.0) / 75.0)); };
			for (int32 Y = Cell(std::min({A.Y, B.Y, C.Y})); Y <= Cell(std::max({A.Y, B.Y, C.Y})); ++Y)
			{
				for (int32 X = Cell(std::min({A.X, B.X, C.X})); X <= Cell(std::max({A.X, B.X, C.X})); ++X)
				{
					const double Px = (X + 0.5) * 75.0 - 37800.0;
					const double Py = (Y + 0.5) * 75.0 - 37800.0;
					const auto Side = [Px, Py](const FVector& P, const FVector& Q)
					{
						return (Q.X - P.X) * (Py - P.Y) - (Q.Y - P.Y) * (Px - P.X);
					};
					const double S0 = Side(A, B);
					const double S1 = Side(B, C);
					const double S2 = Side(C, A);
					// Three sides of one sign put the centre inside for either winding. A centre
					// on an edge gives 0 and counts for both neighbouring triangles, so no gap
					// opens between them; the set drops the duplicate.
					if ((S0 >= 0.0 && S1 >= 0.0 && S2 >= 0.0) || (S0 <= 0.0 && S1 <= 0.0 && S2 <= 0.0))
					{
						Covered.insert({X, Y});
					}
				}
			}
		}
		return Covered;
	}

	class WaterSurfaceValleyTest : public ValleyReachTest
	{
	protected:
		void SetUpTheGame()
		{
			// The helper returns void because ASSERT_TRUE leaves it on failure, before play
			// begins.
			LoadBuiltValley();
			ASSERT_TRUE(Reach->BuildWorld());
			World->NotifyBeginPlay();
		}

		const FProcMeshSectionData* Surface() const { return Access::Water(*Reach)->GetSectionData(0); }
		int32 SurfaceUploads() const { return Access::Water(*Reach)->GetSectionCallCounts(0).Creates; }
		FPatchModel& Model() { return *Access::WorldModel(*Reach); }
	};
}

TEST_F(WaterSurfaceValleyTest, AfterTheSetUpSectionZeroCoversTheRiverBand)
{
	SetUpTheGame();
	ASSERT_NE(Surface(), nullptr);
	EXPECT_EQ(SurfaceUploads(), 1) << "the set-up's own rebuild";
	EXPECT_TRUE(IsWellFormed(*Surface()));
	EXPECT_TRUE(WindsUpward(*Surface()));
	// IsWellFormed accepts an empty UV2, so this is what demands that the channel is filled.
	EXPECT_EQ(Surface()->UV2.Num(), Surface()->Vertices.Num());

	const std::set<FCell> Covered = CoveredCells(*Surface());
	int32 Wet = 0;
	int32 WetCovered = 0;
	for (int32 Row = 0; Row < 1008; ++Row)
	{
		// The table holds offsets from column 504, the middle of the 1008 columns.
		const int32 Centre = 504 + RiverCentreline[Row];
		EXPECT_TRUE(Covered.count({Centre, Row})) << "the river's centre on row " << Row;
		for (int32 X = Centre - 9; X <= Centre + 9; ++X)
		{
			if (Model().Depth(X, Row) >= 0.05)
			{
				++Wet;
				WetCovered += Covered.count({X, Row}) ? 1 : 0;
			}
		}
	}
	// With no wet cell the share below would hold as 0 >= 0, so enough of them must exist first.
	// With 5001, at least 4751 must be covered.
	EXPECT_GT(Wet, 5000);
	EXPECT_GE(WetCovered, Wet * 0.95) << "the water a few centimetres deep and more shows";
	for (const FCell& Cell : Covered)
	{
		// CoveredCells can return rows off the grid, such as -1, which must not index the table.
		const int32 Row = FMath::Clamp(Cell.second, 0, 1007);
		// Two columns more than the 9 searched above are allowed on each side.
		EXPECT_LE(FMath::Abs(Cell.first - (504 + RiverCentreline[Row])), 11)
			<< "water drawn outside the band and its fringe at " << Cell.first << ", " << Cell.second;
	}
}

TEST_F(WaterSurfaceValleyTest, SectionZeroIsRebuiltEveryFifthOfASecondOfGameTime)
{
	SetUpTheGame();
	const int32 AfterSetUp = SurfaceUploads();
	const TArray<FVector> Before = Surface()->Vertices;
	// Four frames of 0.05 s make one interval: the integer division expects nothing new in frames
	// 1 to 3 and one upload in frame 4.
	for (int32 Frame = 1; Frame <= 12; ++Frame)
	{
		World->Tick(LEVELTICK_All, 0.05f);
		EXPECT_EQ(SurfaceUploads(), AfterSetUp + Frame / 4) << "frame " << Frame;
	}
	// The 12 frames before end on a whole interval, after 3 uploads, so here every second frame
	// adds one.
	for (int32 Frame = 1; Frame <= 6; ++Frame)
	{
		World->Tick(LEVELTICK_All, 0.1f);
		EXPECT_EQ(SurfaceUploads(), AfterSetUp + 3 + Frame / 2) << "frame " << Frame << " of 0.1 s";
	}
	EXPECT_FALSE(Surface()->Vertices == Before) << "the surface follows the stepping water";
	EXPECT_TRUE(IsWellFormed(*Surface()));
}

TEST_F(WaterSurfaceValleyTest, ADugChannelBesideTheRiverShowsWaterOnceItFills)
{
	SetUpTheGame();
	// The first dry cell east of the water on row 150, and two more beyond it.
	const int32 Row = 150;
	int32 First = -1;
	// The bound on First ends the search at the first match; without one it stays -1 and the
	// assertion below stops the test.
	for (int32 X = 400; X < 700 && First < 0; ++X)
	{
		if (Model().Depth(X - 1, Row) >= 0.1 && Model().Depth(X, Row) == 0.0)
		{
			First = X;
		}
	}
	ASSERT_GE(First, 0);
	// Dug until each bed lies well under the river's level; the bank rises steeply.
	const double Level = Model().SurfaceLevel(First - 1, Row);
	for (int32 X = First; X < First + 3; ++X)
	{
		const FVector Point((X + 0.5) * 75.0 - 37800.0, (Row + 0.5) * 75.0 - 37800.0, 0.0);
		// Each cell gets ten digs at most to bring its bed 20 cm under a level read before the
		// digging began; the assertion after the loop catches a bed still too high.
		for (int32 Dig = 0; Dig < 10 && Model().CellRef(X, Row).Bed > Level - 0.2; ++Dig)
		{
			ASSERT_TRUE(Reach->DigAt(Point));
		}
		ASSERT_LT(Model().CellRef(X, Row).Bed, Level - 0.2);
	}
	// One tick of 0.2 s is a full rebuild interval, so the surface is drawn anew before the water
	// has reached the third cell.
	World->Tick(LEVELTICK_All, 0.2f);
	EXPECT_FALSE(CoveredCells(*Surface()).count({First + 2, Row})) << "the channel's far end is still dry";

	for (int32 Frame = 0; Frame < 100; ++Frame)
	{
		World->Tick(LEVELTICK_All, 0.1f);
	}
	const std::set<FCell> Covered = CoveredCells(*Surface());
	for (int32 X = First; X < First + 3; ++X)
	{
		// The model's own depth is checked first, so that a channel that failed to fill is not
		// taken for a surface that failed to show it.
		ASSERT_GE(Model().Depth(X, Row), 0.05) << "the channel filled at " << X;
		EXPECT_TRUE(Covered.count({X, Row})) << "its water shows at " << X;
	}
}

TEST_F(WaterSurfaceValleyTest, TheShortcutsChangeNothingOnTheValleyInTheSun)
{
	SetUpTheGame();
	// A few frames: the sky points the glint at the sun, and the river flows and spreads a little.
	for (int32 Frame = 0; Frame < 5; ++Frame)
	{
		World->Tick(LEVELTICK_All, 0.1f);
	}
	// Without the climate and a glint direction the comparison would not be the one in the sun
	// that this test is for.
	ASSERT_TRUE(Access::bClimateOn(*Reach));
	ASSERT_FALSE(Access::GlintDirection(*Reach).IsNearlyZero());
	EXPECT_TRUE(RebuildsAlikeWithAndWithoutShortcuts(*Reach, 50000));
}
