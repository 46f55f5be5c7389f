// UCanvas: what a HUD draws on in one frame. It records every draw call in
// order, for tests and for the renderer that paints them over the view.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

class UFont;

enum class ECanvasDrawKind : uint8
{
	Line,
	Text,
	Rect,
};

struct FCanvasDrawCall
{
	ECanvasDrawKind Kind = ECanvasDrawKind::Line;
	// A line's ends; the top left of a text or a filled rectangle in Start, the
	// rectangle's size in End.
	FVector2D Start{0.0, 0.0};
	FVector2D End{0.0, 0.0};
	FLinearColor Color = FLinearColor::White;
	float Thickness = 0.0f;
	FString Text;
	UFont* Font = nullptr;
	float Scale = 1.0f;
	bool bScalePosition = false;
};

class UCanvas : public UObject
{
	UCLASS_BODY(UCanvas, UObject)

public:
	UCanvas() = default;

	// The drawable area, pixels.
	float ClipX = 0.0f;
	float ClipY = 0.0f;
	float OrgX = 0.0f;
	float OrgY = 0.0f;
	int32 SizeX = 0;
	int32 SizeY = 0;

	// Starts a frame of the given size: no draw calls yet.
	void Init(int32 InSizeX, int32 InSizeY);

	void K2_DrawLine(FVector2D ScreenPositionA, FVector2D ScreenPositionB, float Thickness = 1.0f,
		FLinearColor RenderColor = FLinearColor::White);

	void RecordDrawCall(const FCanvasDrawCall& Call) { DrawCalls.Add(Call); }
	const TArray<FCanvasDrawCall>& GetDrawCalls() const { return DrawCalls; }
	// The texts of this frame, in drawing order.
	TArray<FString> GetTextLines() const;

private:
	TArray<FCanvasDrawCall> DrawCalls;
};
