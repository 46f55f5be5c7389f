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
		const int32 Fields[3] = {Key.X, Key.Y, Key.Z};
		return FCrc::MemCrc32(Fields, sizeof(Fields));
	}
};

/** Bucket to its glint visibility, 0 or 1, for one surface rebuild. */
using FGlintCache = TMap<FGlintBucketKey, float>;
