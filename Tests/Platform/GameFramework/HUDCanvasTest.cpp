// After the actors tick, the local player's HUD draws on the frame's canvas,
// which records every line and text with its place, colour, font and scale.
#include "GameFrameworkTestActors.h"

#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "GameFramework/HUD.h"

namespace
{
	// Draws one line and two texts from a HUD driven by the frame driver, then checks what the
	// canvas recorded. ATestHUDMode has the game create ATestHUD with no pawn; a Step then runs
	// DrawHUD, which leaves its calls in a fixed order: line, title, name. The tests index into
	// that record, so changing the order of draws in DrawHUD breaks them. The line's place follows
	// the canvas size, while the texts stay where they are.
	class ATestHUD : public AHUD
	{
		UCLASS_BODY(ATestHUD, AHUD)

	public:
		void DrawHUD() override
		{
			AHUD::DrawHUD();
			// Both are checked before the first draw, so a missing canvas or engine records
			// nothing at all rather than the line alone.
			if (!Canvas || !GEngine)
			{
				return;
			}
			// On 1920 x 1080 the centre is (960, 540), so the line runs from x 954 to 966.
			const float X = Canvas->ClipX * 0.5f;
			const float Y = Canvas->ClipY * 0.5f;
			DrawLine(X - 6.0f, Y, X + 6.0f, Y, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
			DrawText(TEXT("title"), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), 24.0f, 22.0f, GEngine->GetSmallFont(), 1.2f, false);
			const APawn* Pawn = GetOwningPawn();
			DrawText(Pawn ? Pawn->GetName() : FString(TEXT("nobody")), FLinearColor(0.55f, 0.95f, 1.0f, 1.0f), 24.0f,
				69.0f, GEngine->GetSmallFont(), 1.15f, false);
		}
	};

	class ATestHUDMode : public AGameModeBase
	{
		UCLASS_BODY(ATestHUDMode, AGameModeBase)

	public:
		ATestHUDMode()
		{
			HUDClass = ATestHUD::StaticClass();
			// Without a pawn class the player has no pawn, which takes DrawHUD to its "nobody"
			// text.
			DefaultPawnClass = nullptr;
		}
	};
}

TEST(HUDCanvasTest, TheCanvasRecordsEveryDrawCallOfTheFrame)
{
	FFrameDriver Driver;
	ASSERT_TRUE(Driver.StartGame(ATestHUDMode::StaticClass()));
	Driver.Step(1.0f / 60.0f);
	const UCanvas& Canvas = *Driver.GetCanvas();
	EXPECT_EQ(Canvas.ClipX, 1920.0f);
	EXPECT_EQ(Canvas.ClipY, 1080.0f);
	const TArray<FCanvasDrawCall>& Calls = Canvas.GetDrawCalls();
	// An assertion, because the indexing below needs all three calls to be there.
	ASSERT_EQ(Calls.Num(), 3);

	EXPECT_EQ(Calls[0].Kind, ECanvasDrawKind::Line);
	EXPECT_TRUE(Calls[0].Start.Equals(FVector2D(954.0, 540.0)));
	EXPECT_TRUE(Calls[0].End.Equals(FVector2D(966.0, 540.0)));
	EXPECT_EQ(Calls[0].Thickness, 1.0f);
	EXPECT_EQ(Calls[0].Color, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));

	EXPECT_EQ(Calls[1].Kind, ECanvasDrawKind::Text);
	EXPECT_EQ(Calls[1].Text, TEXT("title"));
	EXPECT_TRUE(Calls[1].Start.Equals(FVector2D(24.0, 22.0)));
	EXPECT_EQ(Calls[1].Font, UEngine::GetSmallFont());
	EXPECT_EQ(Calls[1].Scale, 1.2f);
	EXPECT_FALSE(Calls[1].bScalePosition);

	// No pawn: the HUD's owner has none.
	EXPECT_EQ(Calls[2].Text, TEXT("nobody"));
	EXPECT_EQ(Calls[2].Color, FLinearColor(0.55f, 0.95f, 1.0f, 1.0f));
	EXPECT_EQ(Canvas.GetTextLines(), (TArray<FString>{TEXT("title"), TEXT("nobody")}));

	// Between frames the HUD has no canvas, so drawing then records nothing.
	EXPECT_EQ(Driver.GetHUD()->Canvas, nullptr);
	Driver.GetHUD()->DrawHUD();
	EXPECT_EQ(Canvas.GetDrawCalls().Num(), 3);
}

TEST(HUDCanvasTest, EachFrameDrawsAnewOnACanvasOfTheDriversSize)
{
	FFrameDriver Driver(800, 600);
	ASSERT_TRUE(Driver.StartGame(ATestHUDMode::StaticClass()));
	Driver.Step(1.0f / 60.0f);
	Driver.Step(1.0f / 60.0f);
	// Two steps leave three calls, not six: the record starts again with each frame.
	EXPECT_EQ(Driver.GetCanvas()->GetDrawCalls().Num(), 3);
	EXPECT_TRUE(Driver.GetCanvas()->GetDrawCalls()[0].Start.Equals(FVector2D(394.0, 300.0)));

	Driver.SetCanvasSize(100, 50);
	Driver.Step(1.0f / 60.0f);
	// 100 / 2 - 6 = 44 and 50 / 2 = 25: a new size holds from the next step.
	EXPECT_TRUE(Driver.GetCanvas()->GetDrawCalls()[0].Start.Equals(FVector2D(44.0, 25.0)));

	// A hidden HUD draws nothing; without the engine object it draws nothing either.
	Driver.GetHUD()->bShowHUD = false;
	Driver.Step(1.0f / 60.0f);
	EXPECT_EQ(Driver.GetCanvas()->GetDrawCalls().Num(), 0);
	Driver.GetHUD()->bShowHUD = true;
	// GEngine is a global that outlives this test, so it is put back before the check.
	UEngine* const Engine = GEngine;
	GEngine = nullptr;
	Driver.Step(1.0f / 60.0f);
	GEngine = Engine;
	EXPECT_EQ(Driver.GetCanvas()->GetDrawCalls().Num(), 0);
}
