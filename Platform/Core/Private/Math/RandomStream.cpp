/*
 * Turns random state into floats in [0, 1) and into evenly spread unit directions.
 */
#include "Math/RandomStream.h"

#include <cstring>

float FRandomStream::FractionOf(uint32 State)
{
	// The top 23 bits become the mantissa of a float in [1, 2): 0x80000000 gives 1.5, returned as
	// 0.5.
	const uint32 Bits = 0x3F800000u | (State >> 9);
	float OneToTwo;
	std::memcpy(&OneToTwo, &Bits, sizeof(OneToTwo));
	return OneToTwo - 1.0f;
}

FVector FRandomStream::GetUnitVector()
{
	FVector Result;
	double SquaredLength;
	// Rejecting points outside the unit ball avoids favouring the cube's corners; the lower bound
	// avoids dividing by almost zero.
	do
	{
		Result = FVector(FRandRange(-1.0f, 1.0f), FRandRange(-1.0f, 1.0f), FRandRange(-1.0f, 1.0f));
		SquaredLength = Result.SizeSquared();
	} while (SquaredLength > 1.0 || SquaredLength < UE_KINDA_SMALL_NUMBER);
	return Result / FMath::Sqrt(SquaredLength);
}
