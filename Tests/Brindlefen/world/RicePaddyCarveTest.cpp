/*
 * Checks the carving of the rice paddies into the project's stored valley heights: the edited
 * ground, the colours of the edited tiles and the failure case. SetUp loads the grid and builds
 * the reach from it. Each test then prepares its inputs before calling CarveRicePaddies, since
 * that one call edits the ground, colours the tiles and grows the plants. Expected heights and
 * distances come from RicePaddyShapes.
 */
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"
#include "RicePaddyShapes.h"
#include "UObject/LoadableAssets.h"
#include "ValleyGrid.h"
#include "WaterReachFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
	class RicePaddyCarveTest : public WaterReachTest
	{
	protected:
		void SetUp() override
		{
			WaterReachTest::SetUp();
			Stored = ValleyGrid::StoredHeights(BRINDLEFEN_DEFAULT_PROJECT_DIR);
			// The lambda below and GridHeights read Stored as a full grid with rows of 1009, so a
			// missing or short one has to stop here.
			ASSERT_EQ(Stored.size(), 1009u * 1009u);
			BuildReach([this](int32 I, int32 J) { return Stored[I + J * 1009]; });
		}

		std::vector<double> GridHeights() const
		{
			std::vector<double> Heights(Stored.size());
			for (std::size_t Index = 0; Index < Stored.size(); ++Index)
			{
				Heights[Index] = GridCm(Stored[Index]);
			}
			return Heights;
		}

		std::vector<int32> Stored;
	};
}

TEST_F(RicePaddyCarveTest, TheCarvingShapesBothPaddiesOverTheWholeWindowOfTheirFade)
{
	const std::vector<double> Before = GridHeights();
	const std::vector<double> Carved = RicePaddyShapes::Carved(Before);
	ASSERT_TRUE(Access::CarveRicePaddies(*Reach));

	// The edits, in the order they were made: rows outer, columns inner, only where the ground changes.
	TArray<FIntPoint> ExpectedKeys;
	for (int32 Row = 240; Row <= 295; ++Row)
	{
		for (int32 Column = 470; Column <= 532; ++Column)
		{
			const std::size_t Index = Column + Row * 1009;
			if (Carved[Index] != Before[Index])
			{
				ExpectedKeys.Add(FIntPoint(Column, Row));
			}
			EXPECT_NEAR(Access::VertexHeight(*Reach, Column, Row), Carved[Index], 1e-9) << Column << ", " << Row;
		}
	}
	TArray<FIntPoint> Keys;
	for (const TPair<FIntPoint, double>& Entry : Access::HeightBaselines(*Reach))
	{
		// A TMap gives its keys in the order they were added as long as none is removed, which
		// lets the order of the edits be compared.
		Keys.Add(Entry.Key);
		EXPECT_EQ(Entry.Value, Access::HeightEdits(*Reach)[Entry.Key]) << "each edit is its vertex's baseline";
	}
	EXPECT_EQ(Keys, ExpectedKeys);
	ASSERT_GT(Keys.Num(), 1000);
	EXPECT_LT(Keys[0].Y, 248) << "the fade reaches the rows south of the paddies' rims";

	// Tiles are 126 vertices apart: columns 470 to 532 cross 4 * 126 = 504 and rows 240 to 295
	// cross 2 * 126 = 252, so the window touches two tiles each way.
	const TArray<FIntPoint> Tiles = {{3, 1}, {4, 1}, {3, 2}, {4, 2}};
	EXPECT_EQ(EditTileKeys(), Tiles);
	ASSERT_NE(Access::RicePlants(*Reach), nullptr);
	EXPECT_GT(Access::RicePlants(*Reach)->GetSectionData(0)->Vertices.Num(), 0) << "the floors carry plants";
}

TEST_F(RicePaddyCarveTest, CarvedFloorsAndTheirRimsTakeTheFloorColourOverTheWeights)
{
	// Any material will do: with one the tiles take their colours from the weights.
	Access::EditTileMaterial(*Reach) = FLoadableAssets::Add<UMaterial>(TEXT("/Game/Test/M_Tile.M_Tile"));
	TArray<uint8>& Weights = Access::WeightGrid(*Reach);
	Weights.SetNumUninitialized(1009 * 1009 * 3);
	for (int32 Index = 0; Index < 1009 * 1009; ++Index)
	{
		// The three bytes add up to 255 at every vertex, for example 70 + 30 + 155 at index 70,
		// and vary along the grid so that a wrong index shows.
		Weights[3 * Index] = static_cast<uint8>(Index % 200);
		Weights[3 * Index + 1] = 30;
		Weights[3 * Index + 2] = static_cast<uint8>(225 - Index % 200);
	}
	ASSERT_TRUE(Access::CarveRicePaddies(*Reach));

	const float Target[3] = {0.16f, 0.045f, 0.795f};
	int32 Floors = 0;
	int32 Untouched = 0;
	for (const FIntPoint Tile : {FIntPoint(3, 1), FIntPoint(4, 1), FIntPoint(3, 2), FIntPoint(4, 2)})
	{
		const FProcMeshSectionData* Section = Access::EditTiles(*Reach)[Tile].Mesh->GetSectionData(0);
		ASSERT_NE(Section, nullptr);
		for (int32 R = 0; R < 127; ++R)
		{
			for (int32 C = 0; C < 127; ++C)
			{
				const int32 X = Tile.X * 126 + C;
				const int32 Y = Tile.Y * 126 + R;
				const int32 Paddy = RicePaddyShapes::PaddyIndexAt(X, Y, 0.99);
				const double D = Paddy < 0 ? 10.0 : RicePaddyShapes::PaddyDistance(Paddy, X, Y);
				// The floor colour is full up to 0.65 and gone from 0.99. At D = 0.82, T is 0.5
				// and W is 1 - 0.25 * 2 = 0.5, an even mix.
				const double T = std::clamp((D - 0.65) / (0.99 - 0.65), 0.0, 1.0);
				const double W = 1.0 - T * T * (3.0 - 2.0 * T);
				const FLinearColor& Colour = Section->VertexColors[R * 127 + C];
				const uint8* Bytes = &Weights[(Y * 1009 + X) * 3];
				const float Channels[3] = {Colour.R, Colour.G, Colour.B};
				for (int32 Channel = 0; Channel < 3; ++Channel)
				{
					const double Weight = Bytes[Channel] / 255.0f;
					EXPECT_NEAR(Channels[Channel], Weight + (Target[Channel] - Weight) * W, 1e-6) << X << ", " << Y;
				}
				Floors += D <= 0.65 ? 1 : 0;
				Untouched += D >= 0.99 ? 1 : 0;
			}
		}
	}
	EXPECT_GT(Floors, 150);
	// The four tiles hold 4 * 127 * 127 = 64516 vertices, with those on shared edges counted more
	// than once.
	EXPECT_GT(Untouched, 60000);
}

TEST_F(RicePaddyCarveTest, ACarvingWhoseGroundCannotBeEditedFailsAndGrowsNoPlants)
{
	// One of the paddies' four tiles has no landscape to edit.
	Access::LandscapeTiles(*Reach).Remove(FIntPoint(4, 2));
	EXPECT_FALSE(Access::CarveRicePaddies(*Reach));
	EXPECT_EQ(Access::RicePlants(*Reach), nullptr);
}
