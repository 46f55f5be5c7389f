#include "Math/Rotator.h"

#include "Math/Quat.h"

namespace
{
	// Half of an angle in degrees, in radians, with whole turns removed first.
	double HalfAngleRadians(double Degrees)
	{
		return FMath::DegreesToRadians(FMath::Fmod(Degrees, 360.0)) * 0.5;
	}
}

FRotator FVector::Rotation() const
{
	return {FMath::RadiansToDegrees(FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y))), FMath::RadiansToDegrees(FMath::Atan2(Y, X)),
		0.0};
}

FRotator FVector::ToOrientationRotator() const
{
	return Rotation();
}

FQuat FVector::ToOrientationQuat() const
{
	return FQuat(Rotation());
}

FRotator::FRotator(const FQuat& Quat)
	: FRotator(Quat.Rotator())
{
}

FVector FRotator::Vector() const
{
	double SP;
	double CP;
	double SY;
	double CY;
	FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod(Pitch, 360.0)));
	FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod(Yaw, 360.0)));
	return {CP * CY, CP * SY, SP};
}

FQuat FRotator::Quaternion() const
{
	return FQuat(*this);
}

FVector FRotator::RotateVector(const FVector& V) const
{
	return Quaternion().RotateVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	return Quaternion().UnrotateVector(V);
}

FRotator FRotator::GetInverse() const
{
	return Quaternion().Inverse().Rotator();
}

double FRotator::ClampAxis(double Angle)
{
	Angle = FMath::Fmod(Angle, 360.0);
	return Angle < 0.0 ? Angle + 360.0 : Angle;
}

double FRotator::NormalizeAxis(double Angle)
{
	Angle = ClampAxis(Angle);
	return Angle > 180.0 ? Angle - 360.0 : Angle;
}

bool FRotator::IsNearlyZero(double Tolerance) const
{
	return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance
		&& FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
}

bool FRotator::Equals(const FRotator& R, double Tolerance) const
{
	return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance
		&& FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

// Roll about +X by -Roll, then pitch about +Y by -Pitch, then yaw about +Z by
// Yaw: the product Yaw * Pitch * Roll written out.
FQuat::FQuat(const FRotator& R)
{
	double SP;
	double CP;
	double SY;
	double CY;
	double SR;
	double CR;
	FMath::SinCos(&SP, &CP, HalfAngleRadians(R.Pitch));
	FMath::SinCos(&SY, &CY, HalfAngleRadians(R.Yaw));
	FMath::SinCos(&SR, &CR, HalfAngleRadians(R.Roll));
	X = CR * SP * SY - SR * CP * CY;
	Y = -CR * SP * CY - SR * CP * SY;
	Z = CR * CP * SY - SR * SP * CY;
	W = CR * CP * CY + SR * SP * SY;
}

FQuat::FQuat(const FVector& Axis, double AngleRad)
{
	double S;
	double C;
	FMath::SinCos(&S, &C, AngleRad * 0.5);
	X = Axis.X * S;
	Y = Axis.Y * S;
	Z = Axis.Z * S;
	W = C;
}

FVector FQuat::GetRotationAxis() const
{
	const double S = FMath::Sqrt(FMath::Max(1.0 - W * W, 0.0));
	return S >= 0.0001 ? FVector(X / S, Y / S, Z / S) : FVector(1.0, 0.0, 0.0);
}

// Yaw and pitch from the forward axis; roll from where the right axis lies
// against the right and up axes of the same yaw and pitch without roll.
FRotator FQuat::Rotator() const
{
	const FVector Forward = GetAxisX();
	FRotator Result(FMath::RadiansToDegrees(FMath::Atan2(Forward.Z, FMath::Sqrt(Forward.X * Forward.X + Forward.Y * Forward.Y))),
		FMath::RadiansToDegrees(FMath::Atan2(Forward.Y, Forward.X)), 0.0);
	const FQuat NoRoll(Result);
	const FVector Right = GetAxisY();
	Result.Roll = FMath::RadiansToDegrees(FMath::Atan2(-(Right | NoRoll.GetAxisZ()), Right | NoRoll.GetAxisY()));
	return Result;
}

FVector FQuat::Euler() const
{
	return Rotator().Euler();
}

FQuat FQuat::MakeFromEuler(const FVector& Euler)
{
	return FQuat(FRotator::MakeFromEuler(Euler));
}
