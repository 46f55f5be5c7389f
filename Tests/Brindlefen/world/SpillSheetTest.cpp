#include "WaterSurfaceTestScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
	/** World x or y of grid vertex I, cm. */
	double V(int32 I)
	{
		// Vertex 504 lies at the origin, as 504 * 75 = 37800; the test wall's line, V(101), is at
		// -30225.
		return I * 75.0 - 37800.0;
	}

	// Smoothstep: 0 up to A, 1 from B on, level at both ends, and 0.5 halfway. A and B must
	// differ, since their distance is the divisor.
	double Smooth(double X, double A, double B)
	{
		const double T = std::clamp((X - A) / (B - A), 0.0, 1.0);
		return T * T * (3.0 - 2.0 * T);
	}

	// Nothing for a drop of 3 cm or less, then linear up to 1 at 22 cm; a drop of 4 cm gives 1/19.
	double Ramp(double X)
	{
		return X <= 3.0 ? 0.0 : std::min((X - 3.0) / 19.0, 1.0);
	}

	/** What the sheet of a wall falling toward +x should be, from its crest, fall, landing and strength. */
	struct FExpectedSheet
	{
		FVector2D Upstream[2];
		FVector2D Downstream[2];
		double TopCm = 0.0;
		double CrestZ[2] = {0.0, 0.0};
		double Throw = 0.0;
		double Land = 0.0;
		double Drop = 0.0;
		double Strength = 0.0;
		double Trickle = 0.0;
		double Opacity = 0.0;
	};

	/** The sheet's 16 vertices from First: the upstream crest row, then the parabola from the crest to the landing. */
	void ExpectSheet(const FMeshSectionBuffers& Buffers, int32 First, const FExpectedSheet& E)
	{
		for (int32 Row = -1; Row <= 6; ++Row)
		{
			const double T = std::max(Row / 6.0, 0.0);
			for (int32 Side = 0; Side < 2; ++Side)
			{
				const int32 Index = First + 2 * (Row + 1) + Side;
				const FVector& P = Buffers.Vertices[Index];
				const double StartZ = (E.TopCm + 0.8) + (E.CrestZ[Side] - (E.TopCm + 0.8)) * 0.75;
				if (Row < 0)
				{
					EXPECT_EQ(P.X, E.Upstream[Side].X);
					EXPECT_EQ(P.Y, E.Upstream[Side].Y);
					EXPECT_NEAR(P.Z, E.CrestZ[Side], 1e-9) << Side;
				}
				else
				{
					EXPECT_NEAR(P.X, E.Downstream[Side].X + E.Throw * T, 1e-9) << Row;
					EXPECT_EQ(P.Y, E.Downstream[Side].Y);
					EXPECT_NEAR(P.Z, StartZ + (E.Land - StartZ) * T * T, 1e-9) << Row << " " << Side;
				}
				const FVector Slope(2.0 * (StartZ - E.Land) * T, 0.0, E.Throw);
				EXPECT_TRUE(Buffers.Normals[Index].Equals(Slope / Slope.Size(), 1e-12)) << Row;
				const FLinearColor& Colour = Buffers.VertexColors[Index];
				EXPECT_FLOAT_EQ(Colour.R, static_cast<float>(E.Trickle * E.Drop)) << Row;
				EXPECT_FLOAT_EQ(Colour.G, static_cast<float>(0.55 + 0.4 * E.Strength));
				EXPECT_FLOAT_EQ(Colour.B, static_cast<float>(E.Opacity * T * T * E.Drop * 0.4)) << Row;
				EXPECT_FLOAT_EQ(Colour.A, static_cast<float>(E.Strength * E.Drop));
			}
		}
	}

	double TriangleArea(const FVector& P0, const FVector& P1, const FVector& P2)
	{
		return 0.5 * std::abs((P1.X - P0.X) * (P2.Y - P0.Y) - (P1.Y - P0.Y) * (P2.X - P0.X));
	}

	/** The area of a section's triangles whose middle lies over cell (C, R). */
	double AreaOverCell(const FProcMeshSectionData& Section, int32 C, int32 R)
	{
		double Area = 0.0;
		for (int32 T = 0; T < Section.Triangles.Num(); T += 3)
		{
			const FVector& P0 = Section.Vertices[Section.Triangles[T]];
			const FVector& P1 = Section.Vertices[Section.Triangles[T + 1]];
			const FVector& P2 = Section.Vertices[Section.Triangles[T + 2]];
			// A triangle counts whole for the cell that holds its centroid, so the sum is the
			// covered area of the cell only while triangles end at cell borders.
			const FVector Centre = (P0 + P1 + P2) / 3.0;
			if (Centre.X > V(C) && Centre.X < V(C + 1) && Centre.Y > V(R) && Centre.Y < V(R + 1))
			{
				Area += TriangleArea(P0, P1, P2);
			}
		}
		return Area;
	}

	const TCHAR* const DefaultSwitches = TEXT(" -NativeRiverReach -WorldWater -BasinBuild -BasinFlowLook "
		"-WorldWaterStitchedShore -WorldWaterFineShore -BasinGradeBrush -BasinFreeBuild -BasinSpillSheets "
		"-BasinRicePaddies -BasinClimate");

	/**
	 * A wall on the face between cells (100, 100) and (101, 100), its crest at
	 * -560 cm; water at -555 cm behind it and -590 cm in front, the ground at
	 * -600 cm, and water pouring over it toward +x.
	 */
	class SpillSheetTest : public WaterSurfaceTest
	{
	protected:
		static constexpr double TopCm = -560.0;
		// Cells are numbered row by row, 1008 to a row: + 1 steps to the next cell in x, + 1008 to
		// the next in y.
		static constexpr int32 Upstream = 100 + 100 * 1008;
		static constexpr int32 Downstream = 101 + 100 * 1008;

		/** The wall is the grid piece, or with CrestCm a free wall that long from the face's lower end. */
		FBarrierKey PlaceSpillScene(
			double DownstreamDepthM = 0.2, double CrestCm = 0.0, double DownstreamBedM = DefaultBedM)
		{
			FBarrierKey Wall;
			if (CrestCm > 0.0)
			{
				Wall = PlaceFreePiece(FVector2D(V(101), V(100)), FVector2D(V(101), V(100) + CrestCm), TopCm, {});
				for (int32 Row = 100; V(Row) < V(100) + CrestCm; ++Row)
				{
					const FBarrierKey Face{101, Row, 1};
					Access::BarrierPieces(*Reach).FindChecked(Wall).BlockedFaces.Add(Face);
					Access::FaceOwners(*Reach).Add(Face, Wall);
				}
			}
			else
			{
				Wall = PlaceGridPiece(100, 100, 101, 100);
				Access::BarrierPieces(*Reach).FindChecked(Wall).TopCm = TopCm;
			}
			SetWater(100, 100, 0.55);
			SetWater(101, 100, DownstreamDepthM, DownstreamBedM);
			return Wall;
		}

		// Queues the volume in m3 that crossed between two cells in one 0.1 s model step, so 0.001
		// means 0.01 m3/s. An index of -1 is outside the grid. The list outlives a rebuild, so
		// unless it is cleared the next rebuild counts the same transfers again.
		void Transfer(int32 From, int32 To, double Volume) { Model().Transfers.push_back({From, To, Volume}); }

		FMeshSectionBuffers& Sheets() { return Access::WaterSurfaceTables(*Reach).SheetBuffers; }
		TArray<FSpillSheet>& SheetList() { return Access::WaterSurfaceTables(*Reach).SpillSheetList; }
		// Null when the piece has no state. The pointer leads into a map that a rebuild changes,
		// so look the state up afresh afterwards.
		FSpillSheetState* State(const FBarrierKey& Key) { return Access::SpillSheets(*Reach).Find(Key); }
		double Level(int32 C, int32 R) { return Model().SurfaceLevel(C, R) * 100.0; }

		/** The ground at a point, over the triangle of its cell that holds it. */
		double GroundAt(const FVector2D& P) const
		{
			const double Gx = (P.X + 37800.0) / 75.0;
			const double Gy = (P.Y + 37800.0) / 75.0;
			const int32 I = static_cast<int32>(std::floor(Gx));
			const int32 J = static_cast<int32>(std::floor(Gy));
			const double Fx = Gx - I;
			const double Fy = Gy - J;
			return Fx >= Fy ? (Fx - Fy) * Ground(I + 1, J) + (1.0 - Fx) * Ground(I, J) + Fy * Ground(I + 1, J + 1)
							: (Fy - Fx) * Ground(I, J + 1) + (1.0 - Fy) * Ground(I, J) + Fx * Ground(I + 1, J + 1);
		}
	};

	struct FThresholdCase
	{
		const char* Name;
		/** Water in front of the wall, m deep over a bed at -610 cm. */
		double DownstreamDepthM;
		/** The volume over the crest in the model step, m3. */
		double Volume;
		/** Raise the ground where the sheet lands to this, cm; 0 leaves it. */
		double LandingGroundCm;
		bool bSheet;
		bool bState;
		/** A free wall this long instead of the grid piece, cm; 0 keeps the grid piece. */
		double CrestCm = 0.0;
	};

	// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
	// FThresholdCase; without it a failing case would be printed as raw bytes.
	void PrintTo(const FThresholdCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class SpillSheetThresholdTest : public SpillSheetTest, public testing::WithParamInterface<FThresholdCase>
	{
	};

	struct FDirectionlessCase
	{
		const char* Name;
		/** The volumes across the wall toward +x and back in the model step, m3. */
		double Forward;
		double Back;
	};

	void PrintTo(const FDirectionlessCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class SpillSheetDirectionlessTest : public SpillSheetTest, public testing::WithParamInterface<FDirectionlessCase>
	{
	};

	struct FGroundEdit
	{
		int32 I;
		int32 J;
		double Cm;
	};

	struct FShapeCase
	{
		const char* Name;
		/** The volume over the crest in the model step, m3. */
		double Volume;
		/** The water in front of the wall: its depth and its bed, m. */
		double DownstreamDepthM;
		double DownstreamBedM;
		/** A free wall this long, cm; 0 keeps the 75 cm grid piece. */
		double CrestCm;
		/** Grid vertices moved to a height around where the sheet lands. */
		std::vector<FGroundEdit> Ground;
	};

	void PrintTo(const FShapeCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class SpillSheetShapeTest : public SpillSheetTest, public testing::WithParamInterface<FShapeCase>
	{
	};

	struct FCellWater
	{
		int32 X;
		int32 Y;
		double DepthM;
	};

	struct FCrestCase
	{
		const char* Name;
		/** The water upstream of the wall, over the bed at -610 cm. */
		std::vector<FCellWater> Upstream;
		/** The water under each upstream crest corner, cm. */
		double CrestZ[2];
	};

	void PrintTo(const FCrestCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	class SpillCrestWaterTest : public SpillSheetTest, public testing::WithParamInterface<FCrestCase>
	{
	};
}

TEST_F(SpillSheetTest, ASpillingWallGetsASheetFromItsCrestToTheWaterBelow)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	const FBarrierKey Wall = PlaceSpillScene();
	Transfer(Upstream, Downstream, 0.001);
	Access::RebuildWaterSurface(*Reach);

	// The state: 52 % of the way from nothing to 0.01 m3/s, toward +x.
	const FSpillSheetState* Spill = State(Wall);
	ASSERT_NE(Spill, nullptr);
	const double Rate = 0.52 * 0.01;
	EXPECT_NEAR(Spill->Rate, Rate, 1e-15);
	EXPECT_EQ(Spill->PeakRate, 0.0);
	EXPECT_EQ(Spill->ToCell, Downstream);
	EXPECT_EQ(Spill->FromCell, Upstream);
	EXPECT_EQ(Spill->Flow, FVector2D(1.0, 0.0));

	// The wall runs from vertex (101, 100) to (101, 101), +y; the flow turns the fall to +x, its right.
	ASSERT_EQ(SheetList().Num(), 1);
	const FSpillSheet& Sheet = SheetList()[0];
	EXPECT_EQ(Sheet.FirstVertex, 0);
	EXPECT_TRUE(Sheet.bFlipped);
	EXPECT_FALSE(Sheet.bSluice);
	EXPECT_EQ(Sheet.Normal, FVector(1.0, 0.0, 0.0));
	EXPECT_EQ(Sheet.CrestLength, 75.0);
	EXPECT_EQ(Sheet.TopCm, TopCm);

	const double Down = Level(101, 100);
	const double Width = std::clamp(std::sqrt(Rate) * 77.0 + 13.0, 15.0, 65.0);
	ASSERT_EQ(Ramp(TopCm - Down - 2.0), 1.0);
	const double Throw = Width;
	const double Land = Down + 2.0;
	ASSERT_EQ(Ramp(TopCm - Land), 1.0);
	const double PerMetre = Rate / 0.75;
	const double Strength = Smooth(PerMetre, 0.001, 0.065);
	const double Trickle = (1.0 - Smooth(Strength, 0.16, 0.65)) * Smooth(PerMetre, 3.2e-5, 6.3e-4);
	const double Opacity = std::clamp(std::sqrt(Rate) * 1.6, 0.06, 0.95) * Strength;
	// Both upstream crest corners stand in water at the upstream level.
	const double CrestZ = Level(100, 100);
	const double StartZ = (TopCm + 0.8) + (CrestZ - (TopCm + 0.8)) * 0.75;

	const FProcMeshSectionData* Section1 = Section(1);
	ASSERT_NE(Section1, nullptr);
	EXPECT_FALSE(Section1->bCreateCollision);
	ASSERT_EQ(Section1->Vertices.Num(), 16);
	ASSERT_EQ(Section1->Triangles.Num(), 14 * 3);
	for (int32 Row = -1; Row <= 6; ++Row)
	{
		const double T = std::max(Row / 6.0, 0.0);
		for (int32 Side = 0; Side < 2; ++Side)
		{
			const int32 Index = 2 * (Row + 1) + Side;
			const FVector& P = Section1->Vertices[Index];
			const double Y = V(100 + Side);
			if (Row < 0)
			{
				EXPECT_EQ(P.X, V(101) - 18.0);
				EXPECT_EQ(P.Y, Y);
				EXPECT_NEAR(P.Z, CrestZ, 1e-9);
				EXPECT_EQ(Section1->Normals[Index], FVector(0.0, 0.0, 1.0));
			}
			else
			{
				EXPECT_NEAR(P.X, V(101) + 18.0 + Throw * T, 1e-9) << Row;
				EXPECT_EQ(P.Y, Y);
				EXPECT_NEAR(P.Z, StartZ + (Land - StartZ) * T * T, 1e-9) << Row;
				const FVector Slope(2.0 * (StartZ - Land) * T, 0.0, Throw);
				EXPECT_TRUE(Section1->Normals[Index].Equals(Slope / Slope.Size(), 1e-12)) << Row;
			}
			const FVector2D UV = Section1->UV0[Index];
			EXPECT_NEAR(UV.X, Side == 0 ? 0.06 - 0.06 * T : 0.94 + 0.06 * T, 1e-12);
			EXPECT_NEAR(UV.Y, Row < 0 ? -0.14 : T, 1e-12);
			const FLinearColor& Colour = Section1->VertexColors[Index];
			EXPECT_FLOAT_EQ(Colour.R, static_cast<float>(Trickle));
			EXPECT_FLOAT_EQ(Colour.G, static_cast<float>(0.55 + 0.4 * Strength));
			EXPECT_FLOAT_EQ(Colour.B, static_cast<float>(Opacity * T * T * 0.4));
			EXPECT_FLOAT_EQ(Colour.A, static_cast<float>(Strength));
		}
	}
	// The flipped winding, row pair by row pair.
	for (int32 Pair = 0; Pair < 7; ++Pair)
	{
		const int32 A = 2 * Pair;
		EXPECT_EQ(Section1->Triangles[6 * Pair + 0], A);
		EXPECT_EQ(Section1->Triangles[6 * Pair + 1], A + 1);
		EXPECT_EQ(Section1->Triangles[6 * Pair + 2], A + 2);
		EXPECT_EQ(Section1->Triangles[6 * Pair + 3], A + 1);
		EXPECT_EQ(Section1->Triangles[6 * Pair + 4], A + 3);
		EXPECT_EQ(Section1->Triangles[6 * Pair + 5], A + 2);
	}
	EXPECT_TRUE(WindsUpward(Sheets())) << "the sheet faces up as it falls away";
	EXPECT_EQ(Section1->UV1.Num(), 16);
	EXPECT_EQ(Section1->UV2.Num(), 16);

	// The crest footprint, x from 18 cm before the face line to 18 cm after, covers four cells.
	const FSpillCrestCellMap& Crests = Access::WaterSurfaceTables(*Reach).Emit.SpillCrestCells;
	ASSERT_EQ(Crests.Num(), 4);
	for (const int32 Cell : {Upstream, Downstream, Upstream + 1008, Downstream + 1008})
	{
		ASSERT_TRUE(Crests.Contains(Cell));
		const FSpillCrestQuad& Quad = Crests.FindChecked(Cell)[0];
		EXPECT_EQ(Quad.UpstreamA, FVector2D(V(101) - 18.0, V(100)));
		EXPECT_EQ(Quad.UpstreamB, FVector2D(V(101) - 18.0, V(101)));
		EXPECT_EQ(Quad.DownstreamB, FVector2D(V(101) + 18.0, V(101)));
		EXPECT_EQ(Quad.DownstreamA, FVector2D(V(101) + 18.0, V(100)));
		EXPECT_EQ(Quad.TopCm, TopCm);
	}

	// The water over the crest is the sheet's, not the cell's; the water in front lies below the crest.
	EXPECT_NEAR(AreaOverCell(*Section(0), 100, 100), 57.0 * 75.0, 1e-6);
	EXPECT_NEAR(AreaOverCell(*Section(0), 101, 100), 75.0 * 75.0, 1e-6);

	// Where it lands the water foams.
	const FCellFlow* Foam = Access::WaterSurfaceTables(*Reach).FlowField.Find(Downstream);
	ASSERT_NE(Foam, nullptr);
	EXPECT_NEAR(Foam->Foam, std::clamp(std::sqrt((TopCm - Land) * 0.012) * Opacity, 0.0, 0.9), 1e-12);
}

TEST_P(SpillSheetThresholdTest, NoSheetBelowItsThresholdsButTheStateStays)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	const FThresholdCase& Case = GetParam();
	const FBarrierKey Wall = PlaceSpillScene(Case.DownstreamDepthM, Case.CrestCm);
	if (Case.LandingGroundCm != 0.0)
	{
		for (int32 I = 101; I <= 102; ++I)
		{
			SetGround(I, 100, Case.LandingGroundCm);
			SetGround(I, 101, Case.LandingGroundCm);
		}
	}
	Transfer(Case.Volume > 0.0 ? Upstream : -1, Downstream, std::abs(Case.Volume));
	Access::RebuildWaterSurface(*Reach);
	EXPECT_EQ(Sheets().Vertices.Num(), Case.bSheet ? 16 : 0);
	EXPECT_EQ(SheetList().Num(), Case.bSheet ? 1 : 0);
	EXPECT_EQ(State(Wall) != nullptr, Case.bState);
	EXPECT_TRUE(IsWellFormed(Sheets()));
	if (!Case.bSheet)
	{
		EXPECT_EQ(Access::Water(*Reach)->GetSectionCallCounts(1).Clears, 1) << "section 1 is cleared";
		EXPECT_TRUE(Access::WaterSurfaceTables(*Reach).Emit.SpillCrestCells.IsEmpty());
	}
}

// The crest stands at -560 cm over a bed at -610 cm; a sheet needs more than 3 + 2 cm of fall to the water below.
INSTANTIATE_TEST_SUITE_P(Cases, SpillSheetThresholdTest,
	testing::Values(FThresholdCase{"spilling", 0.2, 0.001, 0.0, true, true},
		FThresholdCase{"water 4.9 cm below the crest", 0.451, 0.001, 0.0, false, true},
		FThresholdCase{"water 6 cm below the crest", 0.44, 0.001, 0.0, true, true},
		// 0.52 of 5e-5 m3/s stays under 2.7e-5; 5.3e-5 does not, and draws a faint trickle.
		FThresholdCase{"too little to draw", 0.2, 5e-6, 0.0, false, true},
		FThresholdCase{"just enough", 0.2, 5.3e-6, 0.0, true, true},
		FThresholdCase{"landing 3 cm under the crest", 0.2, 0.001, -565.0, false, true},
		FThresholdCase{"landing 4 cm under the crest", 0.2, 0.001, -566.0, true, true},
		FThresholdCase{"from outside the grid", 0.2, -0.001, 0.0, false, false},
		// 5.2e-5 m3/s over 2 m of crest is 2.6e-5 per metre: too little even for a trickle.
		FThresholdCase{"too little for a long crest", 0.2, 1e-5, 0.0, false, true, 200.0}));

TEST_P(SpillSheetShapeTest, TheSheetFollowsItsRateFallAndLanding)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	const FShapeCase& Case = GetParam();
	PlaceSpillScene(Case.DownstreamDepthM, Case.CrestCm, Case.DownstreamBedM);
	for (const FGroundEdit& Edit : Case.Ground)
	{
		SetGround(Edit.I, Edit.J, Edit.Cm);
	}
	Transfer(Upstream, Downstream, Case.Volume);
	Access::RebuildWaterSurface(*Reach);

	const double Length = Case.CrestCm > 0.0 ? Case.CrestCm : 75.0;
	const double Rate = 0.52 * Case.Volume * 10.0;
	const double Down = Level(101, 100);
	const double Width = std::clamp(std::sqrt(Rate) * 77.0 + 13.0, 15.0, 65.0);
	FExpectedSheet Expected;
	Expected.TopCm = TopCm;
	Expected.Throw = std::sqrt(Ramp(TopCm - Down - 2.0)) * (Width - 4.0) + 4.0;
	const FVector2D Landing(V(101) + 18.0 + Expected.Throw, V(100) + Length / 2.0);
	Expected.Land = std::max(GroundAt(Landing), Down) + 2.0;
	Expected.Drop = Ramp(TopCm - Expected.Land);
	const double PerMetre = Rate / std::max(Length * 0.01, 0.35);
	Expected.Strength = Smooth(PerMetre, 0.001, 0.065);
	Expected.Trickle = (1.0 - Smooth(Expected.Strength, 0.16, 0.65)) * Smooth(PerMetre, 3.2e-5, 6.3e-4);
	Expected.Opacity = std::clamp(std::sqrt(Rate) * 1.6, 0.06, 0.95) * Expected.Strength;
	for (int32 Side = 0; Side < 2; ++Side)
	{
		Expected.Upstream[Side] = FVector2D(V(101) - 18.0, V(100) + Side * Length);
		Expected.Downstream[Side] = FVector2D(V(101) + 18.0, V(100) + Side * Length);
		// Only the upstream cell holds water on that side, so both corners see its level.
		Expected.CrestZ[Side] = Level(100, 100);
	}

	ASSERT_EQ(SheetList().Num(), 1);
	EXPECT_EQ(SheetList()[0].CrestLength, Length);
	ExpectSheet(Sheets(), 0, Expected);
	const FCellFlow* Foam = Access::WaterSurfaceTables(*Reach).FlowField.Find(Downstream);
	ASSERT_NE(Foam, nullptr);
	EXPECT_NEAR(Foam->Foam,
		std::clamp(std::sqrt((TopCm - Expected.Land) * 0.012) * Expected.Opacity * Expected.Drop, 0.0, 0.9), 1e-12);
}

// Rates are 5.2 times the volume, m3/s; water 30 cm under the crest gives the full fall.
INSTANTIATE_TEST_SUITE_P(Cases, SpillSheetShapeTest,
	testing::Values(
		// 1.04e-4 m3/s: the narrowest throw, and over 0.35 m (not 0.2) a trickle 0.44 of the way up its ramp.
		FShapeCase{"a trickle over a short crest", 2e-5, 0.2, -6.1, 20.0, {}},
		// 1.04e-3 m3/s: a sheet just begun, at the least opacity.
		FShapeCase{"a faint sheet", 2e-4, 0.2, -6.1, 0.0, {}},
		// 0.026 m3/s: a sheet half made whose trickle is fading.
		FShapeCase{"a sheet with a fading trickle", 0.005, 0.2, -6.1, 0.0, {}},
		// 0.52 m3/s: the widest throw, a full sheet at the most opacity, foaming its most 118 cm below.
		FShapeCase{"a full sheet falling far", 0.1, 0.2, -7.0, 0.0,
			{{102, 100, -700.0}, {103, 100, -700.0}, {102, 101, -700.0}, {103, 101, -700.0}}},
		// Water 10 cm under the crest: 5/19 of the fall, the throw its offset past that share of the width.
		FShapeCase{"a short fall", 0.001, 0.4, -6.1, 0.0, {}},
		// The sheet lands between its ends on ground that rises above the water.
		FShapeCase{"landing on sloping ground", 0.001, 0.2, -6.1, 0.0,
			{{101, 100, -570.0}, {102, 100, -565.0}, {101, 101, -575.0}, {102, 101, -580.0}}}));

TEST_P(SpillCrestWaterTest, TheCrestStartsFromTheWaterOverItsUpstreamCorners)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	const FCrestCase& Case = GetParam();
	// A free wall along the face line from 12 cm into row 100 to 70 cm into row 101: its upstream corners lie
	// 18 cm before the line, at (0.76, 0.16) of cell (100, 100) and (0.76, 0.9333) of cell (100, 101).
	const FVector2D EndA(V(101), V(100) + 12.0);
	const FVector2D EndB(V(101), V(101) + 70.0);
	PlaceFreePiece(EndA, EndB, TopCm, {{101, 100, 1}, {101, 101, 1}});
	for (const FCellWater& Cell : Case.Upstream)
	{
		SetWater(Cell.X, Cell.Y, Cell.DepthM);
	}
	SetWater(101, 100, 0.2);
	SetWater(101, 101, 0.2);
	Transfer(Upstream, Downstream, 0.001);
	Access::RebuildWaterSurface(*Reach);

	ASSERT_EQ(SheetList().Num(), 1);
	const TArray<FVector>& P = Sheets().Vertices;
	for (int32 Side = 0; Side < 2; ++Side)
	{
		const double Start = (TopCm + 0.8) + (Case.CrestZ[Side] - (TopCm + 0.8)) * 0.75;
		EXPECT_NEAR(P[Side].Z, Case.CrestZ[Side], 1e-9) << Side;
		EXPECT_NEAR(P[2 + Side].Z, Start, 1e-9) << Side;
	}
}

// From cell (100, 100), the wall closes the faces toward x = 101, so a corner vertex averages only the wet cells on
// its own side: with (100, 99) at -552 and (99, 99) at -550, vertex (100, 100) is the mean of -550, -552, -553 and
// -555, -552.5. The crest is at -560 cm and the upstream cell (100, 100) at -555 cm, so water less than 65 % of the
// way up from the crest, -556.75 cm, is the approach and takes -555 cm; the crest water is at least -558.75 cm.
INSTANTIATE_TEST_SUITE_P(Cases, SpillCrestWaterTest,
	testing::Values(
		// Corner 0, below the cell's diagonal: 0.6 x (101, 100) at -553.5 + 0.24 x (100, 100) at -552.5 + 0.16 x
		// (101, 101) at -554.5. Corner 1, above it, seen from cell (100, 101): 0.17333 x (100, 102) at -550.5 +
		// 0.06667 x (100, 101) at -553.25 + 0.76 x (101, 102) at -551.
		FCrestCase{"standing in water on either side of the diagonal",
			{{99, 99, 0.60}, {100, 99, 0.58}, {99, 100, 0.57}, {100, 100, 0.55}, {99, 101, 0.59}, {100, 101, 0.56},
				{99, 102, 0.61}, {100, 102, 0.62}},
			{-553.42, -551.0633333333333}},
		// Corner 0: 0.6 x -558.5 + 0.24 x -558.5 + 0.16 x -555 = -557.94, drawn down; corner 1 stands over a dry
		// cell, though the water around it stands higher.
		FCrestCase{"drawn down toward the crest, or over a dry cell",
			{{99, 99, 0.50}, {100, 99, 0.48}, {99, 100, 0.53}, {100, 100, 0.55}, {99, 101, 0.62}, {99, 102, 0.62},
				{100, 102, 0.62}},
			{-555.0, -555.0}},
		FCrestCase{"hardly over the crest", {{100, 100, 0.505}}, {-558.75, -558.75}}));

TEST_F(SpillSheetTest, TheRateFollowsTheSpillAndFadesAfterIt)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	const FBarrierKey Wall = PlaceSpillScene();
	const double Q = 0.01;
	double Expected = 0.0;
	for (int32 Rebuild = 0; Rebuild < 2; ++Rebuild)
	{
		Model().Transfers.clear();
		Transfer(Upstream, Downstream, Q / 10.0);
		Access::RebuildWaterSurface(*Reach);
		// 0.0052 after the first rebuild, then 0.0052 + 0.0048 * 0.52 = 0.007696.
		Expected = Expected + (Q - Expected) * 0.52;
		ASSERT_NE(State(Wall), nullptr);
		EXPECT_NEAR(State(Wall)->Rate, Expected, 1e-15);
	}
	// Dry: 60 % kept per rebuild, the sheet drawn while the rate is at least 2.7e-5.
	Model().Transfers.clear();
	int32 DryRebuilds = 0;
	while (Expected >= 2.7e-5)
	{
		Access::RebuildWaterSurface(*Reach);
		++DryRebuilds;
		Expected = Expected + (0.0 - Expected) * 0.4;
		if (Expected >= 2.7e-5)
		{
			ASSERT_NE(State(Wall), nullptr) << DryRebuilds;
			EXPECT_NEAR(State(Wall)->Rate, Expected, 1e-15);
			EXPECT_EQ(State(Wall)->ToCell, Downstream) << "the last landing is kept";
			EXPECT_EQ(Sheets().Vertices.Num(), 16) << DryRebuilds;
		}
	}
	// After 11 dry rebuilds about 2.79e-5 is left, still enough to draw; the 12th leaves about
	// 1.68e-5.
	EXPECT_EQ(DryRebuilds, 12) << "0.007696 m3/s times 0.6 to the 12th falls under 2.7e-5";
	// With no transfer arriving, a rate under the drawing limit drops the state as well; a piece
	// that is still fed keeps it, as in the case "too little to draw".
	EXPECT_EQ(State(Wall), nullptr);
	EXPECT_TRUE(Sheets().Vertices.IsEmpty());
}

TEST_F(SpillSheetTest, AnOpenedSluiceLosesItsStateAndStartsAgainWhenClosed)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	const FBarrierKey Sluice = PlaceSpillScene();
	Access::BarrierPieces(*Reach).FindChecked(Sluice).bSluice = true;
	Transfer(Upstream, Downstream, 0.001);
	Access::RebuildWaterSurface(*Reach);
	ASSERT_EQ(SheetList().Num(), 1);
	EXPECT_TRUE(SheetList()[0].bSluice);
	EXPECT_EQ(Sheets().Vertices[0].X, V(101) - 9.5) << "a sluice is 19 cm thick";
	// Counts the same transfer again and lifts the rate to 0.007696, so the last check can tell a
	// fresh start from a rate carried over.
	Access::RebuildWaterSurface(*Reach);
	EXPECT_GT(State(Sluice)->Rate, 0.52 * 0.01);

	SetPieceOpen(Sluice, true);
	Access::RebuildWaterSurface(*Reach);
	EXPECT_EQ(State(Sluice), nullptr);
	EXPECT_TRUE(Sheets().Vertices.IsEmpty());
	// The transfer across this face is still queued, so the table is empty because of the open
	// gate and not for lack of water.
	EXPECT_TRUE(Access::WaterSurfaceTables(*Reach).SpillAccumulators.IsEmpty()) << "an open gate is no crest";

	SetPieceOpen(Sluice, false);
	Access::RebuildWaterSurface(*Reach);
	ASSERT_NE(State(Sluice), nullptr);
	EXPECT_NEAR(State(Sluice)->Rate, 0.52 * 0.01, 1e-15);
}

TEST_F(SpillSheetTest, TransfersAddUpPerPieceAndTheFirstOfTheStrongestLands)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	const FBarrierKey Wall = PlaceSpillScene();
	const FBarrierKey Next = PlaceGridPiece(100, 101, 101, 101);
	// Opposite directions add up in the rate but cancel in the flow: 0.004 + 0.004 + 0.001 = 0.009
	// m3/s in all, and 0.004 - 0.004 + 0.001 = 0.001 net toward +x.
	Transfer(Upstream, Downstream, 0.0004);
	Transfer(Downstream, Upstream, 0.0004);
	Transfer(Upstream, Downstream, 0.0001);
	// 2e-6 m3 in the 0.1 s step is just under 2e-5 m3/s; 1.5e-5 m3 of the next wall's water still counts.
	Transfer(Upstream, Downstream, 2e-6);
	Transfer(Upstream + 1008, Downstream + 1008, 1.4999999999999999e-5);
	// Across no piece, and out of the grid.
	Transfer(Upstream, Upstream - 1008, 0.01);
	Transfer(Upstream, -1, 0.01);
	Access::RebuildWaterSurface(*Reach);

	// The accumulators hold this rebuild's raw sums, before smoothing: 0.009, not 52 % of it.
	const FSpillAccumulatorMap& Accumulators = Access::WaterSurfaceTables(*Reach).SpillAccumulators;
	ASSERT_EQ(Accumulators.Num(), 2);
	const FSpillSheetState& AtWall = Accumulators.FindChecked(Wall);
	EXPECT_NEAR(AtWall.Rate, 0.009, 1e-15);
	EXPECT_DOUBLE_EQ(AtWall.PeakRate, 0.004);
	EXPECT_EQ(AtWall.ToCell, Downstream) << "the first of the two equal transfers";
	EXPECT_EQ(AtWall.FromCell, Upstream);
	EXPECT_NEAR(AtWall.Flow.X, 0.001, 1e-15);
	EXPECT_EQ(AtWall.Flow.Y, 0.0);
	const FSpillSheetState& AtNext = Accumulators.FindChecked(Next);
	EXPECT_EQ(AtNext.Rate, 1.5e-4);
	EXPECT_EQ(AtNext.ToCell, Downstream + 1008);
}

TEST_P(SpillSheetDirectionlessTest, FlowWithoutADirectionFallsToThePiecesLeft)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	const FBarrierKey Wall = PlaceSpillScene();
	Transfer(Upstream, Downstream, GetParam().Forward);
	if (GetParam().Back > 0.0)
	{
		Transfer(Downstream, Upstream, GetParam().Back);
	}
	Access::RebuildWaterSurface(*Reach);
	EXPECT_EQ(State(Wall)->Flow, FVector2D(0.0, 0.0));
	ASSERT_EQ(SheetList().Num(), 1);
	EXPECT_FALSE(SheetList()[0].bFlipped);
	EXPECT_EQ(SheetList()[0].Normal, FVector(-1.0, 0.0, 0.0));
	EXPECT_EQ(Sheets().Vertices[0].X, V(101) + 18.0) << "upstream is now the +x side";
	const TArray<int32>& Triangles = Sheets().Triangles;
	EXPECT_EQ(TArray<int32>(Triangles.GetData(), 6), (TArray<int32>{0, 2, 1, 1, 2, 3})) << "(a, c, b), (b, c, d)";
	EXPECT_TRUE(WindsUpward(Sheets()));
}

// 8e-5 m3/s along +x is a flow of squared length 6.4e-9, under the 1e-8 that has a direction.
INSTANTIATE_TEST_SUITE_P(Cases, SpillSheetDirectionlessTest,
	testing::Values(FDirectionlessCase{"flow along the piece", 0.001, 0.001},
		FDirectionlessCase{"too weak a flow for a direction", 8e-6, 0.0}));

TEST_F(SpillSheetTest, OnlyTheTopOfAStackSpillsAndMitredEndsSetTheCrest)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	SetWater(100, 100, 0.55);
	SetWater(101, 100, 0.2);
	const FBarrierKey Bottom =
		PlaceFreePiece(FVector2D(V(101), V(100)), FVector2D(V(101), V(101)), TopCm - 90.0, {{101, 100, 1}});
	const FBarrierKey Top = StackOn(Bottom);
	// Taken after StackOn, because adding to the map can move its elements and leave an earlier
	// reference dangling.
	FBarrierPiece& TopPiece = Access::BarrierPieces(*Reach).FindChecked(Top);
	TopPiece.MitreMask = 1;
	TopPiece.MitreOffsetA = FVector2D(20.0, 5.0);
	TopPiece.MitreOffsetB = FVector2D(18.0, -3.0);
	Transfer(Upstream, Downstream, 0.001);
	Access::RebuildWaterSurface(*Reach);

	EXPECT_EQ(State(Bottom), nullptr);
	ASSERT_NE(State(Top), nullptr);
	ASSERT_EQ(SheetList().Num(), 1);
	EXPECT_EQ(SheetList()[0].TopCm, TopCm);
	// The fall turns right of the piece line (sign -1): the upstream corners lie at the ends plus the offsets.
	const TArray<FVector>& P = Sheets().Vertices;
	EXPECT_EQ(FVector2D(P[0].X, P[0].Y), FVector2D(V(101) + 20.0, V(100) + 5.0));
	EXPECT_EQ(FVector2D(P[1].X, P[1].Y), FVector2D(V(101) + 18.0, V(101) - 3.0));
	EXPECT_EQ(FVector2D(P[2].X, P[2].Y), FVector2D(V(101) - 20.0, V(100) - 5.0));
	EXPECT_EQ(FVector2D(P[3].X, P[3].Y), FVector2D(V(101) - 18.0, V(101) + 3.0));
	// Measured along the downstream edge, P[2] to P[3], where the water leaves: 2 cm in x and 75 +
	// 5 + 3 = 83 cm in y. The upstream edge spans 67 cm in y.
	EXPECT_DOUBLE_EQ(SheetList()[0].CrestLength, std::sqrt(2.0 * 2.0 + 83.0 * 83.0));
}

TEST_F(SpillSheetTest, WallsAtTheGridsEdgesCutTheWaterOverTheirCrestsInTheEdgeCells)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	// One wall spills west into column 0, one east into column 1007.
	for (const auto& [From, To] : {std::pair(1, 0), std::pair(1006, 1007)})
	{
		const FBarrierKey Wall = PlaceGridPiece(From, 100, To, 100);
		Access::BarrierPieces(*Reach).FindChecked(Wall).TopCm = TopCm;
		SetWater(From, 100, 0.55);
		SetWater(To, 100, 0.2);
		Transfer(From + 100 * 1008, To + 100 * 1008, 0.001);
	}
	Access::RebuildWaterSurface(*Reach);
	ASSERT_EQ(SheetList().Num(), 2);
	const FSpillCrestCellMap& Crests = Access::WaterSurfaceTables(*Reach).Emit.SpillCrestCells;
	EXPECT_EQ(Crests.Num(), 8);
	for (const int32 Column : {0, 1, 1006, 1007})
	{
		EXPECT_TRUE(Crests.Contains(Column + 100 * 1008)) << Column;
		EXPECT_TRUE(Crests.Contains(Column + 101 * 1008)) << Column;
	}
}

TEST_F(SpillSheetTest, WithoutSpillSheetsNothingIsSummedAndSectionOneIsLeftAlone)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	const FBarrierKey Wall = PlaceSpillScene();
	Transfer(Upstream, Downstream, 0.001);
	Access::RebuildWaterSurface(*Reach);
	EXPECT_TRUE(Access::WaterSurfaceTables(*Reach).SpillAccumulators.IsEmpty());
	EXPECT_EQ(State(Wall), nullptr);
	// With the switch off, section 1 is neither created nor cleared; with it on, the next test
	// sees a clear even without water.
	EXPECT_EQ(Access::Water(*Reach)->GetNumSections(), 1);
	EXPECT_EQ(Access::Water(*Reach)->GetSectionCallCounts(1).Clears, 0);
	EXPECT_NEAR(AreaOverCell(*Section(0), 100, 100), 75.0 * 75.0, 1e-6) << "no crest to cut the water";
}

TEST_F(SpillSheetTest, WithSpillSheetsAndNoWaterBothSectionsAreCleared)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	Access::RebuildWaterSurface(*Reach);
	EXPECT_EQ(Access::Water(*Reach)->GetSectionCallCounts(0).Clears, 1);
	EXPECT_EQ(Access::Water(*Reach)->GetSectionCallCounts(1).Clears, 1);
}

TEST_F(SpillSheetTest, DefaultSwitchesGiveWellFormedSectionsWithSheets)
{
	ASSERT_TRUE(UseSwitches(DefaultSwitches));
	PlaceSpillScene();
	// A second wall in line, its crest 0.2 cm higher so the two stay apart.
	const FBarrierKey Next = PlaceGridPiece(100, 101, 101, 101);
	Access::BarrierPieces(*Reach).FindChecked(Next).TopCm = TopCm + 0.2;
	SetWater(100, 101, 0.55);
	SetWater(101, 101, 0.2);
	Transfer(Upstream, Downstream, 0.001);
	Transfer(Upstream + 1008, Downstream + 1008, 0.002);
	Access::RebuildWaterSurface(*Reach);
	ASSERT_EQ(SheetList().Num(), 2);
	const FMeshSectionBuffers& Sheets = this->Sheets();
	EXPECT_EQ(Sheets.Vertices.Num(), 32);
	EXPECT_EQ(Sheets.UV1.Num(), 32);
	EXPECT_EQ(Sheets.UV2.Num(), 32);
	EXPECT_TRUE(IsWellFormed(Sheets));
	const FMeshSectionBuffers& Surface = Access::WaterSurfaceTables(*Reach).Emit.SurfaceBuffers;
	EXPECT_TRUE(IsWellFormed(Surface));
	EXPECT_TRUE(WindsUpward(Surface));
	EXPECT_EQ(Section(1)->Vertices, Sheets.Vertices);
	EXPECT_EQ(Section(1)->UV1, Sheets.UV1);
	EXPECT_EQ(Access::Water(*Reach)->GetMalformedUploadCount(), 0);
	// The sheets' green is each its own strength: 0.2 cm apart they are not one curtain.
	EXPECT_NE(Sheets.VertexColors[0].G, Sheets.VertexColors[16].G);
}

TEST_F(SpillSheetTest, TheRebuildsShortcutsChangeNoSheetAndNoCut)
{
	ASSERT_TRUE(UseSwitches(DefaultSwitches));
	// A weir across a pond, spilling into a lower one in which two free walls cross.
	for (int32 Y = 95; Y <= 110; ++Y)
	{
		for (int32 X = 95; X <= 110; ++X)
		{
			SetWater(X, Y, Y < 100 ? 0.55 : 0.2 + 0.004 * ((X * 7 + Y * 3) % 5));
		}
	}
	for (int32 X = 95; X <= 110; ++X)
	{
		const FBarrierKey Wall = PlaceGridPiece(X, 99, X, 100);
		Access::BarrierPieces(*Reach).FindChecked(Wall).TopCm = TopCm;
		Transfer(X + 99 * 1008, X + 100 * 1008, 0.0005 + 0.0001 * (X % 3));
	}
	for (const double Degrees : {30.0, 120.0})
	{
		const double Radians = Degrees * UE_PI / 180.0;
		const FVector2D Half = FVector2D(std::cos(Radians), std::sin(Radians)) * 37.5;
		const FVector2D Middle(V(104) + 20.0, V(105) + 30.0);
		FBarrierPiece Free;
		Free.EndA = Middle - Half;
		Free.EndB = Middle + Half;
		Access::ComputePieceFaces(*Reach, Free);
		TArray<FBarrierKey> Faces(Free.BlockedFaces);
		const FBarrierKey Key = PlaceFreePiece(Free.EndA, Free.EndB, -500.0, {});
		FBarrierPiece& Placed = Access::BarrierPieces(*Reach).FindChecked(Key);
		for (const FBarrierKey& Face : Faces)
		{
			Placed.BlockedFaces.Add(Face);
			Access::FaceOwners(*Reach).Add(Face, Key);
		}
	}
	Access::RebuildWaterSurface(*Reach);
	ASSERT_GT(SheetList().Num(), 10);
	ASSERT_FALSE(Access::WaterSurfaceTables(*Reach).Emit.PieceCuts.IsEmpty());

	FWaterSurfaceTables& Tables = Access::WaterSurfaceTables(*Reach);
	const TMap<FBarrierKey, FSpillSheetState> Spills = Access::SpillSheets(*Reach);
	Access::RebuildWaterSurface(*Reach);
	const FProcMeshSectionData Surface = *Section(0);
	const FProcMeshSectionData Sheets = *Section(1);
	Access::SpillSheets(*Reach) = Spills;
	Tables.bUseShortcuts = false;
	Access::RebuildWaterSurface(*Reach);
	Tables.bUseShortcuts = true;
	const auto Same = [](const auto& A, const auto& B)
	{ return A.Num() == B.Num() && (A.IsEmpty() || std::memcmp(A.GetData(), B.GetData(), A.Num() * sizeof(A[0])) == 0); };
	for (const auto& [Fast, Plain] : {std::pair(&Surface, Section(0)), std::pair(&Sheets, Section(1))})
	{
		EXPECT_TRUE(Same(Fast->Vertices, Plain->Vertices));
		EXPECT_TRUE(Same(Fast->Normals, Plain->Normals));
		EXPECT_TRUE(Same(Fast->UV0, Plain->UV0));
		EXPECT_TRUE(Same(Fast->UV1, Plain->UV1));
		EXPECT_TRUE(Same(Fast->UV2, Plain->UV2));
		EXPECT_TRUE(Same(Fast->VertexColors, Plain->VertexColors));
		EXPECT_TRUE(Same(Fast->Triangles, Plain->Triangles));
	}
}
