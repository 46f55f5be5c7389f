/*
 * Checks the rice paddies' outline functions and the plant mesh the reach grows on their floors,
 * against an oracle that works out the same layout separately. The shape tests call the distance
 * and index functions directly, without a reach. The plant tests start from flat ground near both
 * floors, create the mesh component, build it and compare its section with the oracle's plants for
 * the current ground. Hidden plants stay in the oracle's list but have no vertices in the section.
 * After ground edits, the section's create and clear counts show whether the plants were rebuilt.
 */
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"
#include "RicePaddy.h"
#include "RicePaddyOracle.h"
#include "RicePaddyShapes.h"
#include "WaterReachFixture.h"

#include <cmath>

namespace
{
	using RicePaddyOracle::Paddies;

	const FRicePaddy& Paddy(int32 Index)
	{
		return RicePaddyTable[Index];
	}

	/** Flat ground between the two paddy floors: every plant stands within 12 cm of its floor. */
	constexpr int32 FlatStored = 3420;

	class RicePlantsTest : public WaterReachTest
	{
	protected:
		void SetUp() override
		{
			WaterReachTest::SetUp();
			// Stored 3420 is about 735.9 cm: 0.9 cm above paddy 0's floor of 735 and 1.1 cm below
			// paddy 1's floor of 737, so no plant starts hidden.
			BuildReach([](int32, int32) { return FlatStored; });
		}

		std::vector<RicePaddyOracle::FPlant> ExpectedPlants() const
		{
			// Reads the ground at the time of the call, so a test must call it again after each
			// edit to learn which plants should show.
			return RicePaddyOracle::Plants([this](int I, int J) { return Access::VertexHeight(*Reach, I, J); });
		}

		const FProcMeshSectionData& PlantSection() const
		{
			const FProcMeshSectionData* Data = Access::RicePlants(*Reach)->GetSectionData(0);
			check(Data);
			return *Data;
		}

		/** Moves every vertex of the paddy window by DeltaCm. */
		bool MovePaddyGround(double DeltaCm)
		{
			TArray<FHeightEdit> Edits;
			// The points tested as outside the window lie just beyond rows 245 to 289 and columns
			// 476 to 526; this block reaches one vertex past those on each side.
			for (int32 Row = 244; Row <= 290; ++Row)
			{
				for (int32 Column = 475; Column <= 527; ++Column)
				{
					Edits.Add({Column, Row, DeltaCm});
				}
			}
			return Access::ApplyHeightEdits(*Reach, Edits, false);
		}

		/** Every shown plant's six leaves, five vertices each, in order. */
		void ExpectLeavesOf(const std::vector<RicePaddyOracle::FPlant>& Plants) const
		{
			const FProcMeshSectionData& Section = PlantSection();
			int32 Shown = 0;
			for (const RicePaddyOracle::FPlant& Plant : Plants)
			{
				Shown += Plant.bShown ? 1 : 0;
			}
			// A plant has six leaves of five vertices, hence 30, and each leaf has three faces in
			// both windings, hence 36 triangles. Asserting the sizes first keeps the indexing
			// below in range.
			ASSERT_EQ(Section.Vertices.Num(), Shown * 30);
			ASSERT_EQ(Section.Normals.Num(), Shown * 30);
			ASSERT_EQ(Section.UV0.Num(), Shown * 30);
			ASSERT_EQ(Section.VertexColors.Num(), Shown * 30);
			ASSERT_EQ(Section.Triangles.Num(), Shown * 36 * 3);
			int32 First = 0;
			for (const RicePaddyOracle::FPlant& Plant : Plants)
			{
				if (!Plant.bShown)
				{
					continue;
				}
				const FLinearColor Base(static_cast<float>(0.065 + 0.022 * Plant.Shade),
					static_cast<float>(0.115 + 0.06 * Plant.Shade), 0.024f, 1.0f);
				const FLinearColor Tip(static_cast<float>(0.16 + 0.055 * Plant.Shade),
					static_cast<float>(0.24 + 0.09 * Plant.Shade), 0.034f, 1.0f);
				for (const RicePaddyOracle::FLeaf& Leaf : Plant.Leaves)
				{
					const double Ca = std::cos(Leaf.Angle);
					const double Sa = std::sin(Leaf.Angle);
					// Leaves start 0.6 cm below the ground. With Angle 0 the foot corners are at
					// (X + 2, Y -+ 0.85), the middle ones at (X + 0.49 Reach, Y -+ 0.68) and the
					// tip at (X + Reach, Y), so the blade narrows outward.
					const double Z0 = Plant.Ground - 0.6;
					const double Mid = 0.49 * Leaf.Reach;
					// Two foot corners, two at 0.64 of the height, the tip.
					const struct
					{
						FVector Position;
						FVector2D UV;
						FLinearColor Colour;
					} Corners[5] = {
						{{Plant.X + 2 * Ca + 0.85 * Sa, Plant.Y + 2 * Sa - 0.85 * Ca, Z0}, {0.0, 0.0}, Base},
						{{Plant.X + 2 * Ca - 0.85 * Sa, Plant.Y + 2 * Sa + 0.85 * Ca, Z0}, {1.0, 0.0}, Base},
						{{Plant.X + Mid * Ca + 0.68 * Sa, Plant.Y + Mid * Sa - 0.68 * Ca, Z0 + 0.64 * Leaf.Height},
							{0.0, 0.64}, Tip},
						{{Plant.X + Mid * Ca - 0.68 * Sa, Plant.Y + Mid * Sa + 0.68 * Ca, Z0 + 0.64 * Leaf.Height},
							{1.0, 0.64}, Tip},
						{{Plant.X + Leaf.Reach * Ca, Plant.Y + Leaf.Reach * Sa, Z0 + Leaf.Height}, {0.5, 1.0}, Tip},
					};
					// One normal serves all five vertices and leans outward along the leaf: for
					// Angle 0 it is about (0.949, 0, 0.316).
					const FVector Normal = FVector(0.75 * Ca, 0.75 * Sa, 0.25) / std::sqrt(0.75 * 0.75 + 0.25 * 0.25);
					for (int32 Corner = 0; Corner < 5; ++Corner)
					{
						const int32 Vertex = First + Corner;
						EXPECT_TRUE(Section.Vertices[Vertex].Equals(Corners[Corner].Position, 1e-6)) << Vertex;
						EXPECT_EQ(Section.UV0[Vertex], Corners[Corner].UV) << Vertex;
						EXPECT_TRUE(Section.Normals[Vertex].Equals(Normal, 1e-12)) << Vertex;
						EXPECT_TRUE(Section.VertexColors[Vertex].Equals(Corners[Corner].Colour, 1e-6)) << Vertex;
					}
					First += 5;
				}
			}
		}
	};
}

TEST(RicePaddyShapeTest, NoPointOutsideTheWindowLiesInAPaddy)
{
	const FVector2D Outside[] = {{500.0, 244.9}, {500.0, 289.1}, {475.9, 267.0}, {526.1, 267.0}};
	for (const FVector2D& Point : Outside)
	{
		// 10.0 is the distance given for a point outside the window. The index lookup needs a
		// distance strictly below its radius, so even a radius of 10.0 finds nothing.
		EXPECT_EQ(FReachTestAccess::PaddyDistance(Paddy(0), Point.X, Point.Y), 10.0) << Point.X << ", " << Point.Y;
		EXPECT_EQ(FReachTestAccess::PaddyDistance(Paddy(1), Point.X, Point.Y), 10.0);
		EXPECT_EQ(FReachTestAccess::PaddyIndexAt(Point.X, Point.Y, 10.0), -1);
	}
}

TEST(RicePaddyShapeTest, TheCentreLineFollowsTheRiverAtTheBankOffset)
{
	for (int32 Index = 0; Index < 2; ++Index)
	{
		const double Row = Paddies[Index].CentreRow;
		EXPECT_NEAR(FReachTestAccess::PaddyCentreColumn(Paddy(Index), Row),
			RicePaddyShapes::RiverCentreColumn(Row) + Paddies[Index].Side * Paddies[Index].BankOffset, 1e-12);
		const double Further = Row + 0.6 * Paddies[Index].HalfLength;
		EXPECT_NEAR(FReachTestAccess::PaddyCentreColumn(Paddy(Index), Further),
			RicePaddyOracle::CentreColumn(Index, Further), 1e-12);
	}
}

TEST(RicePaddyShapeTest, TheDistanceIsAnEllipseBentByTwoWaves)
{
	for (int32 Index = 0; Index < 2; ++Index)
	{
		const RicePaddyOracle::FPaddy& P = Paddies[Index];
		const double S = P.Side;
		const double Column = FReachTestAccess::PaddyCentreColumn(Paddy(Index), P.CentreRow);
		EXPECT_EQ(FReachTestAccess::PaddyDistance(Paddy(Index), Column, P.CentreRow), 0.0);
		EXPECT_EQ(FReachTestAccess::PaddyIndexAt(Column, P.CentreRow, 1e-9), Index);

		// Along the rows (angle +-pi/2) and across them (angle 0), the waves reduce to constants.
		for (const double T : {0.3, 1.0, 1.4})
		{
			// Even T = 1.4 stays inside the window: for paddy 0 the northern point is row 267.5 +
			// 1.4 * 13.8 = 286.82, short of where the distance becomes a flat 10.
			const double North = P.CentreRow + T * P.HalfLength;
			const double South = P.CentreRow - T * P.HalfLength;
			EXPECT_NEAR(FReachTestAccess::PaddyDistance(
							Paddy(Index), FReachTestAccess::PaddyCentreColumn(Paddy(Index), North), North),
				T / (1.0 - 0.09 * std::cos(0.45 * S) - 0.064 * std::cos(1.1 * S)), 1e-12);
			EXPECT_NEAR(FReachTestAccess::PaddyDistance(
							Paddy(Index), FReachTestAccess::PaddyCentreColumn(Paddy(Index), South), South),
				T / (1.0 + 0.09 * std::cos(0.45 * S) - 0.064 * std::cos(1.1 * S)), 1e-12);
			// Example for paddy 1, Side 1, at T = 1: the divisor is 1 + 0.0391 + 0.0290 = 1.068,
			// so a point one half-width from the centre has a distance of about 0.936, still below
			// 1.
			EXPECT_NEAR(FReachTestAccess::PaddyDistance(Paddy(Index), Column + T * P.HalfWidth, P.CentreRow),
				T / (1.0 + 0.09 * std::sin(0.45 * S) + 0.064 * std::cos(1.1 * S)), 1e-12);
		}
	}
}

TEST(RicePaddyShapeTest, TheFirstPaddyWithinTheRadiusWins)
{
	const double Column = FReachTestAccess::PaddyCentreColumn(Paddy(1), Paddies[1].CentreRow);
	const double FromPaddy0 = FReachTestAccess::PaddyDistance(Paddy(0), Column, Paddies[1].CentreRow);
	ASSERT_GT(FromPaddy0, 1.0);
	// At paddy 1's own centre its distance is 0, yet paddy 0 takes the point as soon as the radius
	// exceeds paddy 0's distance: the lookup goes by index order, not by nearness.
	EXPECT_EQ(FReachTestAccess::PaddyIndexAt(Column, Paddies[1].CentreRow, FromPaddy0), 1) << "below, not at";
	EXPECT_EQ(FReachTestAccess::PaddyIndexAt(Column, Paddies[1].CentreRow, FromPaddy0 + 1e-9), 0);
}

TEST_F(RicePlantsTest, WithoutThePlantMeshNothingIsBuilt)
{
	Access::BuildRicePlants(*Reach);
	EXPECT_EQ(Access::RicePlants(*Reach), nullptr);
}

TEST_F(RicePlantsTest, EveryCandidateWithinTheFloorGrowsSixLeavesTheSameOnEveryBuild)
{
	Access::CreateRicePlants(*Reach);
	UProceduralMeshComponent* Plants = Access::RicePlants(*Reach);
	ASSERT_NE(Plants, nullptr);
	EXPECT_EQ(Plants->GetFName(), FName(TEXT("RicePaddyPlants")));
	EXPECT_EQ(Plants->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
	EXPECT_FALSE(Plants->CastShadow);
	EXPECT_TRUE(Plants->IsRegistered());
	EXPECT_EQ(Plants->GetAttachParent(), Reach->GetRootComponent());
	UMaterialInterface* VertexColour =
		LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial"));
	ASSERT_NE(VertexColour, nullptr);
	EXPECT_EQ(Plants->GetMaterial(0), VertexColour);

	Access::BuildRicePlants(*Reach);
	const std::vector<RicePaddyOracle::FPlant> Expected = ExpectedPlants();
	int32 PerPaddy[2] = {0, 0};
	for (const RicePaddyOracle::FPlant& Plant : Expected)
	{
		++PerPaddy[Plant.Paddy];
		EXPECT_TRUE(Plant.bShown);
	}
	EXPECT_EQ(PerPaddy[0], 527);
	EXPECT_EQ(PerPaddy[1], 480);
	ExpectLeavesOf(Expected);
	const FProcMeshSectionData& First = PlantSection();
	EXPECT_FALSE(First.bCreateCollision);
	const TArray<int32> FirstLeaf = {0, 2, 1, 1, 2, 3, 2, 4, 3, 0, 1, 2, 1, 3, 2, 2, 3, 4};
	for (int32 Index = 0; Index < FirstLeaf.Num(); ++Index)
	{
		EXPECT_EQ(First.Triangles[Index], FirstLeaf[Index]) << "both windings of the blade's three faces";
	}

	// These are copies: First refers to the section's own data, which the next build replaces, so
	// comparing through it would compare the data with itself.
	const TArray<FVector> Vertices = First.Vertices;
	const TArray<FLinearColor> Colours = First.VertexColors;
	Access::BuildRicePlants(*Reach);
	EXPECT_EQ(PlantSection().Vertices, Vertices);
	EXPECT_EQ(PlantSection().VertexColors, Colours);
}

TEST_F(RicePlantsTest, PlantsHideWhenTheirFloorMovesMoreThanTwelveCentimetresAndComeBack)
{
	Access::CreateRicePlants(*Reach);
	Access::BuildRicePlants(*Reach);
	const TArray<FVector> Original = PlantSection().Vertices;

	// 723.9 cm: 11.1 cm under paddy 0's floor, 13.1 cm under paddy 1's.
	ASSERT_TRUE(MovePaddyGround(-12.0));
	const std::vector<RicePaddyOracle::FPlant> Lowered = ExpectedPlants();
	int32 Shown[2] = {0, 0};
	for (const RicePaddyOracle::FPlant& Plant : Lowered)
	{
		Shown[Plant.Paddy] += Plant.bShown ? 1 : 0;
	}
	EXPECT_EQ(Shown[0], 527);
	EXPECT_EQ(Shown[1], 0);
	ExpectLeavesOf(Lowered);

	ASSERT_TRUE(MovePaddyGround(-8.0));
	EXPECT_EQ(Access::RicePlants(*Reach)->GetSectionCallCounts(0).Clears, 1) << "no leaf left: the section is cleared";

	// The edits add up to -12 - 8 + 20 = 0, whole numbers that doubles sum without rounding, so
	// exact equality can be asked for.
	ASSERT_TRUE(MovePaddyGround(20.0));
	EXPECT_EQ(PlantSection().Vertices, Original) << "back on the same ground, the same plants";
}

TEST_F(RicePlantsTest, OnlyEditsInsideAPaddyRebuildThePlants)
{
	Access::CreateRicePlants(*Reach);
	Access::BuildRicePlants(*Reach);
	UProceduralMeshComponent* Plants = Access::RicePlants(*Reach);
	ASSERT_EQ(Plants->GetSectionCallCounts(0).Creates, 1);

	// Column 476 lies among the paddies' columns, but row 300 is beyond their rows, so a check by
	// column alone would rebuild here and fail.
	ASSERT_TRUE(Apply({{100, 100, -25.0}, {476, 300, -25.0}}));
	EXPECT_EQ(Plants->GetSectionCallCounts(0).Creates, 1);

	const int32 InsideColumn = FMath::RoundToInt32(FReachTestAccess::PaddyCentreColumn(Paddy(1), 265.0));
	ASSERT_TRUE(Apply({{100, 100, -25.0}, {InsideColumn, 265, -1.0}, {InsideColumn, 266, -1.0}}));
	EXPECT_EQ(Plants->GetSectionCallCounts(0).Creates, 2) << "rebuilt once, however many edits lie inside";

	// Inside near the rim: more than half the way from the centre to the outline.
	FIntPoint Rim(-1, -1);
	for (int32 Row = 244; Row <= 290 && Rim.X < 0; ++Row)
	{
		for (int32 Column = 475; Column <= 527 && Rim.X < 0; ++Column)
		{
			// The vertex sought lies at a distance from 0.5 up to just under 1.0, so a rebuild
			// check with too small a radius would miss it. Both loops stop at the first one found.
			if (FReachTestAccess::PaddyIndexAt(Column, Row, 1.0) != -1 && FReachTestAccess::PaddyIndexAt(Column, Row, 0.5) == -1)
			{
				Rim = FIntPoint(Column, Row);
			}
		}
	}
	ASSERT_GE(Rim.X, 0);
	ASSERT_TRUE(Apply({{Rim.X, Rim.Y, -1.0}}));
	EXPECT_EQ(Plants->GetSectionCallCounts(0).Creates, 3);
}
