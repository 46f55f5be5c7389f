// The plain answer to a trace through triangles: test every one, take the
// nearest. Written apart from the stand-in's traces, to check them against.
#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

using FReferenceTriangle = std::array<FVector, 3>;

// The smallest t in [0, 1] at which Start + t * (End - Start) meets a triangle,
// or 2 when it meets none.
inline double NearestTriangleHit(const std::vector<FReferenceTriangle>& Triangles, const FVector& Start, const FVector& End)
{
	const FVector D = End - Start;
	double Best = 2.0;
	for (const FReferenceTriangle& Triangle : Triangles)
	{
		const FVector E1 = Triangle[1] - Triangle[0];
		const FVector E2 = Triangle[2] - Triangle[0];
		const FVector N = E1 ^ E2;
		const double Denominator = N | D;
		if (Denominator == 0.0)
		{
			continue;
		}
		// Where the line meets the triangle's plane, then whether that point lies
		// on the inner side of all three edges.
		const double T = (N | (Triangle[0] - Start)) / Denominator;
		const FVector Q = Start + D * T - Triangle[0];
		const double U = (Q ^ E2) | N;
		const double V = (E1 ^ Q) | N;
		if (T >= 0.0 && T <= 1.0 && U >= 0.0 && V >= 0.0 && U + V <= (N | N))
		{
			Best = T < Best ? T : Best;
		}
	}
	return Best;
}

// Traces Trials random segments with both ends in the box through the world and
// checks each against the reference: the same hit or miss, at the same time,
// with the normal facing the trace's start. Returns how many hit.
inline int32 ExpectTracesMatchReference(UWorld* World, const std::vector<FReferenceTriangle>& Triangles, const FBox& Region,
	uint32 Seed, int32 Trials)
{
	std::mt19937 Random(Seed);
	std::uniform_real_distribution<double> X(Region.Min.X, Region.Max.X);
	std::uniform_real_distribution<double> Y(Region.Min.Y, Region.Max.Y);
	std::uniform_real_distribution<double> Z(Region.Min.Z, Region.Max.Z);
	int32 Hits = 0;
	for (int32 Trial = 0; Trial < Trials; ++Trial)
	{
		const FVector Start(X(Random), Y(Random), Z(Random));
		const FVector End(X(Random), Y(Random), Z(Random));
		const double Best = NearestTriangleHit(Triangles, Start, End);
		FHitResult Hit;
		const bool bHit = World->LineTraceSingleByChannel(Hit, Start, End, ECC_Visibility);
		EXPECT_EQ(bHit, Best <= 1.0) << "trial " << Trial;
		if (bHit && Best <= 1.0)
		{
			++Hits;
			EXPECT_NEAR(Hit.Time, Best, 1e-6) << "trial " << Trial;
			const FVector Expected = Start + (End - Start) * Best;
			EXPECT_NEAR(Hit.ImpactPoint.X, Expected.X, 1e-4) << "trial " << Trial;
			EXPECT_NEAR(Hit.ImpactPoint.Z, Expected.Z, 1e-4) << "trial " << Trial;
			EXPECT_LE(Hit.ImpactNormal | (End - Start), 0.0) << "trial " << Trial << ": the normal faces the start";
		}
	}
	return Hits;
}
