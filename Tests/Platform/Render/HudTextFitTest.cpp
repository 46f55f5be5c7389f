// The HUD's longest status and climate lines, as the game builds them, drawn
// where and as large as its HUD draws them on a 1280 x 720 canvas: each ends
// where its font's advances say and inside the canvas.

#include "RenderTestSupport.h"

#include "FrameView.h"
#include "HudFont.h"
#include "HudGeometry.h"
#include "ReachGrid.h"
#include "ReachTestAccess.h"
#include "ValleyGame.h"

#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int Width = 1280;
constexpr int Height = 720;

using Access = FReachTestAccess;

class HudTextFitTest : public FRenderTest
{
protected:
	void SetUp() override
	{
		FRenderTest::SetUp();
		ASSERT_NO_FATAL_FAILURE(StartValleyGame(Driver));
		Driver.SetCanvasSize(Width, Height);
		Driver.Step(1.f / 60.f);
		for (AActor* Actor : Driver.GetWorld()->GetActorsInSpawnOrder())
		{
			Reach = Reach != nullptr ? Reach : Cast<ANativeRiverReach>(Actor);
		}
		ASSERT_NE(Reach, nullptr);
		ASSERT_TRUE(Access::bToolsEnabled(*Reach));
	}

	/** The widest of the texts, in a line LineHeight tall. */
	static FString Widest(const TArray<FString>& Texts, float LineHeight)
	{
		FString Best;
		for (const FString& Text : Texts)
		{
			if (FHudFont::Get().Width(*Text, LineHeight) > FHudFont::Get().Width(*Best, LineHeight))
			{
				Best = Text;
			}
		}
		return Best;
	}

	/** Every status line a wall or sluice in hand shows while it previews a free piece. */
	TArray<FString> FreePreviewStatusLines()
	{
		TArray<FString> Lines;
		struct FState
		{
			bool bOk, bRightAngle, bStacked, bSnapped;
		};
		const FState States[] = {{false, true, false, false}, {false, false, false, false}, {true, false, true, false},
			{true, true, false, false}, {true, false, false, true}, {true, false, false, false}};
		// Headings from -180 to 180 degrees; crests at the locked height's limits.
		const FVector2D Alongs[] = {{-1.0, -0.001}, {-1.0, 0.0}, {0.0, -1.0}, {1.0, 1.0}};
		for (const EBuildTool Tool : {EBuildTool::Wall, EBuildTool::Sluice})
		{
			Access::CurrentTool(*Reach) = Tool;
			for (const FState& State : States)
			{
				for (const FVector2D& Along : Alongs)
				{
					for (const double TopCm : {25000.0, -8000.0})
					{
						for (const bool bLocked : {false, true})
						{
							FBarrierPiece Candidate;
							Candidate.bRightAngleLocked = State.bRightAngle;
							Candidate.bStacked = State.bStacked;
							Candidate.bEndSnapped = State.bSnapped;
							Candidate.EndB = Along;
							Candidate.TopCm = TopCm;
							Access::AimText(*Reach) = Access::FreePreviewText(Candidate, State.bOk, bLocked);
							Lines.Add(Reach->GetStatusText());
						}
					}
				}
			}
		}
		return Lines;
	}

	/**
	 * Climate lines over a month of three-figure days, every moon phase among
	 * them, with the player's cell as full as the line gets: wet soil, fertile
	 * silt, shallow water with a temperature.
	 */
	TArray<FString> ClimateLines()
	{
		const APawn* Pawn = Driver.GetPlayerController()->GetPawn();
		int32 Column = 0, Row = 0;
		EXPECT_TRUE(ReachCellInGrid(Pawn->GetActorLocation().X, Column) && ReachCellInGrid(Pawn->GetActorLocation().Y, Row));
		FPatchModel& Model = *Access::WorldModel(*Reach);
		Model.SetCell(Column, Row, Model.CellRef(Column, Row).Bed, 0.1 * Model.CellArea);
		Access::SoilMoisture(*Reach).Add(Model.CellIndex(Column, Row), 0.035);
		TArray<uint8>& Weights = Access::WeightGrid(*Reach);
		Weights.SetNumZeroed(ReachGridVertices * ReachGridVertices * 3);
		Weights[(Row * ReachGridVertices + Column) * 3 + 2] = 255;
		// Whatever group holds the cell: the warmest water the climate keeps.
		for (int32 X = 0; X < 64; ++X)
		{
			for (int32 Y = 0; Y < 64; ++Y)
			{
				Access::WaterTemperatures(*Reach).Add(FIntPoint(X, Y), 49.5);
			}
		}
		TArray<FString> Lines;
		for (double Hours = 970.0 * 24.0; Hours < 999.0 * 24.0; Hours += 0.5)
		{
			Access::ClimateHours(*Reach) = Hours;
			Lines.Add(Reach->BuildClimateLine());
		}
		return Lines;
	}

	/** The last column the text changes, drawn alone over an empty sky. */
	int RightmostColumn(const FRenderHudText& Text)
	{
		FRenderScene Scene;
		Scene.Hud.CanvasWidth = Width;
		Scene.Hud.CanvasHeight = Height;
		const auto Sky = Render(Scene, Width, Height);
		Scene.Hud.Texts = {Text};
		const auto Image = Render(Scene, Width, Height);
		int Right = -1;
		for (int Y = 0; Y < Height; ++Y)
		{
			for (int X = Right + 1; X < Width; ++X)
			{
				const FPixel P = PixelAt(Image, Width, X, Y), B = PixelAt(Sky, Width, X, Y);
				Right = std::abs(P.R - B.R) + std::abs(P.G - B.G) + std::abs(P.B - B.B) > 60 ? X : Right;
			}
		}
		return Right;
	}

	/** The frame's HUD text that reads Text. */
	const FRenderHudText* Find(const FRenderHud& Hud, const FString& Text)
	{
		for (const FRenderHudText& Line : Hud.Texts)
		{
			if (Line.Text == *Text)
			{
				return &Line;
			}
		}
		return nullptr;
	}

	FFrameDriver Driver;
	ANativeRiverReach* Reach = nullptr;
};
}

TEST_F(HudTextFitTest, LongestStatusAndClimateLinesEndInsideTheCanvas)
{
	FRenderHud Hud;
	FillHud(*Driver.GetCanvas(), Hud);
	const FRenderHudText* Status = Find(Hud, Reach->GetStatusText());
	const FRenderHudText* Climate = Find(Hud, Reach->BuildClimateLine());
	ASSERT_NE(Status, nullptr);
	ASSERT_NE(Climate, nullptr);

	struct FCase
	{
		const char* What;
		FRenderHudText Line;
		TArray<FString> Texts;
	};
	const FCase Cases[] = {{"status", *Status, FreePreviewStatusLines()}, {"climate", *Climate, ClimateLines()}};
	for (const FCase& Case : Cases)
	{
		FRenderHudText Line = Case.Line;
		Line.Text = *Widest(Case.Texts, HudLineHeight(Line));
		SCOPED_TRACE(Case.What + (": " + Line.Text));
		const int Right = RightmostColumn(Line);
		EXPECT_NEAR(Right + 1, Line.X + FHudFont::Get().Width(Line.Text, HudLineHeight(Line)), 2.0) << "drawn whole, as laid out";
		EXPECT_LT(Right, Width - 24) << "with a margin as wide as the one on the left";
	}
}
