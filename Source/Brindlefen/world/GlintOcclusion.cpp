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

	constexpr int32 RecentGlintBuckets = 256;

	int32 RecentGlintSlot(const FGlintBucketKey& Key)
	{
		return static_cast<int32>((static_cast<uint32>(Key.X) * 73856093u ^ static_cast<uint32>(Key.Y) * 19349663u
									  ^ static_cast<uint32>(Key.Z) * 83492791u)
			& (RecentGlintBuckets - 1));
	}

	FGlintBucketKey GlintBucketOf(const FVector& P)
	{
		return {FMath::FloorToInt32(P.X / GlintBucketSizeXY), FMath::FloorToInt32(P.Y / GlintBucketSizeXY),
			FMath::FloorToInt32(P.Z / GlintBucketSizeZ)};
	}

	/** The bucket a position lies in or beside, from products rather than quotients: only for finding a slot. */
	FGlintBucketKey NearGlintBucketOf(const FVector& P)
	{
		return {FMath::FloorToInt32(P.X * (1.0 / GlintBucketSizeXY)), FMath::FloorToInt32(P.Y * (1.0 / GlintBucketSizeXY)),
			FMath::FloorToInt32(P.Z * (1.0 / GlintBucketSizeZ))};
	}

	/**
	 * Positions that surely lie in one bucket, found without dividing. The
	 * quotient never falls as the value grows, so from K * Size up the index is
	 * at least K; and a value short of (K + 1) * Size by far more than the
	 * quotient's rounding still gives less than K + 1. Positions near a bucket's
	 * upper faces fall outside and are divided as usual.
	 */
	struct FSureGlintBucket
	{
		double Low[3] = {0.0, 0.0, 0.0};
		double High[3] = {0.0, 0.0, 0.0};

		bool Contains(const FVector& P) const
		{
			// One branch for all six faces: which face a nearby vertex falls outside of is not predictable.
			return (P.X >= Low[0]) & (P.X < High[0]) & (P.Y >= Low[1]) & (P.Y < High[1]) & (P.Z >= Low[2])
				& (P.Z < High[2]);
		}

		void Set(const FGlintBucketKey& Key)
		{
			const int32 Indices[3] = {Key.X, Key.Y, Key.Z};
			const double Sizes[3] = {GlintBucketSizeXY, GlintBucketSizeXY, GlintBucketSizeZ};
			for (int32 Axis = 0; Axis < 3; ++Axis)
			{
				const int32 K = Indices[Axis];
				if (FMath::Abs(K) > SureIndexLimit)
				{
					// Far out the index saturates; such positions are always divided.
					Low[Axis] = 1.0;
					High[Axis] = 0.0;
					continue;
				}
				const double Next = (static_cast<double>(K) + 1.0) * Sizes[Axis];
				Low[Axis] = K * Sizes[Axis];
				High[Axis] = Next - Sizes[Axis] * SureMargin * FMath::Max(FMath::Abs(K + 1.0), 1.0);
			}
		}

		static constexpr int32 SureIndexLimit = 1 << 28;
		/** Far above the quotient's relative rounding of 2^-53, with room for the rounding of High itself. */
		static constexpr double SureMargin = 1.0 / 35184372088832.0;
	};

	/** A bucket met a little earlier, with its visibility; its box starts empty. */
	struct FRecentGlintBucket
	{
		FSureGlintBucket Box;
		float Value = 0.0f;
	};

	/**
	 * The buckets a glint pass met lately. Vertices near each other share their
	 * buckets: a vertex surely inside one of the last two (a cell's corners often
	 * straddle a bucket's face), or inside a recent one found by its nearby key,
	 * needs neither its key's quotients nor the cache's hashing.
	 */
	class FRecentGlintBuckets
	{
	public:
		/** The visibility of a bucket that surely holds P, or null. */
		const float* Find(const FVector& P)
		{
			if (Latest[0]->Box.Contains(P))
			{
				return &Latest[0]->Value;
			}
			if (Latest[1]->Box.Contains(P))
			{
				Swap(Latest[0], Latest[1]);
				return &Latest[0]->Value;
			}
			const FRecentGlintBucket& Near = Recent[RecentGlintSlot(NearGlintBucketOf(P))];
			if (Near.Box.Contains(P))
			{
				Meet(Near);
				return &Near.Value;
			}
			return nullptr;
		}

		void Remember(const FGlintBucketKey& Key, float Value)
		{
			FRecentGlintBucket& Slot = Recent[RecentGlintSlot(Key)];
			Slot.Box.Set(Key);
			Slot.Value = Value;
			Meet(Slot);
		}

	private:
		void Meet(const FRecentGlintBucket& Bucket)
		{
			if (&Bucket != Latest[0])
			{
				Latest[1] = Latest[0];
				Latest[0] = &Bucket;
			}
		}

		/** Always a whole bucket, box and value together: a slot is only ever replaced as one. */
		FRecentGlintBucket Recent[RecentGlintBuckets];
		/** The last two met, by their slots; an empty box until then. */
		FRecentGlintBucket None;
		const FRecentGlintBucket* Latest[2] = {&None, &None};
	};
}

void ANativeRiverReach::ApplyGlintOcclusion(
	FMeshSectionBuffers& Buffers, FGlintCache& GlintCache, const FCollisionQueryParams& GlintQueryParams) const
{
	const int32 Count = Buffers.Vertices.Num();
	const int32 First = Buffers.UV2.AddUninitialized(Count);
	FVector2D* const Glints = Buffers.UV2.GetData() + First;
	const FVector G = GlintDirection;
	if (!bClimateOn || G.IsNearlyZero(GlintNoLight))
	{
		// Without the climate the water always glints; with no light up it never does.
		const FVector2D Value(bClimateOn ? 0.0 : 1.0, 0.0);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Glints[Index] = Value;
		}
		return;
	}

	const UWorld* World = GetWorld();
	const bool bUseShortcuts = WaterSurfaceTables.bUseShortcuts;
	FRecentGlintBuckets Recent;
	const FVector* const Vertices = Buffers.Vertices.GetData();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const FVector& P = Vertices[Index];
		if (const float* Known = bUseShortcuts ? Recent.Find(P) : nullptr)
		{
			Glints[Index] = FVector2D(*Known, 0.0);
			continue;
		}
		const FGlintBucketKey Key = GlintBucketOf(P);
		float Value;
		if (const float* Cached = GlintCache.Find(Key))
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
		Recent.Remember(Key, Value);
		Glints[Index] = FVector2D(Value, 0.0);
	}
}
