#include "RiverProfile.h"

namespace
{
	/** Rows this far or further from the ramp keep their traced level. */
	constexpr int32 RampBlendRows = 12;
	/** 1 / 12 as the double the blend multiplies by. */
	constexpr double RampBlendStep = 0.08333333333333333;
	/** Least fall of the level from one row to the next, cm. */
	constexpr double MinimumFallCm = 0.05;

	void BlendTowardRamp(TArrayView<double> Profile)
	{
		for (int32 Row = 0; Row < RiverProfileRows; ++Row)
		{
			const int32 RampRow = FMath::Clamp(Row, RiverRampFirstRow, RiverRampLastRow);
			const int32 Distance = FMath::Abs(Row - RampRow);
			if (Distance < RampBlendRows)
			{
				const double Ramp = RiverRampHeight(RampRow);
				Profile[Row] = (Profile[Row] - Ramp) * Distance * RampBlendStep + Ramp;
			}
		}
	}

	void FallDownstream(TArrayView<double> Profile)
	{
		for (int32 Row = RiverRampFirstRow - 1; Row >= 0; --Row)
		{
			Profile[Row] = FMath::Min(Profile[Row], Profile[Row + 1] - MinimumFallCm);
		}
	}

	void RiseUpstream(TArrayView<double> Profile)
	{
		for (int32 Row = RiverRampLastRow + 1; Row < RiverProfileRows; ++Row)
		{
			Profile[Row] = FMath::Max(Profile[Row], Profile[Row - 1] + MinimumFallCm);
		}
	}
}

void ShapeRiverProfile(TArrayView<double> Profile)
{
	check(Profile.Num() == RiverProfileRows);
	BlendTowardRamp(Profile);
	FallDownstream(Profile);
	RiseUpstream(Profile);
}
