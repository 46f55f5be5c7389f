#include "CollisionQueryParams.h"
#include "Engine/World.h"
#include "GlintCache.h"
#include "MeshSectionBuffers.h"
#include "NativeRiverReach.h"

namespace
{
	/** Vertices in one bucket of 300 x 300 x 40 cm share a trace. */
	constexpr double GlintBucketSizeXY = 300.0;
	constexpr double GlintBucketSizeZ = 40.0;
	/** The trace starts this far along the glint direction and this far above the water, cm. */
	constexpr double GlintTraceLeadCm = 12.0;
	constexpr double GlintTraceLiftCm = 5.0;
	constexpr double GlintTraceLengthCm = 135000.0;
	/** A glint direction with no component above this (1e-4 in single precision) means no light is up. */
	constexpr double GlintNoLight = static_cast<double>(1e-4f);

	FGlintBucketKey GlintBucketOf(const FVector& P)
	{
		return {FMath::FloorToInt32(P.X / GlintBucketSizeXY), FMath::FloorToInt32(P.Y / GlintBucketSizeXY),
			FMath::FloorToInt32(P.Z / GlintBucketSizeZ)};
	}
}

void ANativeRiverReach::ApplyGlintOcclusion(
	FMeshSectionBuffers& Buffers, FGlintCache& GlintCache, const FCollisionQueryParams& GlintQueryParams) const
{
	Buffers.UV2.Reserve(Buffers.Vertices.Num());
	const FVector G = GlintDirection;
	if (!bClimateOn || G.IsNearlyZero(GlintNoLight))
	{
		// Without the climate the water always glints; with no light up it never does.
		const FVector2D Value(bClimateOn ? 0.0 : 1.0, 0.0);
		for (int32 Index = 0; Index < Buffers.Vertices.Num(); ++Index)
		{
			Buffers.UV2.Add(Value);
		}
		return;
	}

	const UWorld* World = GetWorld();
	const bool bRememberLast = WaterSurfaceTables.bUseShortcuts;
	// Neighbouring vertices mostly share a bucket, so the last one is kept at hand.
	FGlintBucketKey LastKey;
	float LastValue = 0.0f;
	bool bHaveLast = false;
	for (const FVector& P : Buffers.Vertices)
	{
		const FGlintBucketKey Key = GlintBucketOf(P);
		float Value;
		if (bHaveLast && Key == LastKey)
		{
			Value = LastValue;
		}
		else if (const float* Cached = GlintCache.Find(Key))
		{
			Value = *Cached;
		}
		else
		{
			const FVector Start(P.X + GlintTraceLeadCm * G.X, P.Y + GlintTraceLeadCm * G.Y,
				P.Z + GlintTraceLiftCm + GlintTraceLeadCm * G.Z);
			const bool bBlocked = World->LineTraceTestByChannel(Start, Start + GlintTraceLengthCm * G, ECC_Visibility,
				GlintQueryParams, FCollisionResponseParams::DefaultResponseParam);
			Value = bBlocked ? 0.0f : 1.0f;
			GlintCache.Add(Key, Value);
		}
		if (bRememberLast)
		{
			LastKey = Key;
			LastValue = Value;
			bHaveLast = true;
		}
		Buffers.UV2.Add(FVector2D(Value, 0.0));
	}
}
