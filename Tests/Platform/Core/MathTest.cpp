/*
 * Pins down the numeric results of the vector, rotator, quaternion, transform and colour types,
 * above all at their edges: near-zero lengths, NaN and infinity, ties and values out of range. The
 * expected numbers are worked out by hand or follow from trigonometry. Results that pass through
 * sines, cosines or roots are mostly compared with a small tolerance, the others exactly.
 */
#include "Math/Color.h"
#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"
#include "Math/Transform.h"
#include "Math/MathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
	constexpr double Inf = std::numeric_limits<double>::infinity();

	// Compares each axis on its own, so a failure shows which component is off. The default
	// tolerance leaves room only for rounding in double precision.
	void ExpectNear(const FVector& Actual, const FVector& Expected, double Tolerance = 1e-12)
	{
		EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
		EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
		EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
	}
}

// The tolerance is 1e-8 as a float, 9.99999993922529e-09; squared lengths
// between it and 1e-8 normalise.
TEST(MathTest, SafeNormalisationAtItsBoundaries)
{
	struct FCase
	{
		FVector Input;
		FVector Expected;
	};
	const FCase Cases[] = {
		{FVector(1, 0, 0), FVector(1, 0, 0)},
		{FVector(0.6, 0.8, 0), FVector(0.6, 0.8, 0)},
		{FVector(3, 4, 0), FVector(0.6, 0.8, 0)},
		{FVector(0, 0, -2.5), FVector(0, 0, -1)},
		{FVector(1e-4, 0, 0), FVector(1, 0, 0)},           // squared 1e-8
		{FVector(9.99999997e-5, 0, 0), FVector(1, 0, 0)},  // squared 9.999999940000001e-09, just above
		{FVector(9.9999999696e-5, 0, 0), FVector(0, 0, 0)}, // squared 9.9999999392e-09, just below
		{FVector(0, 0, 0), FVector(0, 0, 0)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Input.GetSafeNormal(), Case.Expected) << Case.Input;
	}
	// Z is left out of both the length and the result: (3, 4) has length 5, where all three
	// components would give 13.
	EXPECT_EQ(FVector(3, 4, 12).GetSafeNormal2D(), FVector(0.6, 0.8, 0));
	// The Z of 5 does not help, because only the horizontal part is measured against the
	// tolerance.
	EXPECT_EQ(FVector(9.9999999696e-5, 0, 5).GetSafeNormal2D(), FVector(0, 0, 0));
	// The tolerance applies to the squared length: 1e-4 squared is 1e-8, which is below 1e-7.
	EXPECT_EQ(FVector(1e-4, 0, 0).GetSafeNormal(1e-7), FVector(0, 0, 0));
}

TEST(MathTest, TwoDimensionalSafeNormalNeedsMoreThanTheTolerance)
{
	EXPECT_EQ(FVector2D(3, -4).GetSafeNormal(), FVector2D(0.6, -0.8));
	// This input and the next lie just above and just below the float tolerance, as in the
	// three-dimensional cases.
	EXPECT_EQ(FVector2D(9.99999997e-5, 0).GetSafeNormal(), FVector2D(1, 0));
	EXPECT_EQ(FVector2D(9.9999999696e-5, 0).GetSafeNormal(), FVector2D(0, 0));
	EXPECT_EQ(FVector2D(0, 0).GetSafeNormal(), FVector2D(0, 0));
}

TEST(MathTest, ClampSendsNaNToTheUpperBound)
{
	// Comparisons with NaN are false, so the order of the tests inside Clamp decides which bound
	// comes out; callers get the upper one.
	EXPECT_EQ(FMath::Clamp(NaN, 0.0, 1007.0), 1007.0);
	EXPECT_EQ(FMath::Clamp(-Inf, 0.0, 1007.0), 0.0);
	EXPECT_EQ(FMath::Clamp(5.5, 0.0, 1007.0), 5.5);
	// Integer bounds must not turn the value into an integer, which would give 0.
	EXPECT_EQ(FMath::Clamp(0.25, 0, 1), 0.25);
}

TEST(MathTest, IntegerRoundingIsDefinedForEveryInput)
{
	struct FCase
	{
		double Input;
		int32 Floor;
		int32 Round;
	};
	// Ties round upwards, not away from zero: 2.5 gives 3 but -2.5 gives -2. Converting a double
	// outside the int32 range is undefined in C++, so large values must stop at the nearest limit,
	// and NaN gives the minimum.
	const FCase Cases[] = {
		{2.5, 2, 3},
		{-2.5, -3, -2},
		{-0.5, -1, 0},
		{-1e-300, -1, 0},
		{1007.999999, 1007, 1008},
		{3e9, MAX_int32, MAX_int32},
		{-3e9, MIN_int32, MIN_int32},
		{Inf, MAX_int32, MAX_int32},
		{-Inf, MIN_int32, MIN_int32},
		{NaN, MIN_int32, MIN_int32},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FMath::FloorToInt(Case.Input), Case.Floor) << Case.Input;
		EXPECT_EQ(FMath::RoundToInt(Case.Input), Case.Round) << Case.Input;
	}
}

TEST(MathTest, RotatorDirectionsAndAxes)
{
	const double S30 = 0.5;
	const double C30 = std::sqrt(3.0) / 2.0;
	// The arguments are pitch, yaw and roll in degrees. Yaw turns X towards Y, and positive pitch
	// raises Z.
	ExpectNear(FRotator(0, 90, 0).Vector(), FVector(0, 1, 0));
	ExpectNear(FRotator(30, 0, 0).Vector(), FVector(C30, 0, S30));
	ExpectNear(FRotator(30, 180, 0).Vector(), FVector(-C30, 0, S30));
	ExpectNear(FRotator(0, 30, 0).Vector(), FVector(C30, S30, 0));
	// The Y axis of a heading is the heading turned 90 degrees to the right.
	ExpectNear(FRotationMatrix(FRotator(0, 30, 0)).GetScaledAxis(EAxis::Y), FVector(-S30, C30, 0));
	ExpectNear(FRotationMatrix(FRotator(0, -90, 0)).GetScaledAxis(EAxis::Y), FVector(1, 0, 0));
	// Positive roll lowers the right side.
	ExpectNear(FRotationMatrix(FRotator(0, 0, 30)).GetScaledAxis(EAxis::Y), FVector(0, C30, -S30));

	// The horizontal part of (-1, 1) is as long as the height, the root of 2, hence a pitch of 45.
	// A direction says nothing about roll, so that is exactly zero.
	const FRotator FromVector = FVector(-1, 1, std::sqrt(2.0)).Rotation();
	EXPECT_NEAR(FromVector.Yaw, 135.0, 1e-12);
	EXPECT_NEAR(FromVector.Pitch, 45.0, 1e-12);
	EXPECT_EQ(FromVector.Roll, 0.0);
}

TEST(MathTest, RotatorQuaternionRoundTrip)
{
	// The pitches stay clear of 90 degrees, where yaw and roll turn about the same axis and the
	// angles could not be recovered uniquely.
	const FRotator Cases[] = {
		FRotator(0, 0, 0), FRotator(10, 20, 30), FRotator(-45, 170, -10), FRotator(0, -90, 0), FRotator(60, -135, 80)};
	for (const FRotator& Rotator : Cases)
	{
		const FQuat Quat(Rotator);
		EXPECT_TRUE(Quat.Rotator().Equals(Rotator, 1e-9)) << Rotator << " came back as " << Quat.Rotator();
		// Comparing axes as well as angles ties the quaternion to the same handedness as the
		// rotator and the matrix.
		ExpectNear(Quat.GetForwardVector(), Rotator.Vector());
		ExpectNear(Quat.GetRightVector(), FRotationMatrix(Rotator).GetScaledAxis(EAxis::Y));
	}
}

TEST(MathTest, TransformCompositionAndInverse)
{
	// Both turns are about Z and the uneven scale is along Z, so the product can be held exactly
	// as one scale, rotation and translation. A tilted child under an uneven parent scale could
	// not be.
	const FTransform Child(FRotator(0, 90, 0), FVector(100, 0, 0), FVector(2, 2, 2));
	const FTransform Parent(FRotator(0, 180, 0), FVector(0, 0, 50), FVector(1, 1, 3));
	const FVector Point(1, 2, 3);

	// Child first, then parent: (1,2,3) scales to (2,4,6), turns to (-4,2,6),
	// moves to (96,2,6); the parent turns it to (-96,-2,6), scales z to 18, lifts to 68.
	const FTransform World = Child * Parent;
	ExpectNear(Child.TransformPosition(Point), FVector(96, 2, 6));
	ExpectNear(World.TransformPosition(Point), FVector(-96, -2, 68));
	ExpectNear(World.InverseTransformPosition(FVector(-96, -2, 68)), Point);

	// World is Child * Parent, so taking Parent out again must give Child.
	const FTransform Relative = World.GetRelativeTransform(Parent);
	EXPECT_TRUE(Relative.Equals(Child, 1e-9));
	ExpectNear(World.Inverse().TransformPosition(FVector(-96, -2, 68)), Point, 1e-9);

	// With a Y scale of zero the inverse cannot divide. The offset (1, 4, 2) becomes (1, 0, 2),
	// with the flattened axis set to 0.
	const FTransform Flat(FRotator::ZeroRotator, FVector(5, 5, 5), FVector(1, 0, 1));
	ExpectNear(Flat.InverseTransformPosition(FVector(6, 9, 7)), FVector(1, 0, 2));
}

TEST(MathTest, LinearColourToEightBits)
{
	struct FCase
	{
		float Linear;
		uint8 SRGB;
		uint8 Plain;
	};
	// sRGB: 12.92 x up to 0.0031308, else 1.055 x^(1/2.4) - 0.055; then x 255, rounded.
	const FCase Cases[] = {
		{0.0f, 0, 0},
		{0.001f, 3, 0},
		{0.01f, 25, 3},
		{0.18f, 118, 46},
		{0.5f, 188, 128},
		{0.8f, 231, 204},
		{1.0f, 255, 255},
		{1.5f, 255, 255},
		{-0.2f, 0, 0},
	};
	for (const FCase& Case : Cases)
	{
		const FLinearColor Colour(Case.Linear, Case.Linear, Case.Linear, 0.5f);
		const FColor Encoded = Colour.ToFColor(true);
		const FColor Plain = Colour.ToFColor(false);
		EXPECT_EQ(Encoded.R, Case.SRGB) << Case.Linear;
		EXPECT_EQ(Encoded.B, Case.SRGB) << Case.Linear;
		EXPECT_EQ(Encoded.A, 128) << "alpha is not encoded";
		EXPECT_EQ(Plain.G, Case.Plain) << Case.Linear;
	}
	// Building a linear colour from bytes decodes sRGB: 188 / 255 is 0.737, which decodes to
	// 0.503. The 10 falls in the straight part of the curve and is divided by 12.92. Alpha is only
	// scaled: 51 / 255 is 0.2.
	EXPECT_NEAR(FLinearColor(FColor(188, 10, 255, 51)).R, 0.50289, 1e-5);
	EXPECT_NEAR(FLinearColor(FColor(188, 10, 255, 51)).G, 0.0030353, 1e-6);
	EXPECT_EQ(FLinearColor(FColor(188, 10, 255, 51)).B, 1.0f);
	EXPECT_EQ(FLinearColor(FColor(188, 10, 255, 51)).A, 0.2f);
}
