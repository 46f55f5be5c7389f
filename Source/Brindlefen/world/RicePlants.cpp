#include "Math/RandomStream.h"
#include "MeshSectionBuffers.h"
#include "NativeRiverReach.h"
#include "ProceduralMeshComponent.h"
#include "ReachGrid.h"
#include "RicePaddy.h"

namespace
{
	/** The same seed every build, so the plants stand where they stood. */
	constexpr int32 RicePlantSeed = 4821;
	/** Candidate plants along the rows and across them, each way from the centre. */
	constexpr int32 PlantRowSteps = 22;
	constexpr int32 PlantColumnSteps = 12;
	/** Candidates beyond this paddy distance stand on the rim and are skipped. */
	constexpr double PlantReach = 0.715;
	constexpr int32 LeavesPerPlant = 6;
	/** pi / 3 in single precision. */
	constexpr double LeafAngleStep = 1.0471975803375244;
	/** A plant whose ground is further than this from its paddy's floor shows nothing, cm. */
	constexpr double FloodedFloorToleranceCm = 12.0;
	/** How deep a plant's foot stands in the ground, cm. */
	constexpr double PlantFootDepthCm = 0.6;

	struct FRiceLeaf
	{
		double X = 0.0;
		double Y = 0.0;
		double FootZ = 0.0;
		double Angle = 0.0;
		double Height = 0.0;
		double Reach = 0.0;
	};

	/** One blade: five vertices and its three faces in both windings, so it shows from both sides. */
	void AddRiceLeaf(FMeshSectionBuffers& Buffers, const FRiceLeaf& Leaf, const FLinearColor& Base,
		const FLinearColor& Tip)
	{
		const double Sa = FMath::Sin(Leaf.Angle);
		const double Ca = FMath::Cos(Leaf.Angle);
		const double MidZ = Leaf.FootZ + 0.64 * Leaf.Height;
		const double MidOut = 0.49 * Leaf.Reach;
		const int32 First = Buffers.Vertices.Num();
		Buffers.Vertices.Add(FVector(Leaf.X + 2.0 * Ca + 0.85 * Sa, Leaf.Y + 2.0 * Sa - 0.85 * Ca, Leaf.FootZ));
		Buffers.Vertices.Add(FVector(Leaf.X + 2.0 * Ca - 0.85 * Sa, Leaf.Y + 2.0 * Sa + 0.85 * Ca, Leaf.FootZ));
		Buffers.Vertices.Add(FVector(Leaf.X + MidOut * Ca + 0.68 * Sa, Leaf.Y + MidOut * Sa - 0.68 * Ca, MidZ));
		Buffers.Vertices.Add(FVector(Leaf.X + MidOut * Ca - 0.68 * Sa, Leaf.Y + MidOut * Sa + 0.68 * Ca, MidZ));
		Buffers.Vertices.Add(FVector(Leaf.X + Leaf.Reach * Ca, Leaf.Y + Leaf.Reach * Sa, Leaf.FootZ + Leaf.Height));
		Buffers.UV0.Append({FVector2D(0.0, 0.0), FVector2D(1.0, 0.0), FVector2D(0.0, 0.64), FVector2D(1.0, 0.64),
			FVector2D(0.5, 1.0)});
		Buffers.VertexColors.Append({Base, Base, Tip, Tip, Tip});
		const FVector Normal = FVector(0.75 * Ca, 0.75 * Sa, 0.25).GetSafeNormal();
		for (int32 Corner = 0; Corner < 5; ++Corner)
		{
			Buffers.Normals.Add(Normal);
		}
		const int32 N = First;
		Buffers.Triangles.Append({N, N + 2, N + 1, N + 1, N + 2, N + 3, N + 2, N + 4, N + 3, N, N + 1, N + 2, N + 1,
			N + 3, N + 2, N + 2, N + 3, N + 4});
	}
}

void ANativeRiverReach::BuildRicePlants()
{
	if (!RicePlants)
	{
		return;
	}
	FMeshSectionBuffers Buffers;
	// One stream for both paddies, never reseeded.
	FRandomStream Stream(RicePlantSeed);
	for (const FRicePaddy& Paddy : RicePaddyTable)
	{
		for (int32 D = -PlantRowSteps; D <= PlantRowSteps; ++D)
		{
			for (int32 K = -PlantColumnSteps; K <= PlantColumnSteps; ++K)
			{
				AddRicePlant(Buffers, Stream, Paddy, D, K);
			}
		}
	}
	UploadMeshSection(Buffers, RicePlants, 0, false);
}

void ANativeRiverReach::AddRicePlant(
	FMeshSectionBuffers& Buffers, FRandomStream& Stream, const FRicePaddy& Paddy, int32 D, int32 K) const
{
	const double Row = Paddy.CentreRow + 0.52 * D + (0.14 * Stream.GetFraction() - 0.07);
	const double Column = PaddyCentreColumn(Paddy, Row) + 0.1 * FMath::Sin(0.4 * K + 0.32 * D) + 0.47 * K
		+ (0.14 * Stream.GetFraction() - 0.07);
	if (PaddyDistance(Paddy, Column, Row) > PlantReach)
	{
		return;
	}
	const double Ground = PaddyGroundAt(Column, Row);
	const double Shade = Stream.GetFraction();
	const FLinearColor Base(static_cast<float>(0.065 + 0.022 * Shade), static_cast<float>(0.115 + 0.06 * Shade),
		0.024f, 1.0f);
	const FLinearColor Tip(static_cast<float>(0.16 + 0.055 * Shade), static_cast<float>(0.24 + 0.09 * Shade),
		0.034f, 1.0f);
	// The draws are made even for a plant that shows nothing, so the others keep theirs.
	const bool bShown = FMath::Abs(Ground - Paddy.FloorCm) <= FloodedFloorToleranceCm;
	FRiceLeaf Leaf;
	Leaf.X = Column * ReachCellCm + ReachGridOriginCm;
	Leaf.Y = Row * ReachCellCm + ReachGridOriginCm;
	Leaf.FootZ = Ground - PlantFootDepthCm;
	for (int32 Index = 0; Index < LeavesPerPlant; ++Index)
	{
		Leaf.Angle = 0.8 * Stream.GetFraction() + Index * LeafAngleStep - 0.4;
		Leaf.Height = 27.0 + 21.0 * Stream.GetFraction();
		Leaf.Reach = 9.0 + 13.0 * Stream.GetFraction();
		if (bShown)
		{
			AddRiceLeaf(Buffers, Leaf, Base, Tip);
		}
	}
}

double ANativeRiverReach::PaddyGroundAt(double Column, double Row) const
{
	const int32 I = FMath::FloorToInt32(Column);
	const int32 J = FMath::FloorToInt32(Row);
	return GroundInCell(I, J, Column - I, Row - J);
}
