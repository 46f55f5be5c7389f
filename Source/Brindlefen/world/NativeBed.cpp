// The native bed: a 20 x 12-cell model on the river's ramp with its own window of
// traced ground, its ground mesh and its water mesh.
#include "Engine/HitResult.h"
#include "LandscapeHeightfieldCollisionComponent.h"
#include "MeshSectionBuffers.h"
#include "NativeBedGrid.h"
#include "NativeRiverReach.h"
#include "NativeWaterPoint.h"
#include "ProceduralMeshComponent.h"
#include "ReachGrid.h"
#include "RiverProfile.h"

namespace
{
	constexpr int32 WindowQuads = NativeWindowVertices - 1;
	/** Quarter of a corner sum, and cm to m. */
	constexpr double CornerMeanMetres = 0.0025;

	/** The ramp in metres at the middle of model row 0, and its rise per row. */
	constexpr double ModelLevelFirstRow = 7.621991666666667;
	constexpr double ModelLevelPerRow = 0.02018333333333326;
	/** Outside water at the two ends: the ramp's end heights, m. */
	constexpr double FirstRowOuterLevel = 7.6119;
	constexpr double LastRowOuterLevel = 7.8541;

	/** Water samples: four per cell along each axis, 81 x 49 of them. */
	constexpr int32 SampleColumns = 81;
	constexpr int32 SampleRows = 49;
	constexpr double SampleStepCells = 0.25;
	/** A cell with less water than this does not count, m. */
	constexpr double WetDepthMetres = 0.0001;
	/** Wet cells show at least this much water, m. */
	constexpr double ShownDepthMetres = 0.02;
	/** The water drawn sinks this far under its ground where dry, cm. */
	constexpr double DrySinkCm = 1.5;
	/** Below this much wet weight a sample is shore: the mesh stops there. */
	constexpr double ShoreWeight = 0.12;

	/** Ground colour: grass-green on the flat, drier toward the steep. */
	FLinearColor NativeGroundColor(const FVector& Normal)
	{
		const float S = static_cast<float>(1.0 - Normal.Z);
		return FLinearColor(0.27f + 0.09f * S, 0.31f - 0.06f * S, 0.18f - 0.02f * S, 1.0f);
	}

	/** Window heights with their edits: H(m, i). */
	struct FNativeWindow
	{
		const TArray<double>& Heights;
		const TArray<double>& Edits;

		double operator()(int32 M, int32 I) const
		{
			const int32 Index = NativeWindowIndex(M, I);
			return Heights[Index] + Edits[Index];
		}
	};

	void AddQuadTriangles(TArray<int32>& Triangles, int32 V00, int32 V10, int32 V01, int32 V11)
	{
		Triangles.Add(V00);
		Triangles.Add(V11);
		Triangles.Add(V10);
		Triangles.Add(V00);
		Triangles.Add(V01);
		Triangles.Add(V11);
	}

	/** Bilinear weights over the four cell centres around a model point (G, B), in cells. */
	struct FCellBlend
	{
		int32 X[2];
		int32 Y[2];
		double Fx;
		double Fy;

		FCellBlend(double G, double B)
		{
			const double Cx = FMath::Clamp(G - 0.5, 0.0, NativeModelColumns - 1.0);
			const double Cy = FMath::Clamp(B - 0.5, 0.0, NativeModelRows - 1.0);
			X[0] = FMath::FloorToInt32(Cx);
			Y[0] = FMath::FloorToInt32(Cy);
			Fx = Cx - X[0];
			Fy = Cy - Y[0];
			X[1] = FMath::Min(X[0] + 1, NativeModelColumns - 1);
			Y[1] = FMath::Min(Y[0] + 1, NativeModelRows - 1);
		}

		double Weight(int32 Ix, int32 Iy) const { return (Ix ? Fx : 1.0 - Fx) * (Iy ? Fy : 1.0 - Fy); }
	};

	/** The wet cells around model point (G, B): their weight W and their level sum S, cm, over the cell centres. */
	void BlendWetCells(const FPatchModel& Model, double G, double B, double& W, double& S)
	{
		const FCellBlend Blend(G, B);
		W = 0.0;
		S = 0.0;
		for (int32 Iy = 0; Iy < 2; ++Iy)
		{
			for (int32 Ix = 0; Ix < 2; ++Ix)
			{
				const FPatchCell& Cell = Model.CellRef(Blend.X[Ix], Blend.Y[Iy]);
				const double Depth = Cell.Volume / Model.CellArea;
				if (Depth > WetDepthMetres)
				{
					const double Weight = Blend.Weight(Ix, Iy);
					W += Weight;
					S += Weight * (FMath::Max(Depth, ShownDepthMetres) + Cell.Bed) * 100.0;
				}
			}
		}
	}

	/** The ground under model point (G, B), on the window quad's triangles, cm. */
	double NativeGroundAt(const FNativeWindow& H, double G, double B)
	{
		const int32 F = FMath::Min(FMath::FloorToInt32(G), NativeModelColumns - 1);
		const int32 R = FMath::Min(FMath::FloorToInt32(B), NativeModelRows - 1);
		const double U = G - F;
		const double V = B - R;
		const int32 M = NativeModelFirstColumn + F;
		const int32 I = NativeModelFirstRow + R;
		const double H00 = H(M, I);
		const double H11 = H(M + 1, I + 1);
		return U >= V ? (1.0 - U) * H00 + (U - V) * H(M + 1, I) + V * H11
					  : (1.0 - V) * H00 + (V - U) * H(M, I + 1) + U * H11;
	}
}

FNativeWaterPoint ANativeRiverReach::SampleNativeWater(double G, double B, bool bEndRow) const
{
	double W = 0.0;
	double S = 0.0;
	BlendWetCells(*NativeModel, G, B, W, S);
	const double Ground = NativeGroundAt(FNativeWindow{NativeHeights, NativeEdits}, G, B);
	double Z = Ground - DrySinkCm;
	if (W > 1e-8)
	{
		// The two end rows meet the ramp's own level, where the ribbon takes over.
		Z = bEndRow ? B * RiverRampSlopeCm + RiverRampFirstCm : S / W;
	}
	FNativeWaterPoint Point;
	Point.X = G * ReachCellCm + NativeModelOriginX;
	Point.Y = B * ReachCellCm + NativeModelOriginY;
	Point.Z = Z;
	Point.DepthCm = FMath::Min(Z - Ground - DrySinkCm, (W - ShoreWeight) * ReachCellCm);
	return Point;
}

bool ANativeRiverReach::TraceNativeWindow(const FCollisionQueryParams& Params)
{
	NativeHeights.Reserve(NativeWindowVertices * NativeWindowVertices);
	NativeEdits.Empty();
	NativeEdits.Init(0.0, NativeWindowVertices * NativeWindowVertices);
	for (int32 I = 0; I < NativeWindowVertices; ++I)
	{
		for (int32 M = 0; M < NativeWindowVertices; ++M)
		{
			FHitResult Hit;
			if (!TraceGroundAt(M * ReachCellCm + NativeWindowOriginX, I * ReachCellCm + NativeWindowOriginY, Hit, Params)
				|| !Cast<ULandscapeHeightfieldCollisionComponent>(Hit.GetComponent()))
			{
				return false;
			}
			NativeHeights.Add(Hit.ImpactPoint.Z);
		}
	}
	return true;
}

bool ANativeRiverReach::BuildNativeModel()
{
	const FNativeWindow H{NativeHeights, NativeEdits};
	NativeModel.Reset(new FPatchModel(NativeModelColumns, NativeModelRows, ReachCellM, false));
	int32 FirstRowBoundaries = 0;
	int32 LastRowBoundaries = 0;
	for (int32 K = 0; K < NativeModelRows; ++K)
	{
		const int32 I = NativeModelFirstRow + K;
		const double Level = ModelLevelFirstRow + K * ModelLevelPerRow;
		for (int32 L = 0; L < NativeModelColumns; ++L)
		{
			const int32 M = NativeModelFirstColumn + L;
			const double Bed = CornerMeanMetres
				* (H(M, I) + H(M + 1, I) + H(M, I + 1)
					+ H(M + 1, I + 1));
			NativeModel->SetCell(L, K, Bed, Level > Bed ? (Level - Bed) * ReachCellAreaM2 : 0.0);
			if (Level > Bed && (K == 0 || K == NativeModelRows - 1))
			{
				NativeModel->AddBoundary(L, K, K == 0 ? FirstRowOuterLevel : LastRowOuterLevel, Bed, 1.0);
				++(K == 0 ? FirstRowBoundaries : LastRowBoundaries);
			}
		}
	}
	if (FirstRowBoundaries == 0 || LastRowBoundaries == 0)
	{
		NativeModel.Reset();
		return false;
	}
	return true;
}

void ANativeRiverReach::BuildNativeBed()
{
	const FNativeWindow H{NativeHeights, NativeEdits};
	FMeshSectionBuffers Buffers;
	const int32 VertexCount = NativeWindowVertices * NativeWindowVertices;
	Buffers.Vertices.Reserve(VertexCount);
	Buffers.Normals.Reserve(VertexCount);
	Buffers.UV0.Reserve(VertexCount);
	Buffers.VertexColors.Reserve(VertexCount);
	for (int32 I = 0; I < NativeWindowVertices; ++I)
	{
		const int32 South = FMath::Max(I - 1, 0);
		const int32 North = FMath::Min(I + 1, WindowQuads);
		for (int32 M = 0; M < NativeWindowVertices; ++M)
		{
			const int32 West = FMath::Max(M - 1, 0);
			const int32 East = FMath::Min(M + 1, WindowQuads);
			const FVector Normal = FVector(H(West, I) - H(East, I),
				H(M, South) - H(M, North), 2.0 * ReachCellCm)
									   .GetSafeNormal();
			Buffers.Vertices.Add(
				FVector(M * ReachCellCm + NativeWindowOriginX, I * ReachCellCm + NativeWindowOriginY, H(M, I)));
			Buffers.Normals.Add(Normal);
			Buffers.UV0.Add(FVector2D(M * 0.08, I * 0.08));
			Buffers.VertexColors.Add(NativeGroundColor(Normal));
		}
	}
	Buffers.Triangles.Reserve(WindowQuads * WindowQuads * 6);
	for (int32 I = 0; I < WindowQuads; ++I)
	{
		for (int32 M = 0; M < WindowQuads; ++M)
		{
			const int32 V00 = NativeWindowIndex(M, I);
			const int32 V01 = V00 + NativeWindowVertices;
			AddQuadTriangles(Buffers.Triangles, V00, V00 + 1, V01, V01 + 1);
		}
	}
	UploadMeshSection(Buffers, Ground, 0, true);
}

void ANativeRiverReach::RefreshNativeWater()
{
	TArray<FNativeWaterPoint> Points;
	Points.Reserve(SampleColumns * SampleRows);
	for (int32 J = 0; J < SampleRows; ++J)
	{
		for (int32 I = 0; I < SampleColumns; ++I)
		{
			Points.Add(SampleNativeWater(I * SampleStepCells, J * SampleStepCells, J == 0 || J == SampleRows - 1));
		}
	}
	// Room for a bed wet all over, where every triangle is kept whole.
	FMeshSectionBuffers Buffers;
	const int32 WholeTrianglePoints = (SampleColumns - 1) * (SampleRows - 1) * 2 * 3;
	Buffers.Vertices.Reserve(WholeTrianglePoints);
	Buffers.Normals.Reserve(WholeTrianglePoints);
	Buffers.UV0.Reserve(WholeTrianglePoints);
	Buffers.VertexColors.Reserve(WholeTrianglePoints);
	Buffers.Triangles.Reserve(WholeTrianglePoints);
	for (int32 Q = 0; Q + 1 < SampleRows; ++Q)
	{
		for (int32 N = 0; N + 1 < SampleColumns; ++N)
		{
			const int32 V00 = Q * SampleColumns + N;
			const int32 V11 = V00 + SampleColumns + 1;
			EmitNativeWaterTriangle(Points, Buffers, V00, V11, V00 + 1);
			EmitNativeWaterTriangle(Points, Buffers, V00, V00 + SampleColumns, V11);
		}
	}
	UploadMeshSection(Buffers, Water, 0, false);
}
