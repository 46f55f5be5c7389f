// FRandomStream: a seeded stream of pseudo-random numbers, exactly
// reproducible. Each draw first advances the seed,
// seed = seed * 196314165 + 907633515 (unsigned 32-bit), and a fraction is the
// float with bits 0x3F800000 | (seed >> 9), minus 1: a value in [0, 1).
#pragma once

#include "CoreTypes.h"
#include "Math/Vector.h"

struct FRandomStream
{
	FRandomStream() = default;
	explicit FRandomStream(int32 InSeed)
		: InitialSeed(InSeed)
		, Seed(static_cast<uint32>(InSeed))
	{
	}

	void Initialize(int32 InSeed)
	{
		InitialSeed = InSeed;
		Seed = static_cast<uint32>(InSeed);
	}

	// Back to the initial seed.
	void Reset() { Seed = static_cast<uint32>(InitialSeed); }

	[[nodiscard]] int32 GetInitialSeed() const { return InitialSeed; }
	[[nodiscard]] int32 GetCurrentSeed() const { return static_cast<int32>(Seed); }

	float GetFraction()
	{
		MutateSeed();
		return FractionOf(Seed);
	}

	float FRand() { return GetFraction(); }

	uint32 GetUnsignedInt()
	{
		MutateSeed();
		return Seed;
	}

	// An integer in [0, A), or 0 when A <= 0.
	int32 RandHelper(int32 A)
	{
		if (A <= 0)
		{
			return 0;
		}
		const int32 Value = static_cast<int32>(GetFraction() * static_cast<float>(A));
		return Value < A - 1 ? Value : A - 1;
	}

	// An integer in [Min, Max].
	int32 RandRange(int32 Min, int32 Max) { return Min + RandHelper(Max - Min + 1); }

	float FRandRange(float InMin, float InMax) { return InMin + (InMax - InMin) * FRand(); }

	// A unit vector, by rejection inside the unit ball.
	FVector GetUnitVector();
	FVector VRand() { return GetUnitVector(); }

private:
	void MutateSeed() { Seed = Seed * 196314165u + 907633515u; }
	static float FractionOf(uint32 State);

	int32 InitialSeed = 0;
	uint32 Seed = 0;
};
