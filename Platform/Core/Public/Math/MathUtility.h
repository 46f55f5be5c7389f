// FMath and the numeric constants, in double precision unless a float overload
// is asked for.
#pragma once

#include "CoreTypes.h"

#include <cmath>
#include <limits>
#include <type_traits>

// Supplies numeric constants and stateless math helpers, where the argument types choose between
// float and double overloads. Mixed-type Max, Min and Clamp calls convert to a common type and
// then use the single-type versions. The floor, ceiling, truncation and rounding forms that return
// integers all end in SaturateToInt32 or SaturateToInt64, which make the final cast well defined.
// Angles are in radians except where a name says degrees.
#define UE_PI (3.1415926535897932f)
// The names without DOUBLE are float literals; the float pi is off by about 9e-8, which shows up
// in double calculations.
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_TWO_PI (6.28318530717958647692f)
#define UE_DOUBLE_TWO_PI (6.283185307179586476925286766559)
#define UE_HALF_PI (1.57079632679489661923f)
#define UE_DOUBLE_HALF_PI (1.570796326794896619231321691639751442)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_DOUBLE_BIG_NUMBER (3.4e+38)
#define UE_THRESH_VECTOR_NORMALIZED (0.01f)

// These short names are macros, so they replace any identifier called PI in code that includes
// this header. PI and HALF_PI are the float versions.
#define PI UE_PI
#define DOUBLE_PI UE_DOUBLE_PI
#define HALF_PI UE_HALF_PI
#define SMALL_NUMBER UE_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER
#define BIG_NUMBER UE_BIG_NUMBER
#define DOUBLE_SMALL_NUMBER UE_DOUBLE_SMALL_NUMBER
#define DOUBLE_KINDA_SMALL_NUMBER UE_DOUBLE_KINDA_SMALL_NUMBER

struct FMath
{
	// ---- Comparison and range ----

	template <typename T>
	[[nodiscard]] static constexpr T Abs(const T A)
	{
		// The most negative signed integer has no positive counterpart, so it must not be passed
		// in. NaN comes back as NaN.
		return A < T(0) ? -A : A;
	}

	template <typename T>
	[[nodiscard]] static constexpr T Sign(const T A)
	{
		// Gives -1, 0 or 1 in the argument's own type; NaN fails both tests and gives 0.
		return A > T(0) ? T(1) : (A < T(0) ? T(-1) : T(0));
	}

	template <typename T>
	[[nodiscard]] static constexpr T Max(const T A, const T B)
	{
		// Comparisons with NaN are false, so B is returned: Max(NaN, 1) is 1 but Max(1, NaN) is
		// NaN. Min behaves the same way.
		return A >= B ? A : B;
	}

	template <typename T>
	[[nodiscard]] static constexpr T Min(const T A, const T B)
	{
		return A <= B ? A : B;
	}

	template <typename T>
	[[nodiscard]] static constexpr T Max3(const T A, const T B, const T C)
	{
		return Max(Max(A, B), C);
	}

	template <typename T>
	[[nodiscard]] static constexpr T Min3(const T A, const T B, const T C)
	{
		return Min(Min(A, B), C);
	}

	// The engine's form: a NaN X gives Max, since both comparisons are false.
	template <typename T>
	[[nodiscard]] static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		// Expects MinValue <= MaxValue. With the two swapped, the result is one of the bounds and
		// never X.
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}

	// Mixed integer and floating arguments resolve to the floating type.
	template <typename A, typename B>
		requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>
			&& (std::is_floating_point_v<A> || std::is_floating_point_v<B>))
	[[nodiscard]] static constexpr std::common_type_t<A, B> Max(const A X, const B Y)
	{
		using T = std::common_type_t<A, B>;
		// Max(1, 2.5f) compares as float and gives 2.5f. Two different integer types, such as
		// int32 and int64, match no overload, so the caller has to cast one.
		return Max(static_cast<T>(X), static_cast<T>(Y));
	}

	template <typename A, typename B>
		requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>
			&& (std::is_floating_point_v<A> || std::is_floating_point_v<B>))
	[[nodiscard]] static constexpr std::common_type_t<A, B> Min(const A X, const B Y)
	{
		using T = std::common_type_t<A, B>;
		return Min(static_cast<T>(X), static_cast<T>(Y));
	}

	template <typename A, typename B, typename C>
		requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && std::is_arithmetic_v<C>
			&& !(std::is_same_v<A, B> && std::is_same_v<B, C>)
			&& (std::is_floating_point_v<A> || std::is_floating_point_v<B> || std::is_floating_point_v<C>))
	[[nodiscard]] static constexpr std::common_type_t<A, B, C> Clamp(const A X, const B MinValue, const C MaxValue)
	{
		using T = std::common_type_t<A, B, C>;
		// Converting all three first means the bounds are compared in the same precision as X, and
		// the result has that common type too.
		return Clamp(static_cast<T>(X), static_cast<T>(MinValue), static_cast<T>(MaxValue));
	}

	template <typename T>
	[[nodiscard]] static constexpr T Square(const T A)
	{
		return A * A;
	}

	template <typename T>
	[[nodiscard]] static constexpr T Cube(const T A)
	{
		return A * A * A;
	}

	template <typename T, typename U>
	[[nodiscard]] static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		// Alpha is not clamped, so 1.5 between 10 and 20 gives 25. With integer ends and a float
		// Alpha the cast cuts the fraction: halfway from 0 to 3 is 1.
		return static_cast<T>(A + Alpha * (B - A));
	}

	template <typename T>
	[[nodiscard]] static constexpr T GetRangePct(T MinValue, T MaxValue, T Value)
	{
		const T Divisor = MaxValue - MinValue;
		// When both ends are equal the range becomes a step, 0 below it and 1 from it upwards,
		// which avoids dividing by zero. Otherwise the result is unclamped: 25 in the range 10 to
		// 20 gives 1.5.
		return Divisor == T(0) ? (Value >= MaxValue ? T(1) : T(0)) : (Value - MinValue) / Divisor;
	}

	[[nodiscard]] static bool IsNearlyEqual(double A, double B, double Tolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		// The limit itself counts as equal. Two equal infinities give false, because their
		// difference is NaN.
		return Abs(A - B) <= Tolerance;
	}

	// The default tolerance is smaller than the gap between neighbouring floats around 1, so there
	// it accepts only identical values; pass a larger one for computed results.
	[[nodiscard]] static bool IsNearlyEqual(float A, float B, float Tolerance = UE_SMALL_NUMBER)
	{
		return Abs(A - B) <= Tolerance;
	}

	[[nodiscard]] static bool IsNearlyZero(double Value, double Tolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs(Value) <= Tolerance;
	}

	[[nodiscard]] static bool IsNearlyZero(float Value, float Tolerance = UE_SMALL_NUMBER)
	{
		return Abs(Value) <= Tolerance;
	}

	[[nodiscard]] static bool IsFinite(double A) { return std::isfinite(A); }
	[[nodiscard]] static bool IsFinite(float A) { return std::isfinite(A); }
	[[nodiscard]] static bool IsNaN(double A) { return std::isnan(A); }
	[[nodiscard]] static bool IsNaN(float A) { return std::isnan(A); }

	template <typename T>
	[[nodiscard]] static constexpr bool IsPowerOfTwo(T Value)
	{
		// Subtracting 1 flips the lowest set bit and those below it: 8 & 7 is 0, but 12 & 11 is 8.
		// Zero would pass the bit test, hence the first condition.
		return Value > 0 && (Value & (Value - 1)) == 0;
	}

	// ---- Rounding ----
	// The integer forms are defined for every input: values beyond the range of
	// the result clamp to its ends and NaN gives the most negative value, so a
	// bad coordinate lands outside any grid instead of on cell 0.

	[[nodiscard]] static int32 FloorToInt32(double F) { return SaturateToInt32(std::floor(F)); }
	[[nodiscard]] static int32 FloorToInt32(float F) { return SaturateToInt32(std::floor(static_cast<double>(F))); }
	[[nodiscard]] static int32 FloorToInt(double F) { return FloorToInt32(F); }
	[[nodiscard]] static int32 FloorToInt(float F) { return FloorToInt32(F); }
	[[nodiscard]] static int64 FloorToInt64(double F) { return SaturateToInt64(std::floor(F)); }
	[[nodiscard]] static int32 CeilToInt32(double F) { return SaturateToInt32(std::ceil(F)); }
	[[nodiscard]] static int32 CeilToInt(double F) { return CeilToInt32(F); }
	[[nodiscard]] static int32 CeilToInt(float F) { return SaturateToInt32(std::ceil(static_cast<double>(F))); }
	// Cuts toward zero: -1.5 gives -1, where FloorToInt32 gives -2.
	[[nodiscard]] static int32 TruncToInt32(double F) { return SaturateToInt32(std::trunc(F)); }
	[[nodiscard]] static int32 TruncToInt(double F) { return TruncToInt32(F); }
	[[nodiscard]] static int32 TruncToInt(float F) { return SaturateToInt32(std::trunc(static_cast<double>(F))); }

	// Halves round up: floor(F + 0.5).
	[[nodiscard]] static int32 RoundToInt32(double F) { return FloorToInt32(F + 0.5); }
	[[nodiscard]] static int32 RoundToInt(double F) { return RoundToInt32(F); }
	// Adds the half in double because a float sum can round up: 0.49999997f + 0.5f becomes 1.0f
	// and would give 1 instead of 0.
	[[nodiscard]] static int32 RoundToInt(float F) { return FloorToInt32(static_cast<double>(F) + 0.5); }

	[[nodiscard]] static double FloorToDouble(double F) { return std::floor(F); }
	[[nodiscard]] static float FloorToFloat(float F) { return std::floor(F); }
	[[nodiscard]] static double CeilToDouble(double F) { return std::ceil(F); }
	[[nodiscard]] static float CeilToFloat(float F) { return std::ceil(F); }
	[[nodiscard]] static double TruncToDouble(double F) { return std::trunc(F); }
	[[nodiscard]] static float TruncToFloat(float F) { return std::trunc(F); }
	// Halves go up for negative values too: -2.5 gives -2, where std::round gives -3.
	[[nodiscard]] static double RoundToDouble(double F) { return std::floor(F + 0.5); }
	[[nodiscard]] static float RoundToFloat(float F) { return std::floor(F + 0.5f); }
	// Measured from the floor, so negative input gives a positive part: -0.25 gives 0.75.
	// Fractional below keeps the sign and gives -0.25.
	[[nodiscard]] static double Frac(double F) { return F - std::floor(F); }
	[[nodiscard]] static float Frac(float F) { return F - std::floor(F); }
	[[nodiscard]] static double Fractional(double F) { return F - std::trunc(F); }

	[[nodiscard]] static double GridSnap(double Location, double Grid)
	{
		// Rounds to the nearest multiple of Grid: 18 on a grid of 5 is floor(20.5 / 5) * 5 = 20. A
		// Grid of 0 means no snapping.
		return Grid == 0.0 ? Location : std::floor((Location + 0.5 * Grid) / Grid) * Grid;
	}

	// ---- Functions ----

	[[nodiscard]] static double Sqrt(double A) { return std::sqrt(A); }
	// An int argument fits the float and double overloads equally well and does not compile, so
	// write 2.0 or 2.0f.
	[[nodiscard]] static float Sqrt(float A) { return std::sqrt(A); }
	// Zero gives infinity and a negative value gives NaN, so callers that normalise should test
	// the length first.
	[[nodiscard]] static double InvSqrt(double A) { return 1.0 / std::sqrt(A); }
	[[nodiscard]] static float InvSqrt(float A) { return 1.0f / std::sqrt(A); }
	[[nodiscard]] static double Sin(double A) { return std::sin(A); }
	[[nodiscard]] static float Sin(float A) { return std::sin(A); }
	[[nodiscard]] static double Cos(double A) { return std::cos(A); }
	[[nodiscard]] static float Cos(float A) { return std::cos(A); }
	[[nodiscard]] static double Tan(double A) { return std::tan(A); }
	[[nodiscard]] static float Tan(float A) { return std::tan(A); }
	// Rounding can leave a computed sine or cosine just above 1, where std::asin and std::acos
	// return NaN; the clamp prevents that. A NaN input is clamped to 1 and so gives pi/2 here and
	// 0 from Acos.
	[[nodiscard]] static double Asin(double A) { return std::asin(Clamp(A, -1.0, 1.0)); }
	[[nodiscard]] static double Acos(double A) { return std::acos(Clamp(A, -1.0, 1.0)); }
	[[nodiscard]] static double Atan(double A) { return std::atan(A); }
	// Y comes first. The signs of both arguments select the quadrant, and X may be 0.
	[[nodiscard]] static double Atan2(double Y, double X) { return std::atan2(Y, X); }
	[[nodiscard]] static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	[[nodiscard]] static double Exp(double A) { return std::exp(A); }
	[[nodiscard]] static float Exp(float A) { return std::exp(A); }
	[[nodiscard]] static double Exp2(double A) { return std::exp2(A); }
	[[nodiscard]] static double Loge(double A) { return std::log(A); }
	[[nodiscard]] static double Log2(double A) { return std::log2(A); }
	[[nodiscard]] static double LogX(double Base, double A) { return std::log(A) / std::log(Base); }
	[[nodiscard]] static double Pow(double A, double B) { return std::pow(A, B); }
	[[nodiscard]] static float Pow(float A, float B) { return std::pow(A, B); }
	// The result takes the sign of X: Fmod(-370, 360) is -10, so it is not a wrap into 0..360.
	[[nodiscard]] static double Fmod(double X, double Y) { return std::fmod(X, Y); }
	[[nodiscard]] static float Fmod(float X, float Y) { return std::fmod(X, Y); }

	// Both pointers are written without a test, so neither may be null.
	static void SinCos(double* ScalarSin, double* ScalarCos, double Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	[[nodiscard]] static constexpr double DegreesToRadians(double Degrees) { return Degrees * (UE_DOUBLE_PI / 180.0); }
	[[nodiscard]] static constexpr float DegreesToRadians(float Degrees) { return Degrees * (UE_PI / 180.0f); }
	[[nodiscard]] static constexpr double RadiansToDegrees(double Radians) { return Radians * (180.0 / UE_DOUBLE_PI); }
	[[nodiscard]] static constexpr float RadiansToDegrees(float Radians) { return Radians * (180.0f / UE_PI); }

	// Into (-180, 180].
	[[nodiscard]] static double UnwindDegrees(double A)
	{
		// fmod leaves a value between -360 and 360, so a single turn added or subtracted is
		// enough: 550 becomes 190 and then -170.
		A = std::fmod(A, 360.0);
		if (A > 180.0)
		{
			A -= 360.0;
		}
		else if (A <= -180.0)
		{
			// The <= in the test turns -180 into 180, so a half turn has a single form.
			A += 360.0;
		}
		return A;
	}

	[[nodiscard]] static double UnwindRadians(double A)
	{
		// The same steps as UnwindDegrees, with -pi mapped to pi.
		A = std::fmod(A, UE_DOUBLE_TWO_PI);
		if (A > UE_DOUBLE_PI)
		{
			A -= UE_DOUBLE_TWO_PI;
		}
		else if (A <= -UE_DOUBLE_PI)
		{
			A += UE_DOUBLE_TWO_PI;
		}
		return A;
	}

private:
	[[nodiscard]] static int32 SaturateToInt32(double Whole)
	{
		// Written as a negated >= so that NaN, which fails every comparison, also enters this
		// branch; casting NaN to an integer is undefined.
		if (!(Whole >= -2147483648.0))
		{
			return MIN_int32; // also NaN
		}
		// A double holds both int32 limits exactly, so whatever passes the two tests fits the
		// cast.
		return Whole >= 2147483647.0 ? MAX_int32 : static_cast<int32>(Whole);
	}

	[[nodiscard]] static int64 SaturateToInt64(double Whole)
	{
		if (!(Whole >= -9223372036854775808.0))
		{
			return std::numeric_limits<int64>::min();
		}
		// The literal rounds up to 2^63 as a double, so this test catches the first value that
		// does not fit, and the next double below it, 2^63 - 1024, casts correctly.
		return Whole >= 9223372036854775807.0 ? std::numeric_limits<int64>::max() : static_cast<int64>(Whole);
	}
};
