// The paddy layout and the rice plants worked out apart from the reach, for
// the expectations of the paddy tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace RicePaddyOracle
{
struct FPaddy
{
	double CentreRow, HalfLength, BankOffset, HalfWidth, FloorCm;
	int Side;
};

inline constexpr FPaddy Paddies[2] = {{267.5, 13.8, 9.7, 5.8, 735.0, -1}, {265.0, 11.7, 10.5, 6.15, 737.0, 1}};

double CentreColumn(int Paddy, double Row);

struct FLeaf
{
	double Angle, Height, Reach;
};

/** A plant that passed the distance test, in the order the plants are made. */
struct FPlant
{
	int Paddy;
	double Column, Row;
	double X, Y, Ground;
	double Shade;
	FLeaf Leaves[6];
	bool bShown;
};

/** The plants over ground whose vertex heights (cm) VertexHeight gives. */
std::vector<FPlant> Plants(const std::function<double(int I, int J)>& VertexHeight);
}
