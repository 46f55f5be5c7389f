// FRotator: pitch, yaw and roll in degrees. Yaw turns from +X toward +Y about
// +Z, pitch raises the forward vector toward +Z, roll turns about the forward axis.
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/MathUtility.h"
#include "Math/Vector.h"

#include <iosfwd>

// Holds an orientation as three separate angles and does plain arithmetic on them, component by
// component. Sums and differences are not wrapped, so angles may leave one turn until Clamp or
// GetNormalized brings them back. Adding two rotators adds their angles, which in general is not
// the same as applying one rotation after the other; composition belongs to FQuat, reached through
// Quaternion.
struct FQuat;

struct FRotator
{
	double Pitch = 0.0;
	double Yaw = 0.0;
	double Roll = 0.0;

	static const FRotator ZeroRotator;

	constexpr FRotator() = default;
	constexpr FRotator(double InPitch, double InYaw, double InRoll)
		: Pitch(InPitch)
		, Yaw(InYaw)
		, Roll(InRoll)
	{
	}
	// Puts the same angle in all three fields; explicit, so a bare number does not turn into a
	// rotator.
	explicit constexpr FRotator(double InF)
		: Pitch(InF)
		, Yaw(InF)
		, Roll(InF)
	{
	}
	// The argument is ignored and the angles stay 0, whichever value is passed.
	explicit constexpr FRotator(EForceInit)
	{
	}
	explicit FRotator(const FQuat& Quat);

	[[nodiscard]] constexpr FRotator operator+(const FRotator& R) const { return {Pitch + R.Pitch, Yaw + R.Yaw, Roll + R.Roll}; }
	// The raw difference can take the long way round: yaw 10 - 350 is -340, which GetNormalized
	// turns into 20.
	[[nodiscard]] constexpr FRotator operator-(const FRotator& R) const { return {Pitch - R.Pitch, Yaw - R.Yaw, Roll - R.Roll}; }
	[[nodiscard]] constexpr FRotator operator*(double Scale) const { return {Pitch * Scale, Yaw * Scale, Roll * Scale}; }
	constexpr FRotator& operator+=(const FRotator& R) { Pitch += R.Pitch; Yaw += R.Yaw; Roll += R.Roll; return *this; }
	constexpr FRotator& operator-=(const FRotator& R) { Pitch -= R.Pitch; Yaw -= R.Yaw; Roll -= R.Roll; return *this; }
	constexpr FRotator& operator*=(double Scale) { Pitch *= Scale; Yaw *= Scale; Roll *= Scale; return *this; }
	// Compares the stored numbers, so 0 and 360 differ here.
	[[nodiscard]] constexpr bool operator==(const FRotator& R) const { return Pitch == R.Pitch && Yaw == R.Yaw && Roll == R.Roll; }

	// The unit forward vector (cos p cos y, cos p sin y, sin p).
	[[nodiscard]] FVector Vector() const;
	[[nodiscard]] FQuat Quaternion() const;
	[[nodiscard]] FVector RotateVector(const FVector& V) const;
	[[nodiscard]] FVector UnrotateVector(const FVector& V) const;
	[[nodiscard]] FRotator GetInverse() const;

	// Each angle into [0, 360).
	[[nodiscard]] static double ClampAxis(double Angle);
	// Each angle into (-180, 180].
	[[nodiscard]] static double NormalizeAxis(double Angle);
	// Clamp and GetNormalized pick different ranges for the same direction: -90 becomes 270 with
	// Clamp, and 270 becomes -90 with GetNormalized.
	[[nodiscard]] FRotator Clamp() const { return {ClampAxis(Pitch), ClampAxis(Yaw), ClampAxis(Roll)}; }
	[[nodiscard]] FRotator GetNormalized() const { return {NormalizeAxis(Pitch), NormalizeAxis(Yaw), NormalizeAxis(Roll)}; }
	// Wraps the angles; unlike FQuat::Normalize it has nothing to do with length.
	void Normalize() { *this = GetNormalized(); }

	[[nodiscard]] bool IsNearlyZero(double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	// Each angle is wrapped first, so a full turn of 360 counts as zero, but the test after that
	// is exact.
	[[nodiscard]] bool IsZero() const { return ClampAxis(Pitch) == 0.0 && ClampAxis(Yaw) == 0.0 && ClampAxis(Roll) == 0.0; }
	[[nodiscard]] bool Equals(const FRotator& R, double Tolerance = UE_KINDA_SMALL_NUMBER) const;
	[[nodiscard]] bool ContainsNaN() const { return !FMath::IsFinite(Pitch) || !FMath::IsFinite(Yaw) || !FMath::IsFinite(Roll); }

	// (Roll, Pitch, Yaw) as X, Y, Z.
	[[nodiscard]] FVector Euler() const { return {Roll, Pitch, Yaw}; }
	// Undoes Euler: pitch 10, yaw 20, roll 30 becomes the vector (30, 10, 20), and Y, Z, X read it
	// back in constructor order.
	[[nodiscard]] static FRotator MakeFromEuler(const FVector& Euler) { return {Euler.Y, Euler.Z, Euler.X}; }

	[[nodiscard]] FString ToString() const { return FString::Printf("P=%f Y=%f R=%f", Pitch, Yaw, Roll); }
};

inline constexpr FRotator FRotator::ZeroRotator(0.0, 0.0, 0.0);

std::ostream& operator<<(std::ostream& Stream, const FRotator& R);
