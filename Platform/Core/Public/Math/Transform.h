// FTransform: scale, then rotation, then translation. A * B applies A first,
// then B, so a component's world transform is Relative * ParentWorld.
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/Axis.h"
#include "Math/Matrix.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

#include <iosfwd>

// Keeps a rotation, a translation and a scale as separate parts and maps points between local and
// parent space with them. The forward calls scale, rotate and then translate; the inverse calls
// undo those steps in reverse order. The NoScale forms leave out the scale, and the Vector forms
// leave out the translation because a direction has no position. Operand order is opposite to
// FQuat, where the right operand acts first, so take care when moving between the two.
struct FTransform
{
	static const FTransform Identity;

	constexpr FTransform() = default;
	explicit constexpr FTransform(const FVector& InTranslation)
		: Translation(InTranslation)
	{
	}
	explicit constexpr FTransform(const FQuat& InRotation)
		: Rotation(InRotation)
	{
	}
	explicit FTransform(const FRotator& InRotation);
	// Leaving out the scale gives 1 on each axis, so points keep their size.
	constexpr FTransform(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector)
		: Rotation(InRotation)
		, Translation(InTranslation)
		, Scale3D(InScale3D)
	{
	}
	FTransform(const FRotator& InRotation, const FVector& InTranslation, const FVector& InScale3D = FVector::OneVector);
	// The argument is ignored: even ForceInitToZero gives the identity with scale 1, not zeros.
	explicit constexpr FTransform(EForceInit)
	{
	}

	// ---- Parts ----

	[[nodiscard]] FVector GetLocation() const { return Translation; }
	// Returns a reference into this transform, so it shows later changes and must not outlive it;
	// GetLocation returns a copy.
	[[nodiscard]] const FVector& GetTranslation() const { return Translation; }
	[[nodiscard]] const FQuat& GetRotation() const { return Rotation; }
	[[nodiscard]] FRotator Rotator() const;
	[[nodiscard]] const FVector& GetScale3D() const { return Scale3D; }

	void SetLocation(const FVector& V) { Translation = V; }
	void SetTranslation(const FVector& V) { Translation = V; }
	// Q is stored as given. The mapping calls rely on a unit quaternion, so normalise it
	// beforehand if it comes from sums or scaling.
	void SetRotation(const FQuat& Q) { Rotation = Q; }
	void SetScale3D(const FVector& S) { Scale3D = S; }
	void SetIdentity() { *this = FTransform(); }
	void SetComponents(const FQuat& InRotation, const FVector& InTranslation, const FVector& InScale3D)
	{
		Rotation = InRotation;
		Translation = InTranslation;
		Scale3D = InScale3D;
	}
	// Delta is in parent space: neither the rotation nor the scale is applied to it.
	void AddToTranslation(const FVector& Delta) { Translation += Delta; }

	// ---- Mapping points and directions ----

	[[nodiscard]] FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(V * Scale3D) + Translation; }
	[[nodiscard]] FVector TransformPositionNoScale(const FVector& V) const { return Rotation.RotateVector(V) + Translation; }
	[[nodiscard]] FVector TransformVector(const FVector& V) const { return Rotation.RotateVector(V * Scale3D); }
	[[nodiscard]] FVector TransformVectorNoScale(const FVector& V) const { return Rotation.RotateVector(V); }
	// FQuat applies its right operand first, so Q turns first and this rotation follows.
	[[nodiscard]] FQuat TransformRotation(const FQuat& Q) const { return Rotation * Q; }

	// A zero scale component maps to 0 rather than to infinity.
	[[nodiscard]] FVector InverseTransformPosition(const FVector& V) const
	{
		// Translation comes off first, then rotation, then scale. With no rotation, translation
		// (10, 0, 0) and scale 2, the point (1, 0, 0) maps to (12, 0, 0), and here (12 - 10) * 0.5
		// gives 1 again. An axis with zero scale cannot be recovered and comes back as 0.
		return Rotation.UnrotateVector(V - Translation) * SafeReciprocal(Scale3D);
	}
	[[nodiscard]] FVector InverseTransformPositionNoScale(const FVector& V) const { return Rotation.UnrotateVector(V - Translation); }
	[[nodiscard]] FVector InverseTransformVector(const FVector& V) const { return Rotation.UnrotateVector(V) * SafeReciprocal(Scale3D); }
	[[nodiscard]] FVector InverseTransformVectorNoScale(const FVector& V) const { return Rotation.UnrotateVector(V); }
	// Undoes TransformRotation: the inverse stands on the left, so it cancels the rotation that
	// was applied last.
	[[nodiscard]] FQuat InverseTransformRotation(const FQuat& Q) const { return Rotation.Inverse() * Q; }

	[[nodiscard]] FVector GetUnitAxis(EAxis::Type Axis) const;
	[[nodiscard]] FVector GetScaledAxis(EAxis::Type Axis) const;

	// ---- Composition ----

	[[nodiscard]] FTransform operator*(const FTransform& Other) const;
	// Other is applied after what this transform already does, the reverse of FQuat::operator*=.
	FTransform& operator*=(const FTransform& Other) { return *this = *this * Other; }

	// The transform R with R * Other == *this.
	[[nodiscard]] FTransform GetRelativeTransform(const FTransform& Other) const;
	[[nodiscard]] FTransform Inverse() const;

	[[nodiscard]] FMatrix ToMatrixWithScale() const;
	[[nodiscard]] FMatrix ToMatrixNoScale() const;

	[[nodiscard]] bool Equals(const FTransform& Other, double Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		// One tolerance serves all three parts, although translation is a distance and the others
		// have no unit. Rotations q and -q match.
		return Rotation.Equals(Other.Rotation, Tolerance) && Translation.Equals(Other.Translation, Tolerance)
			&& Scale3D.Equals(Other.Scale3D, Tolerance);
	}

	[[nodiscard]] bool ContainsNaN() const { return Rotation.ContainsNaN() || Translation.ContainsNaN() || Scale3D.ContainsNaN(); }

	[[nodiscard]] static FVector SafeReciprocal(const FVector& S, double Tolerance = UE_SMALL_NUMBER)
	{
		// The magnitude is tested, so negative scales keep their sign: (2, 0, -4) gives (0.5, 0,
		// -0.25).
		const auto One = [Tolerance](double A) { return FMath::Abs(A) <= Tolerance ? 0.0 : 1.0 / A; };
		return {One(S.X), One(S.Y), One(S.Z)};
	}

	[[nodiscard]] FString ToString() const;

private:
	// The defaults of the three parts together make the identity, which the default constructor,
	// SetIdentity and Identity rely on.
	FQuat Rotation = FQuat::Identity;
	FVector Translation = FVector::ZeroVector;
	FVector Scale3D = FVector::OneVector;
};

inline constexpr FTransform FTransform::Identity{};

std::ostream& operator<<(std::ostream& Stream, const FTransform& T);
