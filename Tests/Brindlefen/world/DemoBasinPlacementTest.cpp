// Where BuildWorld sets the demo basin down, and when it refuses.
#include "DemoBasinTestLevel.h"

#include "Components/BoxComponent.h"
#include "GameFramework/Actor.h"
#include "QuillmoorPatch.h"

namespace
{
	struct FPlacementCase
	{
		const char* Name;
		// Landscape height above TestLandscapeBaseZ at vertex (I, J).
		double (*HeightAt)(int32 I, int32 J);
		double HighestProbe;
	};

	bool IsProbeVertex(int32 I, int32 J, int32 PeakI, int32 PeakJ)
	{
		return I == PeakI && J == PeakJ;
	}

	const FPlacementCase PlacementCases[] = {
		{"SlopeRisingToTheLastProbe", [](int32 I, int32 J) { return 3.0 * I + 2.0 * J; }, 3.0 * 17 + 2.0 * 13},
		{"PeakOnTheFirstProbe", [](int32 I, int32 J) { return IsProbeVertex(I, J, 2, 4) ? 90.0 : 0.25 * I; }, 90.0},
		{"PeakInTheMiddle", [](int32 I, int32 J) { return IsProbeVertex(I, J, 9, 8) ? 44.5 : -30.0; }, 44.5},
		// Ground outside the probe grid does not count, however high.
		{"HighGroundBesideTheGrid",
			[](int32 I, int32 J) { return I == 18 || J == 3 ? 5000.0 : 10.0; }, 10.0},
		{"BelowZero", [](int32 I, int32) { return -700.0 + I; }, -700.0 + 17},
		// The probes reach from 200 m above zero to 200 m below it.
		{"FarAboveZero", [](int32, int32 J) { return 14000.0 - J; }, 14000.0 - 4},
		{"FarBelowZero", [](int32, int32 J) { return -19000.0 + J; }, -19000.0 + 13},
	};

	class FPlacementTest : public FDemoBasinTest, public ::testing::WithParamInterface<FPlacementCase>
	{
	};
}

TEST_P(FPlacementTest, SetsTheBasin130cmAboveTheHighestProbe)
{
	AddLandscape(GetParam().HeightAt);
	AQuillmoorPatch* Patch = SpawnBasin();

	ASSERT_TRUE(Patch->BuildWorld());

	const double Z = TestLandscapeBaseZ + GetParam().HighestProbe + 130.0;
	EXPECT_EQ(Patch->GetActorLocation(), FVector(200.0, -16400.0, Z));
	EXPECT_EQ(Patch->GetViewStart(), FVector(950.0, -15555.0, Z + 132.0));
	EXPECT_EQ(World->GetTraceCount(FName(TEXT("QuillmoorNativeBed"))), 160);
}

INSTANTIATE_TEST_SUITE_P(Landscapes, FPlacementTest, ::testing::ValuesIn(PlacementCases),
	[](const ::testing::TestParamInfo<FPlacementCase>& Info) { return std::string(Info.param.Name); });

TEST_F(FDemoBasinTest, AProbeOffTheLandscapeLeavesTheBasinWhereItWasSpawned)
{
	// Two components reach x = 1600 cm: the probes of the last column, at 1700, miss.
	AddLandscape([](int32, int32) { return 0.0; }, 2, 2);
	const FVector Spawned(10.0, 20.0, 30.0);
	AQuillmoorPatch* Patch = SpawnBasin(Spawned);

	EXPECT_FALSE(Patch->BuildWorld());
	EXPECT_EQ(Patch->GetActorLocation(), Spawned);
}

TEST_F(FDemoBasinTest, WithoutAnyLandscapeBuildWorldFailsAtTheFirstProbe)
{
	AQuillmoorPatch* Patch = SpawnBasin();

	EXPECT_FALSE(Patch->BuildWorld());
	EXPECT_EQ(Patch->GetActorLocation(), FVector::ZeroVector);
	EXPECT_EQ(World->GetTraceCount(FName(TEXT("QuillmoorNativeBed"))), 1);
}

TEST_F(FDemoBasinTest, AProbeThatHitsAnotherActorFirstFails)
{
	AddLandscape([](int32, int32) { return 0.0; });
	// A crate over probe (column 7, row 5), world (900, -15900).
	AActor* Crate = World->SpawnActor<AActor>();
	UBoxComponent* Box = NewObject<UBoxComponent>(Crate);
	Crate->SetRootComponent(Box);
	Box->SetWorldLocation(FVector(900.0, -15900.0, 1000.0));
	Box->SetBoxExtent(FVector(20.0, 20.0, 20.0));
	Box->SetCollisionProfileName(TEXT("BlockAll"));
	Box->RegisterComponent();
	AQuillmoorPatch* Patch = SpawnBasin();

	EXPECT_FALSE(Patch->BuildWorld());
	EXPECT_EQ(Patch->GetActorLocation(), FVector::ZeroVector);
}

TEST_F(FDemoBasinTest, TheBasinsOwnGroundDoesNotBlockItsProbes)
{
	// A second BuildWorld traces through the ground mesh of the basin already
	// set down, since the probes ignore the basin itself.
	AQuillmoorPatch* Patch = SpawnPlayingBasin();
	const FVector Placed = Patch->GetActorLocation();

	EXPECT_TRUE(Patch->BuildWorld());
	EXPECT_EQ(Patch->GetActorLocation(), Placed);
}
