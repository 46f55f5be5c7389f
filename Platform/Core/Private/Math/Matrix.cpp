/*
 * Implements 4x4 matrix arithmetic and conversions between matrices, rotators and quaternions.
 * Vectors are rows multiplied from the left: rows 0 to 2 hold the axes and row 3 the translation.
 * Rotation matrices are built from quaternion axes or from one given direction.
 */
#include "Math/Matrix.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"
#include "Math/Rotator.h"

FMatrix::FMatrix(const FVector& InX, const FVector& InY, const FVector& InZ, const FVector& InW)
	: M{{InX.X, InX.Y, InX.Z, 0.0}, {InY.X, InY.Y, InY.Z, 0.0}, {InZ.X, InZ.Y, InZ.Z, 0.0}, {InW.X, InW.Y, InW.Z, 1.0}}
{
}

// With row vectors, A * B applies A first and then B.
FMatrix FMatrix::operator*(const FMatrix& Other) const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Column = 0; Column < 4; ++Column)
		{
			double Sum = 0.0;
			for (int32 K = 0; K < 4; ++K)
			{
				Sum += M[Row][K] * Other.M[K][Column];
			}
			Result.M[Row][Column] = Sum;
		}
	}
	return Result;
}

// Compares exactly, without tolerance, so a NaN element makes a matrix unequal even to itself.
bool FMatrix::operator==(const FMatrix& Other) const
{
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Column = 0; Column < 4; ++Column)
		{
			if (M[Row][Column] != Other.M[Row][Column])
			{
				return false;
			}
		}
	}
	return true;
}

// Leaves out row 3, so directions are rotated and scaled but not moved; TransformPosition adds the
// origin.
FVector FMatrix::TransformVector(const FVector& V) const
{
	return {V.X * M[0][0] + V.Y * M[1][0] + V.Z * M[2][0], V.X * M[0][1] + V.Y * M[1][1] + V.Z * M[2][1],
		V.X * M[0][2] + V.Y * M[1][2] + V.Z * M[2][2]};
}

FVector FMatrix::TransformPosition(const FVector& V) const
{
	return TransformVector(V) + GetOrigin();
}

FMatrix FMatrix::GetTransposed() const
{
	FMatrix Result;
	for (int32 Row = 0; Row < 4; ++Row)
	{
		for (int32 Column = 0; Column < 4; ++Column)
		{
			Result.M[Row][Column] = M[Column][Row];
		}
	}
	return Result;
}

// Returns the row as stored, with any scale still in its length.
FVector FMatrix::GetScaledAxis(EAxis::Type Axis) const
{
	switch (Axis)
	{
	case EAxis::X:
		return {M[0][0], M[0][1], M[0][2]};
	case EAxis::Y:
		return {M[1][0], M[1][1], M[1][2]};
	case EAxis::Z:
		return {M[2][0], M[2][1], M[2][2]};
	default:
		return FVector::ZeroVector;
	}
}

void FMatrix::GetScaledAxes(FVector& X, FVector& Y, FVector& Z) const
{
	X = GetScaledAxis(EAxis::X);
	Y = GetScaledAxis(EAxis::Y);
	Z = GetScaledAxis(EAxis::Z);
}

void FMatrix::SetOrigin(const FVector& Origin)
{
	M[3][0] = Origin.X;
	M[3][1] = Origin.Y;
	M[3][2] = Origin.Z;
}

// Pitch and yaw come from the X axis: (0, 1, 0) gives pitch 0 and yaw 90. Roll is the angle of the
// Y axis measured against the Y and Z axes of the same rotation without roll. Atan2 uses only
// ratios, so positive axis scale cancels out.
FRotator FMatrix::Rotator() const
{
	const FVector XAxis = GetScaledAxis(EAxis::X);
	FRotator Result(FMath::RadiansToDegrees(FMath::Atan2(XAxis.Z, FMath::Sqrt(XAxis.X * XAxis.X + XAxis.Y * XAxis.Y))),
		FMath::RadiansToDegrees(FMath::Atan2(XAxis.Y, XAxis.X)), 0.0);
	const FRotationMatrix NoRoll(Result);
	const FVector YAxis = GetScaledAxis(EAxis::Y);
	Result.Roll = FMath::RadiansToDegrees(
		FMath::Atan2(-(YAxis | NoRoll.GetScaledAxis(EAxis::Z)), YAxis | NoRoll.GetScaledAxis(EAxis::Y)));
	return Result;
}

FQuat FMatrix::ToQuat() const
{
	// Going through the rotator leaves axis scale out of the quaternion.
	return FQuat(Rotator());
}

FRotationMatrix::FRotationMatrix(const FRotator& Rot)
	: FMatrix(Make(FQuat(Rot)))
{
}

FMatrix FRotationMatrix::Make(const FQuat& Rot)
{
	return FMatrix(Rot.GetAxisX(), Rot.GetAxisY(), Rot.GetAxisZ(), FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	// An X axis that is nearly vertical would make the cross product with up vanish, so forward
	// takes over as the reference.
	const FVector Up = FMath::Abs(NewX.Z) < (1.0 - UE_KINDA_SMALL_NUMBER) ? FVector::UpVector : FVector::ForwardVector;
	const FVector NewY = (Up ^ NewX).GetSafeNormal();
	return FMatrix(NewX, NewY, NewX ^ NewY, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector Ref = FMath::Abs(NewZ.X) < (1.0 - UE_KINDA_SMALL_NUMBER) ? FVector::ForwardVector : FVector::RightVector;
	// The operand order keeps the axes consistent: Z up with forward as Ref gives Y = (0, 1, 0),
	// and Y ^ Z then gives X = (1, 0, 0).
	const FVector NewY = (NewZ ^ Ref).GetSafeNormal();
	return FMatrix(NewY ^ NewZ, NewY, NewZ, FVector::ZeroVector);
}
