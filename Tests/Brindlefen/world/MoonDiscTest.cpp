/*
 * Builds the moon's lit part as a mesh strip for a given phase and checks its shape, colours and
 * winding, and when it is left empty. The fixture hands the reach a disc component; each Build
 * call then redraws section 0 of it and returns that section's data. Vertices come in pairs from
 * top to bottom, the even one on the terminator and the odd one on the limb.
 */
#include "ProceduralMeshComponent.h"
#include "ReachTestFixture.h"

namespace
{
	class MoonDiscTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			ReachTest::SetUp();
			Disc = NewObject<UProceduralMeshComponent>(Reach, TEXT("MoonPhaseDisc"));
			Disc->SetupAttachment(Reach->GetRootComponent());
			Disc->RegisterComponent();
			// The reach must hold the component before Build is called, since Build reads the
			// result back from this same one.
			Access::MoonDisc(*Reach) = Disc;
		}

		const FProcMeshSectionData* Build(double Phase)
		{
			Access::BuildMoonDisc(*Reach, Phase);
			return Disc->GetSectionData(0);
		}

		UProceduralMeshComponent* Disc = nullptr;
	};
}

TEST_F(MoonDiscTest, TheLitPartRunsFromTheTerminatorToTheLimbOnTheLitSide)
{
	// cos(2 pi 0.1) = 0.809017: a crescent; the terminator ellipse's half axis is 950 |cos|.
	struct FCase
	{
		double Phase;
		double TerminatorY; // of the middle step, i = 20
		double LimbY;
	};
	// In these rows the terminator's Y is 950 cos(2 pi p), with the sign flipped from phase 0.5
	// on. At 0.5 that is -(-950) = 950 against a limb at -950, so the strip spans the full disc.
	const FCase Cases[] = {
		{0.1, 768.566, 950.0},
		{0.25, 0.0, 950.0},
		{0.5, 950.0, -950.0},
		{0.75, 0.0, -950.0},
		{0.9, -768.566, -950.0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Phase);
		const FProcMeshSectionData* Data = Build(Case.Phase);
		ASSERT_NE(Data, nullptr);
		ASSERT_EQ(Data->Vertices.Num(), 82);
		// 41 steps of two vertices make 82. The 40 quads between them take four triangles each,
		// two per side.
		ASSERT_EQ(Data->Triangles.Num(), 160 * 3);
		// Top and bottom of the half circle, then the middle step's terminator (40) and limb (41).
		EXPECT_NEAR(Data->Vertices[0].Z, 950.0, 1e-9);
		EXPECT_NEAR(Data->Vertices[1].Y, 0.0, 1e-9);
		EXPECT_NEAR(Data->Vertices[81].Z, -950.0, 1e-6);
		EXPECT_NEAR(Data->Vertices[81].Y, 0.0, 1e-3);
		EXPECT_NEAR(Data->Vertices[40].Y, Case.TerminatorY, 1e-3);
		EXPECT_NEAR(Data->Vertices[41].Y, Case.LimbY, 1e-3);
		EXPECT_NEAR(Data->Vertices[41].Z, 0.0, 1e-3);
		// U maps Y from -950..950 to 0..1: 768.566 / 1900 + 0.5 = 0.9045.
		EXPECT_NEAR(Data->UV0[40].X, Case.TerminatorY / 1900.0 + 0.5, 1e-6);
		EXPECT_NEAR(Data->UV0[41].X, Case.LimbY / 1900.0 + 0.5, 1e-6);
		EXPECT_NEAR(Data->UV0[41].Y, 0.5, 1e-6);
		EXPECT_EQ(Data->UV0[0].Y, 1.0);
		for (const FVector& Vertex : Data->Vertices)
		{
			ASSERT_EQ(Vertex.X, 0.0) << "the disc lies in the Y-Z plane";
		}
		EXPECT_EQ(Access::ShownMoonPhase(*Reach), Case.Phase);
	}
}

TEST_F(MoonDiscTest, TheDiscIsATwoSidedStripFacingAlongX)
{
	const FProcMeshSectionData* Data = Build(0.3);
	ASSERT_NE(Data, nullptr);
	// Two triangles of the first quad, then the same two with reversed winding for the back.
	EXPECT_EQ(TArray<int32>(Data->Triangles.GetData(), 12), TArray<int32>({0, 1, 2, 1, 3, 2, 0, 2, 1, 1, 2, 3}));
	// The last quad: 39 quads of 12 indices precede it, hence 468.
	EXPECT_EQ(TArray<int32>(Data->Triangles.GetData() + 468, 12),
		TArray<int32>({78, 79, 80, 79, 81, 80, 78, 80, 79, 79, 80, 81}));
	for (const FVector& Normal : Data->Normals)
	{
		ASSERT_EQ(Normal, FVector(1.0, 0.0, 0.0));
	}
	// Brightest across the middle: g = 0.78 at the top, 0.98 in the middle step.
	EXPECT_EQ(Data->VertexColors[0], FLinearColor(0.54f * 0.78f, 0.58f * 0.78f, 0.68f * 0.78f, 0.78f));
	EXPECT_EQ(Data->VertexColors[1], FLinearColor(0.84f * 0.78f, 0.87f * 0.78f, 0.96f * 0.78f, 0.78f));
	EXPECT_NEAR(Data->VertexColors[41].A, 0.98f, 1e-6f);
	EXPECT_NEAR(Data->VertexColors[41].B, 0.96f * 0.98f, 1e-6f);
	EXPECT_NEAR(Data->VertexColors[40].R, 0.54f * 0.98f, 1e-6f);
	EXPECT_FALSE(Data->bCreateCollision);
	EXPECT_FALSE(Data->bSRGBConversion);
	EXPECT_TRUE(Data->UV1.IsEmpty());
	EXPECT_TRUE(Data->UV2.IsEmpty());
}

TEST_F(MoonDiscTest, ANearlyNewMoonClearsTheDiscAndIsStillRecorded)
{
	// Lit fraction (1 - cos 2 pi p) / 2: 0.000987 at p = 0.01, 0.001006 at p = 0.0101.
	struct FCase
	{
		double Phase;
		bool bDrawn;
	};
	// Drawn and empty phases alternate, so a clear has a drawn strip to remove and a later phase
	// must draw it again.
	const FCase Cases[] = {
		{0.0101, true}, {0.0, false}, {0.5, true}, {0.005, false}, {0.9899, true}, {0.01, false}, {0.99, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Phase);
		const FProcMeshSectionData* Data = Build(Case.Phase);
		ASSERT_NE(Data, nullptr);
		EXPECT_EQ(Data->Triangles.IsEmpty(), !Case.bDrawn);
		EXPECT_EQ(Access::ShownMoonPhase(*Reach), Case.Phase);
	}
	// The last two phases both clear, so clearing an already empty section is counted too.
	EXPECT_EQ(Disc->GetSectionCallCounts(0).Clears, 4);
	EXPECT_EQ(Disc->GetSectionCallCounts(0).Creates, 3);
}
