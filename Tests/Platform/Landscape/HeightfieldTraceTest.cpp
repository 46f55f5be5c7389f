// Traces against landscape heightfields: exact heights at vertices, the
// diagonal split, shared edges, what the hit reports, and long traces checked
// against a plain test of every triangle.
#include "Engine/World.h"
#include "Landscape.h"
#include "LandscapeComponent.h"
#include "LandscapeGridBuilder.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "../ReferenceTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	// Builds landscapes from height functions and checks line traces against heights worked out
	// from those same functions. Each test gets its own world, which must hold a landscape before
	// anything is traced. SmallLandscape gives 8 x 8 quads from -300 to 300 on both axes;
	// TraceDown sends a vertical segment through it and HeightDown turns the hit into a height.
	// Heights are compared exactly, so a rounding change in the trace shows up as a failure.
	class HeightfieldTest : public ::testing::Test
	{
	protected:
		void SetUp() override { World = UWorld::CreateWorld(); }
		void TearDown() override { World->DestroyWorld(); }

		// 2 x 2 components of 4 quads of 75 cm from (-300, -300).
		ALandscapeProxy* SmallLandscape(std::function<double(int32, int32)> HeightAt, double Z = 0.0)
		{
			FLandscapeGridDesc Desc;
			Desc.Location = FVector(-300.0, -300.0, Z);
			Desc.ComponentSizeQuads = 4;
			Desc.ComponentsX = 2;
			Desc.ComponentsY = 2;
			Desc.HeightAt = HeightAt;
			return SpawnLandscapeGrid(World, Desc);
		}

		// Only surfaces between Z 25000 and -8000 can be met, so test heights must stay within
		// that span.
		bool TraceDown(double X, double Y, FHitResult& Hit)
		{
			return World->LineTraceSingleByChannel(Hit, FVector(X, Y, 25000.0), FVector(X, Y, -8000.0), ECC_Visibility);
		}

		double HeightDown(double X, double Y)
		{
			FHitResult Hit;
			// A miss is recorded but does not stop the test: gtest's fatal assertions cannot be
			// used in a function that returns a value.
			EXPECT_TRUE(TraceDown(X, Y, Hit)) << "at " << X << ", " << Y;
			return Hit.ImpactPoint.Z;
		}

		UWorld* World = nullptr;
	};

	// Heights that are not round numbers, so exactness means something.
	double Rugged(int32 I, int32 J)
	{
		return 700.0 + 13.37 * I - 0.731 * J * J + 41.3 * std::sin(0.9 * I + 0.4 * J);
	}
}

TEST_F(HeightfieldTest, VerticalTracesReturnTheStoredHeightAtEveryVertex)
{
	SmallLandscape(Rugged);
	// 8 quads a side have 9 vertices, hence the inclusive bounds. Index 4 lies on the edge that
	// two components share.
	for (int32 J = 0; J <= 8; ++J)
	{
		for (int32 I = 0; I <= 8; ++I)
		{
			const double X = I * 75.0 - 300.0;
			const double Y = J * 75.0 - 300.0;
			EXPECT_EQ(HeightDown(X, Y), Rugged(I, J)) << "vertex " << I << ", " << J;
		}
	}
}

TEST_F(HeightfieldTest, QuadsSplitAlongTheDiagonalFromTheirFirstVertex)
{
	// Quad (0, 0): h00 100, h10 200, h11 300, h01 0.
	SmallLandscape([](int32 I, int32 J) {
		if (I == 1 && J == 0)
		{
			return 200.0;
		}
		if (I == 1 && J == 1)
		{
			return 300.0;
		}
		if (I == 0 && J == 1)
		{
			return 0.0;
		}
		return 100.0;
	});
	struct FCase
	{
		double Fx, Fy, Expected;
	};
	// On the X-side the weights are 1 - fx for h00, fx - fy for h10 and fy for h11: at (0.75,
	// 0.25) that is 25 + 100 + 75 = 200. The centre tells the two possible splits apart: along h00
	// to h11 it is (100 + 300) / 2 = 200, while along h10 to h01 it would be (200 + 0) / 2 = 100.
	// The fractions are exact in binary, so exact comparison is fair.
	const FCase Cases[] = {
		{0.75, 0.25, 0.25 * 100.0 + 0.5 * 200.0 + 0.25 * 300.0}, // the X-side triangle: h00, h10, h11
		{0.25, 0.75, 0.25 * 100.0 + 0.5 * 0.0 + 0.25 * 300.0},   // the Y-side triangle: h00, h01, h11
		{0.5, 0.5, 200.0},                                       // on the diagonal both agree
		{0.5, 0.0, 150.0},
		{0.0, 0.5, 50.0},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(HeightDown(-300.0 + Case.Fx * 75.0, -300.0 + Case.Fy * 75.0), Case.Expected)
			<< "fx " << Case.Fx << " fy " << Case.Fy;
	}
}

TEST_F(HeightfieldTest, EdgesAreClosedAndTheComponentZApplies)
{
	// The height names its vertex: x = 0 is I = 4, giving 40 at J = 0, and the far corner (8, 8)
	// gives 88. The 500 is the landscape's own Z, which has to be added to each.
	ALandscapeProxy* Landscape = SmallLandscape([](int32 I, int32 J) { return 10.0 * I + J; }, 500.0);
	// On the shared edge between components (x = 0) and on the outer edges.
	EXPECT_EQ(HeightDown(0.0, -300.0), 500.0 + 40.0);
	EXPECT_EQ(HeightDown(300.0, 300.0), 500.0 + 88.0);
	EXPECT_EQ(HeightDown(-300.0, 300.0), 500.0 + 8.0);
	FHitResult Hit;
	// A thousandth of a centimetre outside already misses, so the edges include their own line but
	// no margin.
	EXPECT_FALSE(TraceDown(300.001, 0.0, Hit));
	EXPECT_FALSE(TraceDown(0.0, -300.001, Hit));

	// What the hit reports: the collision component, owned by the proxy.
	ASSERT_TRUE(TraceDown(-200.0, -200.0, Hit));
	// The point (-200, -200) lies in the first component, which spans -300 to 0 on both axes, so
	// index 0 is the one to compare with. The links between collision and render component are
	// checked in both directions.
	ULandscapeHeightfieldCollisionComponent* Collision = Cast<ULandscapeHeightfieldCollisionComponent>(Hit.GetComponent());
	ASSERT_NE(Collision, nullptr);
	EXPECT_EQ(Hit.GetActor(), Landscape);
	EXPECT_EQ(Landscape->LandscapeComponents[0]->GetCollisionComponent(), Collision);
	EXPECT_EQ(Collision->GetRenderComponent(), Landscape->LandscapeComponents[0]);
	EXPECT_GT(Hit.ImpactNormal.Z, 0.0);
}

TEST_F(HeightfieldTest, SwitchedOffCollisionDoesNotBlock)
{
	ALandscapeProxy* Landscape = SmallLandscape([](int32, int32) { return 0.0; });
	ULandscapeHeightfieldCollisionComponent* Collision = Landscape->LandscapeComponents[0]->GetCollisionComponent();
	// Kept so that the last trace can show the same component blocking again once its mode is
	// restored.
	const ECollisionEnabled::Type Saved = Collision->GetCollisionEnabled();
	Collision->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	FHitResult Hit;
	EXPECT_FALSE(TraceDown(-200.0, -200.0, Hit));
	EXPECT_TRUE(TraceDown(200.0, 200.0, Hit)) << "the other components still block";
	Collision->SetCollisionEnabled(Saved);
	EXPECT_TRUE(TraceDown(-200.0, -200.0, Hit));
}

TEST_F(HeightfieldTest, SegmentsThatCannotBePlacedMeetNothing)
{
	ALandscapeProxy* Landscape = SmallLandscape(Rugged);
	ULandscapeHeightfieldCollisionComponent* Collision = Landscape->LandscapeComponents[0]->GetCollisionComponent();
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const double Inf = std::numeric_limits<double>::infinity();
	// In the last case both ends are finite, but their difference of 2e308 is above the largest
	// double, about 1.8e308. Checking the ends alone would let it through.
	const struct
	{
		const char* Name;
		FVector Start;
		FVector End;
	} Cases[] = {
		{"a start that is not a number", FVector(NaN, -200.0, 25000.0), FVector(-200.0, -200.0, -8000.0)},
		{"an end at infinity", FVector(-200.0, -200.0, 25000.0), FVector(-200.0, -200.0, -Inf)},
		{"ends so far apart that their step overflows", FVector(-1e308, -200.0, 0.0), FVector(1e308, -200.0, 800.0)},
	};
	// Each segment goes through both world queries and straight to the component, since all three
	// must refuse it.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FHitResult Hit;
		EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, Case.Start, Case.End, ECC_Visibility));
		EXPECT_FALSE(Hit.bBlockingHit);
		EXPECT_FALSE(World->LineTraceTestByChannel(Case.Start, Case.End, ECC_Visibility));
		EXPECT_FALSE(Collision->LineTraceComponent(Hit, Case.Start, Case.End, FCollisionQueryParams()));
	}
	FHitResult Hit;
	EXPECT_TRUE(TraceDown(-200.0, -200.0, Hit)) << "the world still traces";

	// Nor does a component placed nowhere meet a trace, or fail at one.
	const FVector Placed = Collision->GetComponentLocation();
	// A sloping and a vertical trace are tried while X is NaN. The vertical one is repeated after
	// the move back and must hit, so its miss came from the placement and not from the segment.
	Collision->SetWorldLocation(FVector(NaN, -300.0, 0.0));
	EXPECT_FALSE(Collision->LineTraceComponent(Hit, FVector(-300.0, -200.0, 2000.0), FVector(0.0, -200.0, 0.0), FCollisionQueryParams()));
	EXPECT_FALSE(Collision->LineTraceComponent(Hit, FVector(-200.0, -200.0, 2000.0), FVector(-200.0, -200.0, 0.0), FCollisionQueryParams()));
	Collision->SetWorldLocation(Placed);
	EXPECT_TRUE(Collision->LineTraceComponent(Hit, FVector(-200.0, -200.0, 2000.0), FVector(-200.0, -200.0, 0.0), FCollisionQueryParams()));
}

TEST_F(HeightfieldTest, GridBuilderLaysOutTheValleyComponents)
{
	// Only the heights are set, so the counts, sizes and places checked below are the
	// description's defaults.
	FLandscapeGridDesc Desc;
	Desc.HeightAt = [](int32 I, int32 J) { return 0.5 * I + 0.25 * J; };
	ALandscapeProxy* Landscape = SpawnLandscapeGrid(World, Desc);
	ASSERT_NE(Landscape, nullptr);
	ASSERT_EQ(Landscape->LandscapeComponents.Num(), 64);
	// Components are stored row by row, 8 to a row, so this is column 3 of row 2. Its X is 3 * 126
	// * 75 - 37800 = -9450, its Y is 2 * 126 * 75 - 37800 = -18900, and its first quad is 3 * 126
	// = 378.
	ULandscapeComponent* Anchor = Landscape->LandscapeComponents[2 * 8 + 3];
	EXPECT_EQ(Anchor->GetComponentLocation(), FVector(-9450.0, -18900.0, 0.0));
	EXPECT_EQ(Anchor->GetComponentScale().X, 75.0);
	EXPECT_EQ(Anchor->ComponentSizeQuads, 126);
	EXPECT_EQ(Anchor->SectionBaseX, 378);
	// Grid vertex (i, j) at (i * 75 - 37800, j * 75 - 37800).
	EXPECT_EQ(HeightDown(1008 * 75.0 - 37800.0, 1008 * 75.0 - 37800.0), 0.5 * 1008 + 0.25 * 1008);
	// The anchor point lies on component (3, 2), whose collision the trace hits.
	FHitResult Hit;
	ASSERT_TRUE(TraceDown(-800.0, -16000.0, Hit));
	EXPECT_EQ(Hit.GetComponent(), Anchor->GetCollisionComponent());
}

TEST_F(HeightfieldTest, LongTracesMeetTheSameTriangleAsTestingEveryOne)
{
	SmallLandscape(Rugged);
	// Every quad's two triangles, split as the heightfield splits them.
	std::vector<FReferenceTriangle> Triangles;
	// Must place vertices just as SmallLandscape does, or the reference would describe another
	// surface.
	const auto P = [](int32 A, int32 B) { return FVector(A * 75.0 - 300.0, B * 75.0 - 300.0, Rugged(A, B)); };
	for (int32 J = 0; J < 8; ++J)
	{
		for (int32 I = 0; I < 8; ++I)
		{
			// Both triangles contain the edge from (I, J) to (I + 1, J + 1). With the other
			// diagonal the uneven quads would give different hits.
			Triangles.push_back({P(I, J), P(I + 1, J), P(I + 1, J + 1)});
			Triangles.push_back({P(I, J), P(I + 1, J + 1), P(I, J + 1)});
		}
	}
	// The box reaches 100 cm past the landscape on each side, and its Z range of 500 to 950
	// encloses all heights of Rugged, which stay between about 611 and 849.
	const int32 Hits =
		ExpectTracesMatchReference(World, Triangles, FBox(FVector(-400.0, -400.0, 500.0), FVector(400.0, 400.0, 950.0)), 4821, 2000);
	EXPECT_GT(Hits, 200) << "the sample should exercise hits as well as misses";
	// Bounded from above too: a sample of nearly all hits would say little about misses.
	EXPECT_LT(Hits, 1800);
}
