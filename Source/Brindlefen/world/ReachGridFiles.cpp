/*
 * Locates and reads the river reach's two raw grid files, accepting each only at its exact size.
 * Heights pass through a byte buffer before decoding, whereas weights load straight into the
 * caller's array, which is why a failed weight load has to empty it.
 */
#include "ReachGridFiles.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ReachGrid.h"

FString HeightGridFilePath()
{
	return FPaths::ProjectDir() / TEXT("SourceArt/Transfer/HeightR2/Extracted/exports/Height_SouthFirst.r16");
}

FString WeightGridFilePath()
{
	return FPaths::ProjectDir() / TEXT("SourceArt/Transfer/HeightR2/Extracted/exports/TerrainWeights_SouthFirst.rgb8");
}

bool DecodeHeightGrid(TConstArrayView<uint8> Bytes, TArray<uint16>& OutHeights)
{
	// The exact size keeps both byte indices of the loop below inside Bytes.
	if (Bytes.Num() != HeightGridFileBytes)
	{
		return false;
	}
	OutHeights.SetNumUninitialized(ReachGridVertices * ReachGridVertices);
	// Low byte first, whatever the machine's own order.
	for (int32 Index = 0; Index < OutHeights.Num(); ++Index)
	{
		// Bytes 52 and 18 give 52 + 256 * 18 = 4660.
		OutHeights[Index] = static_cast<uint16>(Bytes[2 * Index] + 256 * Bytes[2 * Index + 1]);
	}
	return true;
}

bool LoadHeightGridFile(TArray<uint16>& OutHeights)
{
	TArray<uint8> Bytes;
	return FFileHelper::LoadFileToArray(Bytes, *HeightGridFilePath()) && DecodeHeightGrid(Bytes, OutHeights);
}

bool LoadWeightGridFile(TArray<uint8>& OutWeights)
{
	if (FFileHelper::LoadFileToArray(OutWeights, *WeightGridFilePath()) && OutWeights.Num() == WeightGridFileBytes)
	{
		return true;
	}
	OutWeights.Empty();
	return false;
}
