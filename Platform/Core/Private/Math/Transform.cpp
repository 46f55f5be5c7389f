/*
 * Composes, inverts and converts transforms made of a rotation, a translation and a per-axis
 * scale. A point is scaled first, then rotated, then translated, and in A * B the transform A
 * applies before B. GetRelativeTransform undoes such a product, and Inverse is built on it.
 */
#include "Math/Transform.h"

#include <ostream>

FTransform::FTransform(const FRotator& InRotation)
	: Rotation(InRotation)
{
}

FTransform::FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D)
	: Rotation(InRotation)
	, Translation(InTranslation)
	, Scale3D(InScale3D)
{
}

FRotator FTransform::Rotator() const
{
	return Rotation.Rotator();
}

FVector FTransform::GetUnitAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return Rotation.GetAxisX();
	case EAxis::Y:
		return Rotation.GetAxisY();
	case EAxis::Z:
		return Rotation.GetAxisZ();
	default:
		return FVector::ZeroVector;
	}
}

// Scale is applied along the local axes, after which ToMatrixWithScale uses the results as matrix
// rows.
FVector FTransform::GetScaledAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return Rotation.GetAxisX() * Scale3D.X;
	case EAxis::Y:
		return Rotation.GetAxisY() * Scale3D.Y;
	case EAxis::Z:
		return Rotation.GetAxisZ() * Scale3D.Z;
	default:
		return FVector::ZeroVector;
	}
}

// Scale multiplies per axis, as the engine does; with a non-uniform parent scale
// and a rotated child this is the usual approximation (no shear).
FTransform FTransform::operator*(const FTransform& Other) const
{
	FTransform Result;
	// Quaternion products apply the right operand first, hence the reversed order.
	Result.Rotation = Other.Rotation * Rotation;
	Result.Scale3D = Scale3D * Other.Scale3D;
	// The child's offset lies in the parent's space, so it takes the parent's scale, rotation and
	// translation in that order.
	Result.Translation = Other.Rotation.RotateVector(Other.Scale3D * Translation) + Other.Translation;
	return Result;
}

FTransform FTransform::GetRelativeTransform(const FTransform& Other) const
{
	const FVector InverseScale = SafeReciprocal(Other.Scale3D);
	FTransform Result;
	Result.Rotation = Other.Rotation.Inverse() * Rotation;
	Result.Scale3D = Scale3D * InverseScale;
	// Undoes the parent's steps in reverse. Without rotation, a translation of 10 under a parent
	// at 4 with scale 2 gives (10 - 4) / 2 = 3, and composing returns 3 * 2 + 4 = 10.
	Result.Translation = Other.Rotation.UnrotateVector(Translation - Other.Translation) * InverseScale;
	return Result;
}

FTransform FTransform::Inverse() const
{
	return FTransform().GetRelativeTransform(*this);
}

FMatrix FTransform::ToMatrixWithScale() const
{
	return FMatrix(GetScaledAxis(EAxis::X), GetScaledAxis(EAxis::Y), GetScaledAxis(EAxis::Z), Translation);
}

FMatrix FTransform::ToMatrixNoScale() const
{
	return FMatrix(Rotation.GetAxisX(), Rotation.GetAxisY(), Rotation.GetAxisZ(), Translation);
}

FString FTransform::ToString() const
{
	const FRotator R = Rotator();
	// The groups are translation, then pitch, yaw and roll in degrees, then scale. The %f format
	// keeps six decimals, so small differences can vanish from the text.
	return FString::Printf("%f,%f,%f|%f,%f,%f|%f,%f,%f", Translation.X, Translation.Y, Translation.Z, R.Pitch, R.Yaw, R.Roll,
		Scale3D.X, Scale3D.Y, Scale3D.Z);
}

std::ostream& operator<<(std::ostream& Stream, const FTransform& T)
{
	return Stream << T.ToString().ToStdString();
}
