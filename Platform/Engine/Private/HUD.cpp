/*
 * Turns HUD drawing into calls on a canvas supplied from outside. SetCanvas has to provide one
 * before PostRender; without it DrawHUD is not called and the drawing methods do nothing. The
 * owning player controller is cached from the actor's owner.
 */
#include "GameFramework/HUD.h"

#include "Engine/Canvas.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"

AHUD::AHUD() = default;

void AHUD::SetOwner(AActor* NewOwner)
{
	AActor::SetOwner(NewOwner);
	// An owner that is not a player controller gives null here, and GetOwningPawn then returns
	// null too.
	PlayerOwner = Cast<APlayerController>(NewOwner);
}

void AHUD::PostInitializeComponents()
{
	AActor::PostInitializeComponents();
	PlayerOwner = Cast<APlayerController>(GetOwner());
}

void AHUD::DrawHUD()
{
}

void AHUD::PostRender()
{
	if (bShowHUD && Canvas)
	{
		DrawHUD();
	}
}

void AHUD::SetCanvas(UCanvas* InCanvas, UCanvas* InDebugCanvas)
{
	(void)InDebugCanvas;
	Canvas = InCanvas;
}

void AHUD::DrawLine(float StartScreenX, float StartScreenY, float EndScreenX, float EndScreenY, FLinearColor LineColor,
	float LineThickness)
{
	if (Canvas)
	{
		Canvas->K2_DrawLine(FVector2D(StartScreenX, StartScreenY), FVector2D(EndScreenX, EndScreenY), LineThickness, LineColor);
	}
}

void AHUD::DrawText(const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY, UFont* Font, float Scale,
	bool bScalePosition)
{
	if (!Canvas)
	{
		return;
	}
	FCanvasDrawCall Call;
	Call.Kind = ECanvasDrawKind::Text;
	Call.Start = FVector2D(ScreenX, ScreenY);
	Call.Color = TextColor;
	Call.Text = Text;
	Call.Font = Font;
	Call.Scale = Scale;
	Call.bScalePosition = bScalePosition;
	Canvas->RecordDrawCall(Call);
}

void AHUD::DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH)
{
	if (!Canvas)
	{
		return;
	}
	FCanvasDrawCall Call;
	Call.Kind = ECanvasDrawKind::Rect;
	Call.Start = FVector2D(ScreenX, ScreenY);
	// For a rectangle End carries the size, not the opposite corner: 100 by 50 at (10, 20) stores
	// (100, 50), not (110, 70).
	Call.End = FVector2D(ScreenW, ScreenH);
	Call.Color = RectColor;
	Canvas->RecordDrawCall(Call);
}

APawn* AHUD::GetOwningPawn() const
{
	return PlayerOwner ? PlayerOwner->GetPawn() : nullptr;
}
