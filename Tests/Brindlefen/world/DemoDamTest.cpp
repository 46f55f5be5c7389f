/*
 * Checks the dam that BuildDemoDam sets across columns 497 to 508: its blocks and collision boxes,
 * the faces it adds to the water model, and the gate in column 502. The fixture lays flat ground
 * under the dam line and gives the reach a dry model of its own; a test then changes single
 * vertices before it builds. Block sizes and places are in centimetres, while the crests in the
 * model are in metres. SetDemoGateOpen has to move the gate's mesh and change its face together,
 * so the gate tests look at both.
 */
#include "Components/BoxComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"
#include "ReachTestFixture.h"
#include "UObject/LoadableAssets.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	const TCHAR* const StonePath = TEXT("/Game/Terrain/Materials/M_DepositStone.M_DepositStone");

	/** The dam site on row 255, its ground set vertex by vertex. */
	class DemoDamTest : public ReachTest
	{
	protected:
		void SetUp() override
		{
			ReachTest::SetUp();
			FillHeightGrid([](int32, int32) { return 0; });
			// The pointer takes ownership of the new model. Its 0.75 m cells match the 75 cm
			// spacing used for the blocks below.
			Access::WorldModel(*Reach).Reset(new FPatchModel(1008, 1008, 0.75, true));
			// Twelve columns stand on vertices 497 to 509; the range goes two further on either
			// side.
			for (int32 I = 495; I <= 511; ++I)
			{
				SetGround(I, 720.0);
			}
		}

		void TearDown() override
		{
			FLoadableAssets::Reset();
			ReachTest::TearDown();
		}

		// The edit is stored 600 above the wanted height, so ground at 720 is kept as 1320. Adding
		// a key again replaces its value, which lets a test override a vertex that SetUp has
		// already set.
		void SetGround(int32 I, double Cm) { Access::HeightEdits(*Reach).Add(FIntPoint(I, 255), Cm + 600.0); }

		/** The reach's block meshes in the order they were made, each with its box. */
		void Blocks(TArray<UStaticMeshComponent*>& OutMeshes, TArray<UBoxComponent*>& OutBoxes) const
		{
			for (UActorComponent* Component : Reach->GetInstanceComponents())
			{
				if (UStaticMeshComponent* Mesh = Cast<UStaticMeshComponent>(Component))
				{
					OutMeshes.Add(Mesh);
				}
				else if (UBoxComponent* Box = Cast<UBoxComponent>(Component))
				{
					OutBoxes.Add(Box);
				}
			}
		}

		// Looks up the face between cells (Column, 255) and (Column, 254), and gives nothing where
		// the model has none. The result is a copy, so it has to be fetched again after the gate
		// moves.
		std::optional<FPatchFace> DamFace(int32 Column) const
		{
			const FPatchModel& Model = *Access::WorldModel(*Reach);
			const auto Found = Model.Faces.find(Model.FaceKey(Column, 255, Column, 254));
			if (Found == Model.Faces.end())
			{
				return std::nullopt;
			}
			return Found->second;
		}
	};

	// Size is in centimetres and the engine's cube measures 100 cm a side, so a 36 cm thick block
	// is expected at scale 0.36.
	void ExpectBox(UStaticMeshComponent* Mesh, const FVector& Centre, const FVector& Size, const FString& What)
	{
		EXPECT_TRUE(Mesh->GetComponentLocation().Equals(Centre, 1e-9)) << *What << " at " << Mesh->GetComponentLocation();
		EXPECT_TRUE(Mesh->GetComponentScale().Equals(Size * 0.01, 1e-12)) << *What << " scaled " << Mesh->GetComponentScale();
		EXPECT_TRUE(Mesh->GetComponentRotation().IsNearlyZero(1e-9)) << *What;
	}
}

TEST_F(DemoDamTest, TwelveColumnsTwoPostsAndABeam)
{
	UMaterial* Stone = FLoadableAssets::Add<UMaterial>(StonePath);
	ASSERT_NE(Stone, nullptr);
	SetGround(497, 700.0);
	SetGround(498, 710.0); // column 497: bottom 685, 70 cm
	SetGround(499, 770.0);
	SetGround(500, 780.0); // column 499: ground above the crest, a 5 cm block from 750
	SetGround(502, 690.0); // the gate: bottom 675, 80 cm, lifted 90
	SetGround(503, 700.0);
	ASSERT_TRUE(Access::BuildDemoDam(*Reach));

	TArray<UStaticMeshComponent*> Meshes;
	TArray<UBoxComponent*> Boxes;
	Blocks(Meshes, Boxes);
	ASSERT_EQ(Meshes.Num(), 15);
	ASSERT_EQ(Boxes.Num(), 15);
	// Blocks skips components of other types; the total of 30 shows that there are none.
	EXPECT_EQ(Reach->GetInstanceComponents().Num(), 30);

	// A bottom lies 15 cm under the lower of vertices Column and Column + 1, but no higher than
	// 750. Column 498 has min(710, 770) - 15 = 695; column 499 has min(770, 780) - 15 = 755, cut
	// to 750. Columns 501 and 502 share the vertex at 690, so both start at 675.
	const auto ColumnBottom = [](int32 Column)
	{
		switch (Column)
		{
		case 497: return 685.0;
		case 498: return 695.0;
		case 499: return 750.0;
		case 500: return 705.0;
		case 501: return 675.0;
		case 502: return 675.0;
		case 503: return 685.0;
		default: return 705.0;
		}
	};
	for (int32 Index = 0; Index < 12; ++Index)
	{
		const int32 Column = 497 + Index;
		const double Bottom = ColumnBottom(Column);
		const double H = 755.0 - Bottom;
		// Centres lie half a cell past vertex Column: column 497 is at 37275 - 37762.5 = -487.5.
		// In y they stand on vertex row 255, since 255 * 75 - 37800 = -18675. The tops all reach
		// the crest at 755, and the gate is thinner than its neighbours.
		ExpectBox(Meshes[Index], FVector(Column * 75.0 - 37762.5, -18675.0, Bottom + H / 2.0),
			FVector(75.0, Column == 502 ? 19.0 : 36.0, H), FString::Printf(TEXT("column %d"), Column));
	}
	EXPECT_EQ(Access::DemoGate(*Reach), Meshes[5]);
	EXPECT_EQ(Access::DemoGateCollision(*Reach), Boxes[5]);
	// The closed gate's centre is 675 + 80 / 2 = 715. Its lift is its own height and 10 cm more,
	// 80 + 10 = 90.
	EXPECT_EQ(Access::GateClosedZ(*Reach), 715.0);
	EXPECT_EQ(Access::GateLift(*Reach), 90.0);
	EXPECT_FALSE(Access::bDemoGateOpen(*Reach));
	EXPECT_DOUBLE_EQ(Meshes[0]->GetComponentScale().Z, 0.70);

	// Posts from 754 to 858 either side of the gate column, the beam from 858 to 872.
	ExpectBox(Meshes[12], FVector(-157.0, -18675.0, 806.0), FVector(14.0, 35.0, 104.0), TEXT("first post"));
	// The posts' inner faces are at -150 and -75, exactly the edges of the 75 cm gate column, so
	// they leave its full width free.
	ExpectBox(Meshes[13], FVector(-68.0, -18675.0, 806.0), FVector(14.0, 35.0, 104.0), TEXT("second post"));
	// The beam spans the posts' outer faces, from -164 to -61, which makes 103 cm.
	ExpectBox(Meshes[14], FVector(-112.5, -18675.0, 865.0), FVector(103.0, 35.0, 14.0), TEXT("beam"));

	for (int32 Index = 0; Index < 15; ++Index)
	{
		UStaticMeshComponent* Mesh = Meshes[Index];
		UBoxComponent* Box = Boxes[Index];
		EXPECT_EQ(Mesh->GetStaticMesh(), LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")));
		EXPECT_EQ(Mesh->GetMaterial(0), Stone);
		EXPECT_TRUE(Mesh->IsMovable());
		EXPECT_TRUE(Mesh->IsRegistered());
		// The mesh itself collides with nothing; the box attached to it does the blocking.
		EXPECT_EQ(Mesh->GetCollisionEnabled(), ECollisionEnabled::NoCollision);
		EXPECT_EQ(Mesh->GetAttachParent(), Reach->GetRootComponent());
		EXPECT_EQ(Box->GetAttachParent(), Mesh);
		EXPECT_TRUE(Box->IsMovable());
		EXPECT_TRUE(Box->IsRegistered());
		EXPECT_EQ(Box->GetCollisionProfileName(), FName(TEXT("BlockAllDynamic")));
		// The box takes its size from the mesh's scale: the gate, 0.19 thick in scale, needs a
		// half extent of 9.5 cm.
		EXPECT_TRUE(Box->GetScaledBoxExtent().Equals(Mesh->GetComponentScale() * 50.0, 1e-9));
	}

	for (int32 Column = 497; Column <= 508; ++Column)
	{
		const std::optional<FPatchFace> Face = DamFace(Column);
		ASSERT_TRUE(Face.has_value()) << Column;
		EXPECT_EQ(Face->CrestHigh, 7.55) << Column;
		// The gate's face alone has a second, far lower crest. LowFraction 0 keeps it out of use
		// while the gate is closed.
		EXPECT_EQ(Face->CrestLow, Column == 502 ? -100.0 : 7.55) << Column;
		EXPECT_EQ(Face->LowFraction, 0.0) << Column;
	}
	EXPECT_FALSE(DamFace(496).has_value());
	EXPECT_FALSE(DamFace(509).has_value());
	EXPECT_EQ(Access::WorldModel(*Reach)->Faces.size(), 12u);
	EXPECT_EQ(Access::Water(*Reach)->GetSectionCallCounts(0).Clears, 1) << "the water surface rebuilt, dry";
}

TEST_F(DemoDamTest, WithoutTheStoneTheBlocksKeepTheCubesMaterial)
{
	ASSERT_TRUE(Access::BuildDemoDam(*Reach));
	UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
	TArray<UStaticMeshComponent*> Meshes;
	TArray<UBoxComponent*> Boxes;
	Blocks(Meshes, Boxes);
	ASSERT_EQ(Meshes.Num(), 15);
	for (UStaticMeshComponent* Mesh : Meshes)
	{
		// No stone was added in this test, so slot 0 has to give what the cube itself gives.
		EXPECT_EQ(Mesh->GetMaterial(0), Cube->GetMaterial(0));
	}
}

TEST_F(DemoDamTest, WithoutTheCubeThereIsNoDam)
{
	ASSERT_TRUE(FLoadableAssets::Remove(TEXT("/Engine/BasicShapes/Cube.Cube")));
	EXPECT_FALSE(Access::BuildDemoDam(*Reach));
	// A failed build must leave nothing half made: no components, no gate and no faces.
	EXPECT_TRUE(Reach->GetInstanceComponents().IsEmpty());
	EXPECT_EQ(Access::DemoGate(*Reach), nullptr);
	EXPECT_TRUE(Access::WorldModel(*Reach)->Faces.empty());
}

TEST_F(DemoDamTest, TheGateOpensAboveTheCrestBetweenThePosts)
{
	ASSERT_TRUE(Access::BuildDemoDam(*Reach));
	UStaticMeshComponent* Gate = Access::DemoGate(*Reach);
	UBoxComponent* Box = Access::DemoGateCollision(*Reach);
	const double ClosedZ = Access::GateClosedZ(*Reach);
	// On flat ground at 720 the gate reaches from 705 to 755, so its centre is 730 and its lift 50
	// + 10 = 60.
	EXPECT_EQ(ClosedZ, 730.0);
	const double Lift = Access::GateLift(*Reach);
	EXPECT_EQ(Lift, 60.0);
	// The second round shows that closing returns the gate to its exact start, so that repeated
	// use does not make it drift.
	for (int32 Round = 0; Round < 2; ++Round)
	{
		Access::SetDemoGateOpen(*Reach, true);
		EXPECT_TRUE(Access::bDemoGateOpen(*Reach));
		// Opening switches the face wholly to its low crest; the crest heights themselves stay as
		// they were built.
		EXPECT_EQ(DamFace(502)->LowFraction, 1.0);
		EXPECT_EQ(DamFace(502)->CrestLow, -100.0);
		EXPECT_EQ(Gate->GetComponentLocation().Z, ClosedZ + Lift);
		EXPECT_EQ(Box->GetComponentLocation().Z, ClosedZ + Lift) << "the box moves with the gate";
		// Its bottom stands 10 cm above the crest.
		EXPECT_NEAR(Gate->GetComponentLocation().Z - Gate->GetComponentScale().Z * 50.0, 765.0, 1e-9);

		Access::SetDemoGateOpen(*Reach, false);
		EXPECT_FALSE(Access::bDemoGateOpen(*Reach));
		EXPECT_EQ(DamFace(502)->CrestHigh, 7.55);
		EXPECT_EQ(DamFace(502)->CrestLow, -100.0);
		EXPECT_EQ(DamFace(502)->LowFraction, 0.0);
		EXPECT_EQ(Gate->GetComponentLocation().Z, ClosedZ);
	}
	EXPECT_EQ(Gate->GetComponentLocation().X, -112.5);
	EXPECT_EQ(DamFace(501)->LowFraction, 0.0) << "the solid columns stay";
}

TEST_F(DemoDamTest, WithoutADamTheGateDoesNothing)
{
	// BuildDemoDam was not called, so there is no gate to move, and the open flag must not change
	// either.
	Access::SetDemoGateOpen(*Reach, true);
	EXPECT_FALSE(Access::bDemoGateOpen(*Reach));
	EXPECT_TRUE(Access::WorldModel(*Reach)->Faces.empty());
}
