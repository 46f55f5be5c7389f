#pragma once

#include <cmath>
#include <stdexcept>

// The fixed texts of the model's errors; callers and logs match on them.
namespace PatchModelErrors
{
inline constexpr const char* BadDimensions = "bad patch dimensions";
inline constexpr const char* CellOutside = "cell outside patch";
inline constexpr const char* Nonfinite = "nonfinite input";
inline constexpr const char* NegativeVolume = "negative volume";
inline constexpr const char* BadBoundary = "invalid or repeated boundary";
inline constexpr const char* BadFace = "invalid face structure";
inline constexpr const char* BadTimestep = "bad timestep";
inline constexpr const char* NotNeighbors = "face requires orthogonal neighbors";

inline void RequireFinite(double Value)
{
	if (!std::isfinite(Value))
	{
		throw std::invalid_argument(Nonfinite);
	}
}
} // namespace PatchModelErrors
