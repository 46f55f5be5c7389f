// FLinearColor (float RGBA, linear) and FColor (8-bit, usually sRGB-encoded).
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/MathUtility.h"
#include "Math/Vector.h"
#include "Templates/TypeHash.h"

#include <iosfwd>

// Provides two colour types that convert into each other: float channels for arithmetic, where
// values may leave 0..1, and bytes for storage and packing. ToFColor is the way down to bytes and
// does the clamping; the explicit constructor decodes sRGB on the way back, while
// ReinterpretAsLinear only rescales. FColor is declared ahead because the float type names it in
// its signatures. The named constants are declared inside each struct and defined after it, since
// a constexpr object needs its type to be complete.
struct FColor;

struct FLinearColor
{
	float R = 0.0f;
	float G = 0.0f;
	float B = 0.0f;
	// Alpha starts at 0, so a default colour is transparent, while the three-value constructor
	// gives an opaque one.
	float A = 0.0f;

	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	constexpr FLinearColor() = default;
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f)
		: R(InR)
		, G(InG)
		, B(InB)
		, A(InA)
	{
	}
	explicit constexpr FLinearColor(EForceInit)
	{
	}
	// Narrows double components to float without clamping. A vector has no alpha, so the colour is
	// made opaque.
	explicit FLinearColor(const FVector& V)
		: R(static_cast<float>(V.X))
		, G(static_cast<float>(V.Y))
		, B(static_cast<float>(V.Z))
		, A(1.0f)
	{
	}
	// Decodes an sRGB-encoded colour; alpha is linear.
	explicit FLinearColor(const FColor& Color);

	[[nodiscard]] static FLinearColor FromSRGBColor(const FColor& Color);

	// Clamps to 0..1, encodes R, G and B to sRGB when bSRGB, and rounds each
	// channel to the nearest of 256 levels.
	[[nodiscard]] FColor ToFColor(bool bSRGB) const;
	[[nodiscard]] FColor ToFColorSRGB() const;
	[[nodiscard]] FColor QuantizeRound() const;

	// The arithmetic covers alpha too and does not clamp: adding two opaque colours gives an alpha
	// of 2.
	[[nodiscard]] constexpr FLinearColor operator+(const FLinearColor& C) const { return {R + C.R, G + C.G, B + C.B, A + C.A}; }
	[[nodiscard]] constexpr FLinearColor operator-(const FLinearColor& C) const { return {R - C.R, G - C.G, B - C.B, A - C.A}; }
	[[nodiscard]] constexpr FLinearColor operator*(const FLinearColor& C) const { return {R * C.R, G * C.G, B * C.B, A * C.A}; }
	// Fades alpha along with the colour: White * 0.5f is (0.5, 0.5, 0.5, 0.5). Use
	// CopyWithNewOpacity afterwards to keep a chosen alpha.
	[[nodiscard]] constexpr FLinearColor operator*(float Scale) const { return {R * Scale, G * Scale, B * Scale, A * Scale}; }
	[[nodiscard]] constexpr FLinearColor operator/(float Scale) const { return {R / Scale, G / Scale, B / Scale, A / Scale}; }
	constexpr FLinearColor& operator+=(const FLinearColor& C) { R += C.R; G += C.G; B += C.B; A += C.A; return *this; }
	constexpr FLinearColor& operator-=(const FLinearColor& C) { R -= C.R; G -= C.G; B -= C.B; A -= C.A; return *this; }
	constexpr FLinearColor& operator*=(const FLinearColor& C) { R *= C.R; G *= C.G; B *= C.B; A *= C.A; return *this; }
	constexpr FLinearColor& operator*=(float Scale) { R *= Scale; G *= Scale; B *= Scale; A *= Scale; return *this; }
	// Exact float comparison, so results of arithmetic are better compared with Equals.
	[[nodiscard]] constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }

	// Every channel must be within Tolerance on its own, alpha included; a NaN in any channel
	// gives false.
	[[nodiscard]] bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance && FMath::Abs(B - C.B) <= Tolerance
			&& FMath::Abs(A - C.A) <= Tolerance;
	}

	// Clamps alpha as well. A NaN channel comes out as InMax, following FMath::Clamp.
	[[nodiscard]] FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
	{
		return {FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
			FMath::Clamp(A, InMin, InMax)};
	}

	[[nodiscard]] constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return {R, G, B, NewOpacity}; }

	[[nodiscard]] FString ToString() const { return FString::Printf("(R=%f,G=%f,B=%f,A=%f)", R, G, B, A); }
};

// inline lets every source file that includes this header share one definition of the constant.
inline constexpr FLinearColor FLinearColor::White(1.0f, 1.0f, 1.0f, 1.0f);
// Half intensity in linear terms, which encodes to about 188 in sRGB and not to 128.
inline constexpr FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f, 1.0f);
inline constexpr FLinearColor FLinearColor::Black(0.0f, 0.0f, 0.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Transparent(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr FLinearColor FLinearColor::Red(1.0f, 0.0f, 0.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Green(0.0f, 1.0f, 0.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Blue(0.0f, 0.0f, 1.0f, 1.0f);
inline constexpr FLinearColor FLinearColor::Yellow(1.0f, 1.0f, 0.0f, 1.0f);

// Allows the scale on the left, as in 0.5f * Color.
[[nodiscard]] constexpr FLinearColor operator*(float Scale, const FLinearColor& C)
{
	return C * Scale;
}

struct FColor
{
	// Byte order B, G, R, A, so the packed value reads 0xAARRGGBB.
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;

	constexpr FColor() = default;
	// Arguments come in R, G, B, A order although the members are stored B first; the initialisers
	// follow the member order.
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255)
		: B(InB)
		, G(InG)
		, R(InR)
		, A(InA)
	{
	}
	// Undoes ToPackedARGB: each shift brings one byte to the bottom and the cast drops the rest.
	// 0xFF112233 gives A 0xFF, R 0x11, G 0x22, B 0x33.
	explicit constexpr FColor(uint32 InColor)
		: B(static_cast<uint8>(InColor))
		, G(static_cast<uint8>(InColor >> 8))
		, R(static_cast<uint8>(InColor >> 16))
		, A(static_cast<uint8>(InColor >> 24))
	{
	}
	explicit constexpr FColor(EForceInit)
	{
	}

	[[nodiscard]] constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }

	[[nodiscard]] constexpr uint32 ToPackedARGB() const
	{
		// The casts come before the shifts because a uint8 promotes to signed int, where an alpha
		// of 128 or more shifted by 24 would run into the sign bit.
		return (static_cast<uint32>(A) << 24) | (static_cast<uint32>(R) << 16) | (static_cast<uint32>(G) << 8) | B;
	}
	// Alpha sits in the low byte here, so Green packs to 0x00FF00FF. The uint32 constructor
	// expects the ARGB order and would misread this value.
	[[nodiscard]] constexpr uint32 ToPackedRGBA() const
	{
		return (static_cast<uint32>(R) << 24) | (static_cast<uint32>(G) << 16) | (static_cast<uint32>(B) << 8) | A;
	}
	[[nodiscard]] constexpr uint32 DWColor() const { return ToPackedARGB(); }

	// Each byte / 255, without sRGB decoding.
	[[nodiscard]] FLinearColor ReinterpretAsLinear() const
	{
		return {R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f};
	}

	// Bytes passed through the variable arguments promote to int, which is what %d expects.
	[[nodiscard]] FString ToString() const { return FString::Printf("(R=%d,G=%d,B=%d,A=%d)", R, G, B, A); }
};

inline constexpr FColor FColor::White(255, 255, 255, 255);
inline constexpr FColor FColor::Black(0, 0, 0, 255);
inline constexpr FColor FColor::Transparent(0, 0, 0, 0);
inline constexpr FColor FColor::Red(255, 0, 0, 255);
inline constexpr FColor FColor::Green(0, 255, 0, 255);
inline constexpr FColor FColor::Blue(0, 0, 255, 255);
inline constexpr FColor FColor::Yellow(255, 255, 0, 255);

[[nodiscard]] inline uint32 GetTypeHash(const FColor& Color)
{
	// All 32 bits of the colour are the hash, so different colours have different hashes.
	return Color.ToPackedARGB();
}

std::ostream& operator<<(std::ostream& Stream, const FLinearColor& Color);
std::ostream& operator<<(std::ostream& Stream, const FColor& Color);
