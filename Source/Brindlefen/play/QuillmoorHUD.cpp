/*
 * Redraws a centred crosshair and up to four lines of text, looking everything up afresh on each
 * call. The owned pawn, if it is a walker, leads to the world through Patch, and the world
 * supplies the status and climate texts. With no walker or no world, the drawing ends after the
 * crosshair and the title line.
 */
#include "QuillmoorHUD.h"

#include "Engine/Canvas.h"
#include "Engine/Engine.h"
#include "NativeRiverReach.h"
#include "QuillmoorPatch.h"
#include "QuillmoorWalker.h"

namespace
{
	constexpr float TextX = 24.0f;
	constexpr float CrosshairHalfLength = 6.0f;
	const FLinearColor White(1.0f, 1.0f, 1.0f, 1.0f);
	const FLinearColor StatusColor(0.55f, 0.95f, 1.0f, 1.0f);
	const FLinearColor ClimateColor(0.86f, 0.88f, 0.66f, 1.0f);
}

void AQuillmoorHUD::DrawHUD()
{
	AHUD::DrawHUD();
	if (!Canvas || !GEngine)
	{
		return;
	}

	// A canvas 1920 wide and 1080 high puts the centre at (960, 540), so the horizontal stroke
	// runs from 954 to 966.
	const float CX = Canvas->ClipX * 0.5f;
	const float CY = Canvas->ClipY * 0.5f;
	DrawLine(CX - CrosshairHalfLength, CY, CX + CrosshairHalfLength, CY, White, 1.0f);
	DrawLine(CX, CY - CrosshairHalfLength, CX, CY + CrosshairHalfLength, White, 1.0f);

	UFont* Font = GEngine->GetSmallFont();
	DrawText(TEXT("BRINDLEFEN | WASD  Mouse look  Space jump  Esc releases mouse"), White, TextX, 22.0f, Font, 1.2f, false);

	const AQuillmoorWalker* Walker = Cast<AQuillmoorWalker>(GetOwningPawn());
	AQuillmoorPatch* World = Walker ? Walker->Patch.Get() : nullptr;
	if (!World)
	{
		return;
	}
	// Null for the demo basin, which then gets the tile hint and no climate line.
	const ANativeRiverReach* Reach = Cast<ANativeRiverReach>(World);
	const TCHAR* Hint = Reach ? TEXT("MAP EDIT | Left-click dig; right-click fill. River water follows the ground.")
							  : TEXT("Feeder bank: 2 clicks per tile. Outlet bank: 4 clicks per tile.");
	DrawText(Hint, White, TextX, 47.0f, Font, 1.1f, false);
	DrawText(World->GetStatusText(), StatusColor, TextX, 69.0f, Font, 1.15f, false);
	// Empty without the climate, and then not drawn.
	const FString Climate = Reach ? Reach->BuildClimateLine() : FString();
	if (!Climate.IsEmpty())
	{
		DrawText(Climate, ClimateColor, TextX, 92.0f, Font, 1.0f, false);
	}
}
