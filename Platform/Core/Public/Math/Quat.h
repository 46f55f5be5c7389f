// FQuat: a rotation as a unit quaternion. A * B applies B first, then A.
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/MathUtility.h"
#include "Math/Vector.h"

#include <iosfwd>

// Rotates vectors and chains rotations with four doubles: X, Y and Z form the vector part and W
// the scalar part. RotateVector carries the vector work, and the axis getters and UnrotateVector
// go through it. It and Inverse are exact only at unit length, which nothing here enforces on
// construction: sums, differences and scaling can break it, and Normalize restores it. FRotator is
// only declared, since this header passes it by reference or names it as a return type.
struct FRotator;

struct FQuat
{
	double X = 0.0;
	double Y = 0.0;
	double Z = 0.0;
	double W = 1.0;

	static const FQuat Identity;

	constexpr FQuat() = default;
	constexpr FQuat(double InX, double InY, double InZ, double InW)
		: X(InX)
		, Y(InY)
		, Z(InZ)
		, W(InW)
	{
	}
	// ForceInitToZero gives four zeros, which is not a rotation; any other value gives the
	// identity. Normalize turns the all-zero value into Identity.
	explicit constexpr FQuat(EForceInit ZeroOrNot)
		: W(ZeroOrNot == ForceInitToZero ? 0.0 : 1.0)
	{
	}
	explicit FQuat(const FRotator& R);
	// Rotation by AngleRad radians about the unit vector Axis (right-handed).
	FQuat(const FVector& Axis, double AngleRad);

	[[nodiscard]] constexpr FQuat operator*(const FQuat& Q) const
	{
		// The vector part is W * Q.xyz + Q.W * xyz + (xyz cross Q.xyz), the scalar part W * Q.W
		// minus the dot product. The cross product makes the order of the operands matter.
		return {W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
			W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
			W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
			W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z};
	}
	// Multiplies on the right, so Q acts before the rotation already held.
	FQuat& operator*=(const FQuat& Q) { return *this = *this * Q; }
	[[nodiscard]] FVector operator*(const FVector& V) const { return RotateVector(V); }
	[[nodiscard]] constexpr FQuat operator*(double Scale) const { return {X * Scale, Y * Scale, Z * Scale, W * Scale}; }
	[[nodiscard]] constexpr FQuat operator+(const FQuat& Q) const { return {X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W}; }
	[[nodiscard]] constexpr FQuat operator-(const FQuat& Q) const { return {X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W}; }
	// Exact comparison: q and -q differ here although they rotate alike. Equals treats them as the
	// same.
	[[nodiscard]] constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	// Quaternion dot product.
	[[nodiscard]] constexpr double operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

	[[nodiscard]] FVector RotateVector(const FVector& V) const
	{
		// v' = v + 2w (q x v) + 2 q x (q x v), with q the vector part.
		const FVector Q(X, Y, Z);
		// For a quarter turn about Z, Q = (0, 0, 0.7071) and W = 0.7071. V = (1, 0, 0) gives T =
		// (0, 1.4142, 0), then T * W = (0, 1, 0) and Q ^ T = (-1, 0, 0), so the result is (0, 1,
		// 0).
		const FVector T = (Q ^ V) * 2.0;
		return V + T * W + (Q ^ T);
	}

	[[nodiscard]] FVector UnrotateVector(const FVector& V) const { return Inverse().RotateVector(V); }

	// The inverse of a unit quaternion.
	[[nodiscard]] constexpr FQuat Inverse() const { return {-X, -Y, -Z, W}; }

	[[nodiscard]] double SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	[[nodiscard]] double Size() const { return FMath::Sqrt(SizeSquared()); }
	[[nodiscard]] bool IsNormalized() const { return FMath::Abs(1.0 - SizeSquared()) < UE_THRESH_VECTOR_NORMALIZED; }

	void Normalize(double Tolerance = UE_SMALL_NUMBER)
	{
		const double SquareSum = SizeSquared();
		// Tolerance is held against the squared length, not the length. A NaN component fails this
		// test too and so ends in Identity. For (0, 0, 3, 4) the sum is 25 and the result (0, 0,
		// 0.6, 0.8).
		if (SquareSum >= Tolerance)
		{
			const double Length = FMath::Sqrt(SquareSum);
			X /= Length;
			Y /= Length;
			Z /= Length;
			W /= Length;
		}
		else
		{
			*this = Identity;
		}
	}

	[[nodiscard]] FQuat GetNormalized(double Tolerance = UE_SMALL_NUMBER) const
	{
		FQuat Result(*this);
		Result.Normalize(Tolerance);
		return Result;
	}

	// Same rotation within Tolerance per component (q and -q are the same rotation).
	[[nodiscard]] bool Equals(const FQuat& Q, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		const auto Near = [Tolerance](const FQuat& A, const FQuat& B) {
			return FMath::Abs(A.X - B.X) <= Tolerance && FMath::Abs(A.Y - B.Y) <= Tolerance && FMath::Abs(A.Z - B.Z) <= Tolerance
				&& FMath::Abs(A.W - B.W) <= Tolerance;
		};
		return Near(*this, Q) || Near(*this, Q * -1.0);
	}

	// Goes through Equals, so (0, 0, 0, -1) counts as the identity as well.
	[[nodiscard]] bool IsIdentity(double Tolerance = UE_SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

	[[nodiscard]] FVector GetAxisX() const { return RotateVector(FVector(1.0, 0.0, 0.0)); }
	[[nodiscard]] FVector GetAxisY() const { return RotateVector(FVector(0.0, 1.0, 0.0)); }
	[[nodiscard]] FVector GetAxisZ() const { return RotateVector(FVector(0.0, 0.0, 1.0)); }
	[[nodiscard]] FVector GetForwardVector() const { return GetAxisX(); }
	[[nodiscard]] FVector GetRightVector() const { return GetAxisY(); }
	[[nodiscard]] FVector GetUpVector() const { return GetAxisZ(); }
	[[nodiscard]] FVector Vector() const { return GetAxisX(); }

	// In radians, from 0 at W = 1 to 2 pi at W = -1. A negative W therefore reports more than half
	// a turn, although -q would describe the same rotation with a smaller angle.
	[[nodiscard]] double GetAngle() const { return 2.0 * FMath::Acos(W); }
	[[nodiscard]] FVector GetRotationAxis() const;
	void ToAxisAndAngle(FVector& Axis, double& Angle) const
	{
		Angle = GetAngle();
		Axis = GetRotationAxis();
	}

	[[nodiscard]] FRotator Rotator() const;
	[[nodiscard]] FVector Euler() const;
	[[nodiscard]] static FQuat MakeFromEuler(const FVector& Euler);
	[[nodiscard]] static FQuat MakeFromRotator(const FRotator& R) { return FQuat(R); }

	[[nodiscard]] bool ContainsNaN() const
	{
		// Infinities are reported as well as NaN.
		return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W);
	}

	[[nodiscard]] FString ToString() const { return FString::Printf("X=%.9f Y=%.9f Z=%.9f W=%.9f", X, Y, Z, W); }
};

inline constexpr FQuat FQuat::Identity(0.0, 0.0, 0.0, 1.0);

std::ostream& operator<<(std::ostream& Stream, const FQuat& Q);
