#include "WaterSurfaceTestScene.h"

#include <cmath>

namespace
{
	struct FSheetSpec
	{
		FVector2D End0;
		FVector2D End1;
		FVector N = FVector(1.0, 0.0, 0.0);
		double TopCm = 0.0;
		float Green = 0.6f;
		/** How far the sheet drops over its six rows, cm. */
		double Fall = 30.0;
		bool bSluice = false;
	};

	/**
	 * Appends a sheet laid out as the builder lays them: row -1 18 cm upstream of
	 * each end, rows 0 to 6 stepping 5 cm out and falling along a parabola. Its
	 * start side (the end further along (-N.y, N.x)) is End1 when that end lies
	 * further that way.
	 */
	void AddSheet(FMeshSectionBuffers& Buffers, TArray<FSpillSheet>& List, const FSheetSpec& Spec)
	{
		const FVector2D N2(Spec.N.X, Spec.N.Y);
		const FVector2D T(-Spec.N.Y, Spec.N.X);
		const bool bFlipped = ((Spec.End1 - Spec.End0) | T) > 0.0;
		List.Add({Buffers.Vertices.Num(), bFlipped, Spec.bSluice, Spec.N, FVector2D::Distance(Spec.End0, Spec.End1),
			Spec.TopCm});
		for (int32 Row = -1; Row <= 6; ++Row)
		{
			for (int32 Side = 0; Side < 2; ++Side)
			{
				const FVector2D End = Side == 0 ? Spec.End0 : Spec.End1;
				const double T6 = std::max(Row / 6.0, 0.0);
				const FVector2D P = Row < 0 ? End - N2 * 18.0 : End + N2 * (18.0 + 5.0 * Row);
				const double Z = Row < 0 ? Spec.TopCm + 3.0 : Spec.TopCm - Spec.Fall * T6 * T6;
				Buffers.Vertices.Add(FVector(P.X, P.Y, Z));
				Buffers.Normals.Add(FVector(Spec.N.X * T6, Spec.N.Y * T6, 1.0).GetSafeNormal());
				Buffers.UV0.Add(FVector2D(Side == 0 ? 0.06 : 0.94, Row < 0 ? -0.14 : T6));
				Buffers.VertexColors.Add(FLinearColor(0.1f, Spec.Green, 0.2f * Side, 0.5f));
			}
		}
		for (int32 Row = -1; Row < 6; ++Row)
		{
			const int32 A = List.Last().FirstVertex + 2 * (Row + 1);
			Buffers.Triangles.Append({A, A + 1, A + 2, A + 1, A + 3, A + 2});
		}
	}

	int32 VertexOf(const FSpillSheet& Sheet, int32 Row, int32 Side)
	{
		return Sheet.FirstVertex + 2 * (Row + 1) + Side;
	}

	class SpillSheetJoinTest : public WaterSurfaceTest
	{
	protected:
		void Join() { Access::JoinSpillSheets(Buffers, List); }

		/** The second sheet continues the first: its texture runs on from the first's crest length. */
		bool Joined(int32 First, int32 Second)
		{
			const FSpillSheet& B = List[Second];
			return Buffers.UV1[VertexOf(B, 0, B.bFlipped ? 1 : 0)].X == List[First].CrestLength * 0.01;
		}

		FMeshSectionBuffers Buffers;
		TArray<FSpillSheet> List;
	};
}

TEST_F(SpillSheetJoinTest, OneSheetGetsOnlyItsPlaceAlongTheCrestAndItsArcLength)
{
	AddSheet(Buffers, List, {{0.0, 0.0}, {0.0, 75.0}});
	const FMeshSectionBuffers Before = Buffers;
	Join();
	ASSERT_EQ(Buffers.UV1.Num(), 16);
	for (int32 Side = 0; Side < 2; ++Side)
	{
		const double Along = (Side == 0 ? 0.0 : 75.0) * 0.01;
		double Arc = -0.01 * std::sqrt(36.0 * 36.0 + 3.0 * 3.0);
		EXPECT_NEAR(Buffers.UV1[Side].X, Along, 1e-15);
		EXPECT_NEAR(Buffers.UV1[Side].Y, Arc, 1e-15);
		Arc = 0.0;
		for (int32 Row = 0; Row <= 6; ++Row)
		{
			if (Row > 0)
			{
				const double Dz = 30.0 * ((Row / 6.0) * (Row / 6.0) - ((Row - 1) / 6.0) * ((Row - 1) / 6.0));
				Arc += 0.01 * std::sqrt(25.0 + Dz * Dz);
			}
			EXPECT_NEAR(Buffers.UV1[2 * (Row + 1) + Side].X, Along, 1e-15);
			EXPECT_NEAR(Buffers.UV1[2 * (Row + 1) + Side].Y, Arc, 1e-12) << Row;
		}
	}
	EXPECT_EQ(Buffers.Vertices, Before.Vertices);
	EXPECT_EQ(Buffers.UV0, Before.UV0);
	EXPECT_EQ(Buffers.VertexColors, Before.VertexColors);
}

TEST_F(SpillSheetJoinTest, WallsInLineSpillOneCurtain)
{
	// Two sheets falling along +x, the first from y = 0 to 75, the second from
	// -75 to 0: the chain runs against (0, 1), from the first into the second.
	AddSheet(Buffers, List, {{0.0, 0.0}, {0.0, 75.0}, FVector(1.0, 0.0, 0.0), 0.0, 0.5f, 30.0});
	AddSheet(Buffers, List, {{0.0, -75.0}, {0.0, 0.0}, FVector(1.0, 0.0, 0.0), 0.1, 0.7f, 50.0});
	const FMeshSectionBuffers Before = Buffers;
	Join();

	// Every joint vertex is the mean of the two it was.
	for (int32 Row = -1; Row <= 6; ++Row)
	{
		const int32 End = VertexOf(List[0], Row, 0);
		const int32 Start = VertexOf(List[1], Row, 1);
		EXPECT_EQ(Buffers.Vertices[End], Buffers.Vertices[Start]);
		EXPECT_TRUE(Buffers.Vertices[End].Equals((Before.Vertices[End] + Before.Vertices[Start]) * 0.5, 1e-12));
		EXPECT_TRUE(Buffers.Normals[End].Equals(
			(Before.Normals[End] + Before.Normals[Start]) / (Before.Normals[End] + Before.Normals[Start]).Size(),
			1e-12));
		EXPECT_FLOAT_EQ(Buffers.VertexColors[Start].R, 0.1f);
		EXPECT_FLOAT_EQ(Buffers.VertexColors[Start].B, 0.1f) << "the mean of blue 0 and 0.2";
		EXPECT_FLOAT_EQ(Buffers.VertexColors[Start].A, 0.5f);
	}
	// One strength, weighted by crest length: both are 75 cm.
	for (const FLinearColor& Colour : Buffers.VertexColors)
	{
		EXPECT_FLOAT_EQ(Colour.G, 0.6f);
	}
	// U runs across the whole chain, with its margin on the crest rows only.
	const struct
	{
		int32 Sheet, Side;
		double Crest, Landing, Along;
	} Corners[] = {{0, 1, 0.06, 0.0, 0.0}, {0, 0, 0.5, 0.5, 0.75}, {1, 1, 0.5, 0.5, 0.75}, {1, 0, 0.94, 1.0, 1.5}};
	for (const auto& Corner : Corners)
	{
		EXPECT_NEAR(Buffers.UV0[VertexOf(List[Corner.Sheet], -1, Corner.Side)].X, Corner.Crest, 1e-12);
		EXPECT_NEAR(Buffers.UV0[VertexOf(List[Corner.Sheet], 0, Corner.Side)].X, Corner.Crest, 1e-12);
		EXPECT_NEAR(Buffers.UV0[VertexOf(List[Corner.Sheet], 6, Corner.Side)].X, Corner.Landing, 1e-12);
		EXPECT_NEAR(Buffers.UV0[VertexOf(List[Corner.Sheet], 3, Corner.Side)].X,
			(1.0 - 2.0 * 0.03) * Corner.Along / 1.5 + 0.03, 1e-12);
		for (int32 Row = -1; Row <= 6; ++Row)
		{
			const int32 Vertex = VertexOf(List[Corner.Sheet], Row, Corner.Side);
			EXPECT_NEAR(Buffers.UV1[Vertex].X, Corner.Along, 1e-12);
			EXPECT_EQ(Buffers.UV0[Vertex].Y, Before.UV0[Vertex].Y);
		}
	}
	// V along the sides is the chain's mean arc length, row by row.
	for (int32 Row = -1; Row <= 6; ++Row)
	{
		const double Y = Buffers.UV1[VertexOf(List[0], Row, 0)].Y;
		for (int32 Vertex : {VertexOf(List[0], Row, 1), VertexOf(List[1], Row, 0), VertexOf(List[1], Row, 1)})
		{
			EXPECT_EQ(Buffers.UV1[Vertex].Y, Y) << Row;
		}
	}
	// Both sheets are 75 cm long, so the landing row's is the plain mean of their own arcs.
	const auto LandingArc = [](double Fall)
	{
		double Arc = 0.0;
		for (int32 Row = 1; Row <= 6; ++Row)
		{
			const double Dz = Fall * ((Row / 6.0) * (Row / 6.0) - ((Row - 1) / 6.0) * ((Row - 1) / 6.0));
			Arc += 0.01 * std::sqrt(25.0 + Dz * Dz);
		}
		return Arc;
	};
	EXPECT_NEAR(Buffers.UV1[VertexOf(List[0], 6, 0)].Y, (LandingArc(30.0) + LandingArc(50.0)) / 2.0, 1e-12);
}

TEST_F(SpillSheetJoinTest, SheetsThatDoNotContinueEachOtherStaySeparate)
{
	struct FCase
	{
		const char* Name;
		FSheetSpec Second;
		bool bJoined;
		/** The fall direction the second sheet's record gives, its vertices unmoved; zero keeps it. */
		FVector RecordedNormal = FVector::ZeroVector;
		FSheetSpec First = {{0.0, 0.0}, {0.0, 75.0}};
	};
	const FVector Turned(std::cos(0.0175), std::sin(0.0175), 0.0);
	const FVector Turned2(std::cos(0.017), std::sin(0.017), 0.0);
	const FCase Cases[] = {
		{"in line", {{0.0, -75.0}, {0.0, 0.0}}, true},
		{"crests 0.15 cm apart in height", {{0.0, -75.0}, {0.0, 0.0}, FVector(1.0, 0.0, 0.0), 0.15}, true},
		{"crests 0.2 cm apart in height", {{0.0, -75.0}, {0.0, 0.0}, FVector(1.0, 0.0, 0.0), 0.2}, false},
		{"a sluice", {{0.0, -75.0}, {0.0, 0.0}, FVector(1.0, 0.0, 0.0), 0.0, 0.6f, 30.0, true}, false},
		{"ends 0.14 cm apart", {{0.0, -75.0}, {0.0, -0.14}}, true},
		{"ends 0.16 cm apart", {{0.0, -75.0}, {0.0, -0.16}}, false},
		{"ends exactly 0.15 cm apart", {{0.0, -75.0}, {0.0, -0.15}}, true},
		// The first sheet's end lies at (18.95, 0.95), in the 1 cm cell diagonally before the second's start.
		{"meeting across a grid cell's corner", {{1.05, -75.0}, {1.05, 1.05}}, true, FVector::ZeroVector,
			{{0.95, 0.95}, {0.95, 75.0}}},
		// Falling toward -x the chain runs toward +y, from side 1 of the first into side 0 of the next.
		{"both falling the other way", {{0.0, 75.0}, {0.0, 150.0}, FVector(-1.0, 0.0, 0.0)}, true,
			FVector::ZeroVector, {{0.0, 0.0}, {0.0, 75.0}, FVector(-1.0, 0.0, 0.0)}},
		{"falling a degree apart", {{0.0, -75.0}, {0.0, 0.0}}, false, Turned},
		{"falling a little less apart", {{0.0, -75.0}, {0.0, 0.0}}, true, Turned2},
		{"facing each other by exactly the least", {{0.0, -75.0}, {0.0, 0.0}}, true,
			FVector(0.99985, std::sqrt(1.0 - 0.99985 * 0.99985), 0.0)},
		// Only x and y are compared: a joint whose heights differ is still one.
		{"a deeper fall", {{0.0, -75.0}, {0.0, 0.0}, FVector(1.0, 0.0, 0.0), 0.0, 0.6f, 80.0}, true},
	};
	for (const FCase& Case : Cases)
	{
		Buffers = FMeshSectionBuffers();
		List.Reset();
		AddSheet(Buffers, List, Case.First);
		AddSheet(Buffers, List, Case.Second);
		if (!Case.RecordedNormal.IsZero())
		{
			List[1].Normal = Case.RecordedNormal;
		}
		const FMeshSectionBuffers Before = Buffers;
		Join();
		EXPECT_EQ(Joined(0, 1), Case.bJoined) << Case.Name;
		if (!Case.bJoined)
		{
			EXPECT_EQ(Buffers.UV0, Before.UV0) << Case.Name;
			EXPECT_EQ(Buffers.VertexColors, Before.VertexColors) << Case.Name;
		}
	}
}

TEST_F(SpillSheetJoinTest, EachSheetTakesOneSuccessorAndOnePredecessorAndRingsStayAsTheyAre)
{
	// Two sheets start where the first ends; the later filed is found first.
	AddSheet(Buffers, List, {{0.0, 0.0}, {0.0, 75.0}});
	AddSheet(Buffers, List, {{0.0, -75.0}, {0.0, 0.0}});
	AddSheet(Buffers, List, {{0.0, -60.0}, {0.0, 0.0}});
	Join();
	EXPECT_FALSE(Joined(0, 1));
	EXPECT_TRUE(Joined(0, 2));
	EXPECT_EQ(Buffers.UV0[VertexOf(List[1], 0, 0)].X, 0.06) << "the one left over keeps its own";

	// Two sheets without length at one point each continue the other: a ring with no head.
	Buffers = FMeshSectionBuffers();
	List.Reset();
	AddSheet(Buffers, List, {{0.0, 0.0}, {0.0, 0.0}});
	AddSheet(Buffers, List, {{0.0, 0.0}, {0.0, 0.0}});
	const FMeshSectionBuffers Before = Buffers;
	Join();
	EXPECT_EQ(Buffers.UV0, Before.UV0);
	EXPECT_EQ(Buffers.Vertices, Before.Vertices);
}

TEST_F(SpillSheetJoinTest, TwoSpillingWallsInLineBecomeOneSheet)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinSpillSheets")));
	for (int32 Row = 100; Row <= 101; ++Row)
	{
		const FBarrierKey Wall = PlaceGridPiece(100, Row, 101, Row);
		Access::BarrierPieces(*Reach).FindChecked(Wall).TopCm = -560.0;
		SetWater(100, Row, 0.55);
		SetWater(101, Row, 0.2);
	}
	Model().Transfers.push_back({100 + 100 * 1008, 101 + 100 * 1008, 0.001});
	Model().Transfers.push_back({100 + 101 * 1008, 101 + 101 * 1008, 0.003});
	Access::RebuildWaterSurface(*Reach);

	const FMeshSectionBuffers& Sheets = Access::WaterSurfaceTables(*Reach).SheetBuffers;
	const TArray<FSpillSheet>& Built = Access::WaterSurfaceTables(*Reach).SpillSheetList;
	ASSERT_EQ(Built.Num(), 2);
	// Both fall toward +x, so both run against +y: the sheet of row 101 leads into that of row 100.
	for (int32 Row = -1; Row <= 6; ++Row)
	{
		EXPECT_EQ(Sheets.Vertices[VertexOf(Built[1], Row, 0)], Sheets.Vertices[VertexOf(Built[0], Row, 1)]) << Row;
	}
	EXPECT_NEAR(Sheets.UV0[VertexOf(Built[1], 0, 1)].X, 0.06, 1e-12);
	EXPECT_NEAR(Sheets.UV0[VertexOf(Built[0], 0, 0)].X, 0.94, 1e-12);
	EXPECT_NEAR(Sheets.UV1[VertexOf(Built[0], 6, 0)].X, 1.5, 1e-12);
	for (const FLinearColor& Colour : Sheets.VertexColors)
	{
		EXPECT_EQ(Colour.G, Sheets.VertexColors[0].G);
	}
	EXPECT_EQ(Section(1)->Vertices, Sheets.Vertices);
	EXPECT_TRUE(IsWellFormed(Sheets));
}
