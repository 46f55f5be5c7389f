/*
 * Keeps drawing as a list of recorded calls that can be read back, such as the text lines in
 * recorded order. Init starts a fresh list and sets the clip area to the full size.
 */
#include "Engine/Canvas.h"

void UCanvas::Init(int32 InSizeX, int32 InSizeY)
{
	// Negative sizes become 0.
	SizeX = FMath::Max(0, InSizeX);
	SizeY = FMath::Max(0, InSizeY);
	ClipX = static_cast<float>(SizeX);
	ClipY = static_cast<float>(SizeY);
	OrgX = 0.0f;
	OrgY = 0.0f;
	DrawCalls.Reset();
}

void UCanvas::K2_DrawLine(FVector2D ScreenPositionA, FVector2D ScreenPositionB, float Thickness, FLinearColor RenderColor)
{
	FCanvasDrawCall Call;
	Call.Kind = ECanvasDrawKind::Line;
	Call.Start = ScreenPositionA;
	Call.End = ScreenPositionB;
	Call.Color = RenderColor;
	Call.Thickness = Thickness;
	RecordDrawCall(Call);
}

TArray<FString> UCanvas::GetTextLines() const
{
	TArray<FString> Lines;
	for (const FCanvasDrawCall& Call : DrawCalls)
	{
		if (Call.Kind == ECanvasDrawKind::Text)
		{
			Lines.Add(Call.Text);
		}
	}
	return Lines;
}
