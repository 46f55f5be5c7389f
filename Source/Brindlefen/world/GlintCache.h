#pragma once

#include "CoreMinimal.h"

/** A 300 x 300 x 40 cm bucket of water vertex positions that share one glint trace. */
struct FGlintBucketKey
{
	/** floor(X / 300), floor(Y / 300) and floor(Z / 40) of a position in cm. */
	int32 X = 0;
	int32 Y = 0;
	int32 Z = 0;

	bool operator==(const FGlintBucketKey& Other) const = default;

	friend uint32 GetTypeHash(const FGlintBucketKey& Key)
	{
		// Combined as an FIntVector's: every vertex that misses the pass's recent buckets hashes a key, so a
		// byte-by-byte CRC showed in the rebuild's time.
		return HashCombine(HashCombine(GetTypeHash(Key.X), GetTypeHash(Key.Y)), GetTypeHash(Key.Z));
	}
};

/** Bucket to its glint visibility, 0 or 1, for one surface rebuild. */
using FGlintCache = TMap<FGlintBucketKey, float>;
