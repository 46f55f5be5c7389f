#pragma once

#include <vector>

// The rice paddies' layout and carving as the river reach makes them, so the
// valley can be checked with the paddies carved into it.
namespace RicePaddyShapes
{
double RiverCentreColumn(double Row);
double PaddyDistance(int Paddy, double Column, double Row);
int PaddyIndexAt(double Column, double Row, double Radius);

// Vertex heights (cm, index i + j * 1009) after the carving.
std::vector<double> Carved(std::vector<double> Heights);
}
