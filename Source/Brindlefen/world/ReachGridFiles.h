#pragma once

#include "CoreMinimal.h"

// The two grid files of the river reach, under the project directory. Both hold
// one record per grid vertex, row-major, vertex (i, j) at record j * 1009 + i,
// with no header. A file of any other size is refused whole.

/** 1009 x 1009 little-endian unsigned 16-bit heights. */
inline constexpr int32 HeightGridFileBytes = 1009 * 1009 * 2;
/** 1009 x 1009 records of three weight bytes. */
inline constexpr int32 WeightGridFileBytes = 1009 * 1009 * 3;

FString HeightGridFilePath();
FString WeightGridFilePath();

/** The heights of a height grid file's bytes; false, and OutHeights untouched, for any other size. */
bool DecodeHeightGrid(TConstArrayView<uint8> Bytes, TArray<uint16>& OutHeights);

/** Reads the height grid file; false, and OutHeights untouched, when it cannot be read or has another size. */
bool LoadHeightGridFile(TArray<uint16>& OutHeights);

/** Reads the weight grid file; false, and OutWeights empty, when it cannot be read or has another size. */
bool LoadWeightGridFile(TArray<uint8>& OutWeights);
