/*
 * Works out the expected rice plants without the reach's own code. Plants walks a jittered lattice
 * over each paddy, drops candidates too far from the centre, and draws shade and leaves from one
 * seeded stream, so the order of the draws decides every later plant.
 */
#include "RicePaddyOracle.h"

#include "RicePaddyShapes.h"

#include <cmath>
#include <cstring>

namespace RicePaddyOracle
{
namespace
{
	/** The engine's seeded stream: advance, then a float in [0, 1) from the top 23 bits. */
	struct FDraws
	{
		std::uint32_t Seed = 4821;

		double Next()
		{
			Seed = Seed * 196314165u + 907633515u;
			// The exponent bits of 1.0f make a float in [1, 2), hence the subtraction below.
			const std::uint32_t Bits = 0x3F800000u | (Seed >> 9);
			float Value;
			std::memcpy(&Value, &Bits, sizeof(Value));
			return Value - 1.0f;
		}
	};

	double Ground(const std::function<double(int, int)>& H, double Column, double Row)
	{
		const int I = static_cast<int>(std::floor(Column));
		const int J = static_cast<int>(std::floor(Row));
		const double Fx = Column - I;
		const double Fy = Row - J;
		// Each cell is split along the diagonal from (I, J) to (I + 1, J + 1). Fx = 0.75, Fy =
		// 0.25 weighs H(I + 1, J) by 0.5 and both diagonal corners by 0.25.
		return Fx >= Fy ? H(I + 1, J) * (Fx - Fy) + (1.0 - Fx) * H(I, J) + H(I + 1, J + 1) * Fy
						: H(I, J + 1) * (Fy - Fx) + (1.0 - Fy) * H(I, J) + H(I + 1, J + 1) * Fx;
	}
}

double CentreColumn(int Paddy, double Row)
{
	const FPaddy& P = Paddies[Paddy];
	const double V = (Row - P.CentreRow) / P.HalfLength;
	return RicePaddyShapes::RiverCentreColumn(Row) + P.Side * (P.BankOffset + 0.52 * std::sin(2.5 * V) + 0.88 * V * V);
}

std::vector<FPlant> Plants(const std::function<double(int I, int J)>& VertexHeight)
{
	std::vector<FPlant> Result;
	FDraws Draws;
	for (int Paddy = 0; Paddy < 2; ++Paddy)
	{
		const FPaddy& P = Paddies[Paddy];
		for (int D = -22; D <= 22; ++D)
		{
			for (int K = -12; K <= 12; ++K)
			{
				FPlant Plant{};
				Plant.Paddy = Paddy;
				Plant.Row = P.CentreRow + 0.52 * D + (0.14 * Draws.Next() - 0.07);
				Plant.Column = CentreColumn(Paddy, Plant.Row) + 0.1 * std::sin(0.4 * K + 0.32 * D) + 0.47 * K
					+ (0.14 * Draws.Next() - 0.07);
				// A rejected candidate has used two draws, a kept one uses 19 more.
				if (RicePaddyShapes::PaddyDistance(Paddy, Plant.Column, Plant.Row) > 0.715)
				{
					continue;
				}
				Plant.X = Plant.Column * 75.0 - 37800.0;
				Plant.Y = Plant.Row * 75.0 - 37800.0;
				Plant.Ground = Ground(VertexHeight, Plant.Column, Plant.Row);
				Plant.Shade = Draws.Next();
				for (int Leaf = 0; Leaf < 6; ++Leaf)
				{
					Plant.Leaves[Leaf].Angle = 0.8 * Draws.Next() + Leaf * 1.0471975803375244 - 0.4;
					Plant.Leaves[Leaf].Height = 27.0 + 21.0 * Draws.Next();
					Plant.Leaves[Leaf].Reach = 9.0 + 13.0 * Draws.Next();
				}
				// Decided after the draws, so hiding a plant does not change the others.
				Plant.bShown = std::fabs(Plant.Ground - P.FloorCm) <= 12.0;
				Result.push_back(Plant);
			}
		}
	}
	return Result;
}
}
