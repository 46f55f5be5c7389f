/*
 * Converts between 8-bit colours and linear floats, and prints both. Colour channels pass through
 * the sRGB curve unless the caller asks for plain quantizing, while alpha is scaled linearly in
 * both directions.
 */
#include "Math/Color.h"

#include <cmath>
#include <ostream>

namespace
{
	float EncodeSRGB(float Linear)
	{
		// The curve is a straight line near black and a power function above the threshold;
		// DecodeSRGB inverts both pieces.
		return Linear <= 0.0031308f ? Linear * 12.92f : 1.055f * std::pow(Linear, 1.0f / 2.4f) - 0.055f;
	}

	float DecodeSRGB(uint8 Encoded)
	{
		const float C = Encoded / 255.0f;
		return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f);
	}

	// The clamp's engine form sends NaN to 1.
	uint8 Quantize(float Unit)
	{
		// Adding a half before flooring rounds to nearest: 0.5 becomes 127.5, then 128. Clamping
		// first keeps the cast within 0 to 255.
		return static_cast<uint8>(std::floor(FMath::Clamp(Unit, 0.0f, 1.0f) * 255.0f + 0.5f));
	}
}

FLinearColor::FLinearColor(const FColor& Color)
	: R(DecodeSRGB(Color.R))
	, G(DecodeSRGB(Color.G))
	, B(DecodeSRGB(Color.B))
	, A(Color.A / 255.0f)
{
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(Color);
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
	return bSRGB ? ToFColorSRGB() : QuantizeRound();
}

FColor FLinearColor::ToFColorSRGB() const
{
	const auto Channel = [](float Linear) { return Quantize(EncodeSRGB(FMath::Clamp(Linear, 0.0f, 1.0f))); };
	return FColor(Channel(R), Channel(G), Channel(B), Quantize(A));
}

FColor FLinearColor::QuantizeRound() const
{
	return FColor(Quantize(R), Quantize(G), Quantize(B), Quantize(A));
}

std::ostream& operator<<(std::ostream& Stream, const FLinearColor& Color)
{
	// Nine significant digits tell any two floats apart.
	return Stream << FString::Printf("(R=%.9g, G=%.9g, B=%.9g, A=%.9g)", Color.R, Color.G, Color.B, Color.A).ToStdString();
}

std::ostream& operator<<(std::ostream& Stream, const FColor& Color)
{
	return Stream << Color.ToString().ToStdString();
}
