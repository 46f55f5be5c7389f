#include "Components/BoxComponent.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "WaterSurfaceTestScene.h"

#include <cmath>

namespace
{
	/** A solid box of half size 100 that blocks visibility traces. */
	class AGlintBlocker : public AActor
	{
		UCLASS_BODY(AGlintBlocker, AActor)

	public:
		AGlintBlocker()
		{
			Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Box"));
			Box->SetBoxExtent(FVector(100.0, 100.0, 100.0));
			Box->SetCollisionProfileName(TEXT("BlockAll"));
			RootComponent = Box;
		}

		UBoxComponent* Box = nullptr;
	};

	/** A pawn as solid as a wall, to show that the glint looks past the player. */
	class AGlintTestPawn : public APawn
	{
		UCLASS_BODY(AGlintTestPawn, APawn)

	public:
		AGlintTestPawn()
		{
			Box = CreateDefaultSubobject<UBoxComponent>(TEXT("Body"));
			Box->SetBoxExtent(FVector(400.0, 400.0, 100.0));
			Box->SetCollisionProfileName(TEXT("BlockAll"));
			RootComponent = Box;
		}

		UBoxComponent* Box = nullptr;
	};

	/** A flat roof of 10 x 10 m whose mesh blocks only traces that ask for complex collision. */
	class AGlintCanopy : public AActor
	{
		UCLASS_BODY(AGlintCanopy, AActor)

	public:
		AGlintCanopy()
		{
			Mesh = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("Roof"));
			Mesh->bUseComplexAsSimpleCollision = false;
			RootComponent = Mesh;
		}

		void Build()
		{
			const TArray<FVector> Corners = {FVector(0.0, 0.0, 0.0), FVector(1000.0, 0.0, 0.0),
				FVector(1000.0, 1000.0, 0.0), FVector(0.0, 1000.0, 0.0)};
			Mesh->CreateMeshSection_LinearColor(0, Corners, {0, 2, 1, 0, 3, 2}, {}, {}, {}, {}, true);
		}

		UProceduralMeshComponent* Mesh = nullptr;
	};

	class GlintOcclusionTest : public WaterSurfaceTest
	{
	protected:
		int64 GlintTraces() const { return World->GetTraceCount(FName(TEXT("WaterGlintOcclusion"))); }

		void Glint(FMeshSectionBuffers& Buffers)
		{
			Access::ApplyGlintOcclusion(*Reach, Buffers, Cache, FCollisionQueryParams(FName(TEXT("WaterGlintOcclusion"))));
		}

		void SunUp(const FVector& Direction)
		{
			Access::bClimateOn(*Reach) = true;
			Access::GlintDirection(*Reach) = Direction;
		}

		static FMeshSectionBuffers At(std::initializer_list<FVector> Points)
		{
			FMeshSectionBuffers Buffers;
			for (const FVector& P : Points)
			{
				Buffers.Vertices.Add(P);
			}
			return Buffers;
		}

		/** A pond of 4 x 3 cells, enough vertices for several buckets. */
		void FillPond()
		{
			for (int32 Y = 300; Y < 303; ++Y)
			{
				for (int32 X = 300; X < 304; ++X)
				{
					SetWater(X, Y, 0.5);
				}
			}
		}

		FGlintCache Cache;
	};
}

TEST_F(GlintOcclusionTest, WithoutTheClimateEveryVertexGlintsAndNothingIsTraced)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	FillPond();
	Access::GlintDirection(*Reach) = FVector(0.6, 0.0, 0.8);
	Access::RebuildWaterSurface(*Reach);
	const FProcMeshSectionData* Surface = Section(0);
	ASSERT_NE(Surface, nullptr);
	ASSERT_FALSE(Surface->Vertices.IsEmpty());
	ASSERT_EQ(Surface->UV2.Num(), Surface->Vertices.Num());
	for (const FVector2D& UV : Surface->UV2)
	{
		EXPECT_EQ(UV, FVector2D(1.0, 0.0));
	}
	EXPECT_EQ(GlintTraces(), 0);
}

TEST_F(GlintOcclusionTest, WithNoLightUpNothingGlintsAndNothingIsTraced)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	FillPond();
	SunUp(FVector(9.9e-5, -9.9e-5, 9.9e-5));
	Access::RebuildWaterSurface(*Reach);
	for (const FVector2D& UV : Section(0)->UV2)
	{
		EXPECT_EQ(UV, FVector2D(0.0, 0.0));
	}
	EXPECT_EQ(GlintTraces(), 0);

	// 1e-4 is just above the single-precision threshold, so a light is up.
	SunUp(FVector(0.0, 0.0, 1e-4));
	FMeshSectionBuffers One = At({FVector(0.0, 0.0, 0.0)});
	Glint(One);
	EXPECT_EQ(GlintTraces(), 1);
}

TEST_F(GlintOcclusionTest, OneTracePerBucketSharedByBothPassesOfARebuild)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	SunUp(FVector(0.6, 0.0, 0.8));
	// Buckets: (0, 0, 0) twice, 1 m apart; (-1, 0, 0) just west of x = 0; (0, 0, 1) one layer up.
	FMeshSectionBuffers Sheets = At({FVector(1.0, 5.0, 3.0), FVector(101.0, 5.0, 3.0), FVector(-1.0, 5.0, 3.0),
		FVector(1.0, 5.0, 40.0)});
	Glint(Sheets);
	EXPECT_EQ(GlintTraces(), 3);
	ASSERT_EQ(Sheets.UV2.Num(), 4);
	for (const FVector2D& UV : Sheets.UV2)
	{
		EXPECT_EQ(UV, FVector2D(1.0, 0.0)) << "nothing in the way";
	}

	// The surface pass reuses the sheet pass's buckets and traces only the new one.
	FMeshSectionBuffers Surface = At({FVector(299.0, 299.0, 39.0), FVector(-299.0, 0.0, 0.0), FVector(300.0, 0.0, 0.0)});
	Glint(Surface);
	EXPECT_EQ(GlintTraces(), 4);
	EXPECT_EQ(Cache.Num(), 4);

	// An empty section adds nothing.
	FMeshSectionBuffers Empty;
	Glint(Empty);
	EXPECT_TRUE(Empty.UV2.IsEmpty());
	EXPECT_EQ(GlintTraces(), 4);
}

TEST_F(GlintOcclusionTest, EachRebuildTracesItsBucketsAfresh)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	FillPond();
	SunUp(FVector(0.6, 0.0, 0.8));
	Access::RebuildWaterSurface(*Reach);
	// The pond spans x from vertex 300 to 304 (-15300 to -15000 cm) and y from 300 to 303: buckets -51 and -50 in
	// x, -51 in y, one height layer.
	const int64 First = GlintTraces();
	EXPECT_EQ(First, 2);
	Access::RebuildWaterSurface(*Reach);
	EXPECT_EQ(GlintTraces(), 2 * First);
}

TEST_F(GlintOcclusionTest, ABlockerBetweenTheWaterAndTheSunShadesItsBucket)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	const FVector Sun(0.6, 0.0, 0.8);
	SunUp(Sun);
	const FVector Shaded(150.0, 150.0, 0.0);
	const FVector Lit(1050.0, 150.0, 0.0);
	World->SpawnActor<AGlintBlocker>(Shaded + Sun * 1000.0, FRotator::ZeroRotator);

	FMeshSectionBuffers Buffers = At({Shaded, Lit, Shaded + FVector(50.0, 50.0, 10.0)});
	Glint(Buffers);
	EXPECT_EQ(Buffers.UV2[0], FVector2D(0.0, 0.0));
	EXPECT_EQ(Buffers.UV2[1], FVector2D(1.0, 0.0));
	EXPECT_EQ(Buffers.UV2[2], FVector2D(0.0, 0.0)) << "the bucket's first vertex decides";
	EXPECT_EQ(GlintTraces(), 2);
}

TEST_F(GlintOcclusionTest, TheTraceStartsAheadOfAndAboveTheVertexAndEndsAtItsLength)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	SunUp(FVector(0.6, 0.0, 0.8));
	// From (150, 150, 0) the trace runs from 12 cm along the light and 5 cm up, (157.2, 150, 14.6), for 135000 cm.
	const FVector Water(150.0, 150.0, 0.0);
	const FVector Start(157.2, 150.0, 14.6);
	const struct
	{
		const char* What;
		FVector Centre;
		double HalfSize;
		double Expected;
	} Cases[] = {
		{"around the lifted vertex, short of the start", FVector(150.0, 150.0, 5.0), 5.0, 1.0},
		{"just under the start", FVector(157.2, 150.0, 11.0), 2.0, 1.0},
		{"100000 cm along the light", Start + FVector(0.6, 0.0, 0.8) * 100000.0, 100.0, 0.0},
		{"1000 cm past the trace's end", Start + FVector(0.6, 0.0, 0.8) * 136000.0, 100.0, 1.0},
	};
	for (const auto& Case : Cases)
	{
		AGlintBlocker* Blocker = World->SpawnActor<AGlintBlocker>(Case.Centre, FRotator::ZeroRotator);
		Blocker->Box->SetBoxExtent(FVector(Case.HalfSize));
		Cache.Reset();
		FMeshSectionBuffers Buffers = At({Water});
		Glint(Buffers);
		EXPECT_EQ(Buffers.UV2[0], FVector2D(Case.Expected, 0.0)) << Case.What;
		Blocker->Destroy();
	}
}

TEST_F(GlintOcclusionTest, TheRebuildsTracesMeetOnlySimpleCollision)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	FillPond();
	SunUp(FVector(0.0, 0.0, 1.0));
	AGlintCanopy* Canopy = World->SpawnActor<AGlintCanopy>(FVector(-15500.0, -15500.0, 0.0), FRotator::ZeroRotator);
	Canopy->Build();
	Access::RebuildWaterSurface(*Reach);
	ASSERT_FALSE(Section(0)->UV2.IsEmpty());
	for (const FVector2D& UV : Section(0)->UV2)
	{
		EXPECT_EQ(UV.X, 1.0);
	}

	// The same roof with its mesh as simple collision is in the way.
	Canopy->Mesh->bUseComplexAsSimpleCollision = true;
	Access::RebuildWaterSurface(*Reach);
	for (const FVector2D& UV : Section(0)->UV2)
	{
		EXPECT_EQ(UV.X, 0.0);
	}
}

TEST_F(GlintOcclusionTest, ThePlayersPawnDoesNotShadeTheWater)
{
	ASSERT_TRUE(UseSwitches(TEXT("-BasinFlowLook")));
	FillPond();
	const FVector Sun(0.0, 0.0, 1.0);
	SunUp(Sun);
	// Both bodies hang over the pond; only the second is the player's.
	const FVector Over(-15150.0, -15190.0, -200.0);
	AGlintTestPawn* Stranger = World->SpawnActor<AGlintTestPawn>(Over, FRotator::ZeroRotator);
	Access::RebuildWaterSurface(*Reach);
	for (const FVector2D& UV : Section(0)->UV2)
	{
		EXPECT_EQ(UV.X, 0.0);
	}

	Stranger->Destroy();
	AGlintTestPawn* Own = World->SpawnActor<AGlintTestPawn>(Over, FRotator::ZeroRotator);
	APlayerController* Player = World->SpawnActor<APlayerController>();
	World->AddPlayerController(Player);
	Player->Possess(Own);
	Access::RebuildWaterSurface(*Reach);
	ASSERT_FALSE(Section(0)->UV2.IsEmpty());
	for (const FVector2D& UV : Section(0)->UV2)
	{
		EXPECT_EQ(UV.X, 1.0);
	}
}
