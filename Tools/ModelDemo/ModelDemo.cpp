// A dam break in a channel of 24 x 5 cells of 1 m: water a metre deep held
// behind a wall at column 6 is let go and runs down the channel to an outlet at the far
// end. Prints the depths along the middle row as the water moves.

#include "PatchModel.h"

#include <cstdio>

namespace
{
constexpr int Length = 24;
constexpr int Breadth = 5;
constexpr int DamColumn = 6;
constexpr double Dt = 0.1;

double ChannelBed(int X)
{
	return 0.5 - 0.02 * X;
}

FPatchModel MakeChannel()
{
	FPatchModel Model(Length, Breadth, 1.0, false);
	for (int Y = 0; Y < Breadth; ++Y)
	{
		for (int X = 0; X < Length; ++X)
		{
			const double Bed = ChannelBed(X);
			Model.SetCell(X, Y, Bed, X < DamColumn ? 1.5 - Bed : 0.0);
		}
		Model.SetFace(DamColumn - 1, Y, DamColumn, Y, {2.0, 2.0, 0.0});
		Model.AddBoundary(Length - 1, Y, 0.0, ChannelBed(Length - 1), 1.0);
	}
	return Model;
}

double TotalVolume(const FPatchModel& Model)
{
	double Total = 0.0;
	for (const FPatchCell& Cell : Model.Cells)
	{
		Total += Cell.Volume;
	}
	return Total;
}

void PrintRow(const FPatchModel& Model, double Seconds)
{
	std::printf("%6.1f s |", Seconds);
	for (int X = 0; X < Length; ++X)
	{
		std::printf("%4.0f", Model.Depth(X, Breadth / 2) * 100.0);
	}
	std::printf(" | %6.2f m3\n", TotalVolume(Model));
}
} // namespace

int main()
{
	std::printf("Brindlefen: the game itself is not built yet. This is its water model on its own.\n");
	std::printf("A dam break: a sloping channel of %d x %d cells of 1 m, water a metre deep behind a\n", Length, Breadth);
	std::printf("wall at column %d, an outlet at the far end, model steps of %.1f s.\n", DamColumn, Dt);
	std::printf("Depths along the middle row in cm, then the water left in the channel.\n\n");

	FPatchModel Model = MakeChannel();
	PrintRow(Model, 0.0);
	for (int Y = 0; Y < Breadth; ++Y)
	{
		Model.ClearFace(DamColumn - 1, Y, DamColumn, Y);
	}
	std::printf("  the wall is opened\n");
	const int PrintAt[] = {5, 10, 20, 40, 80, 150, 300, 600};
	int StepIndex = 0;
	for (const int Until : PrintAt)
	{
		for (; StepIndex < Until; ++StepIndex)
		{
			Model.Step(Dt);
		}
		PrintRow(Model, StepIndex * Dt);
	}
	return 0;
}
