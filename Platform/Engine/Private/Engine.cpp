/*
 * Holds the global engine pointer and hands out fonts in four fixed sizes. Each getter makes its
 * font on the first call and keeps it in a local static, so later calls return the same object.
 */
#include "Engine/Engine.h"

#include "Engine/Font.h"
#include "UObject/Package.h"

UEngine* GEngine = nullptr;

namespace
{
	// Fonts outlive every world; made on first use.
	UFont* MakeFont(const TCHAR* Name, int32 Size)
	{
		UFont* Font = NewObject<UFont>(GetTransientPackage(), FName(Name));
		Font->LegacyFontSize = Size;
		return Font;
	}
}

UFont* UEngine::GetTinyFont()
{
	static UFont* const Font = MakeFont(TEXT("TinyFont"), 8);
	return Font;
}

UFont* UEngine::GetSmallFont()
{
	static UFont* const Font = MakeFont(TEXT("SmallFont"), 12);
	return Font;
}

UFont* UEngine::GetMediumFont()
{
	static UFont* const Font = MakeFont(TEXT("MediumFont"), 16);
	return Font;
}

UFont* UEngine::GetLargeFont()
{
	static UFont* const Font = MakeFont(TEXT("LargeFont"), 24);
	return Font;
}
