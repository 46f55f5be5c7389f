// The wet part of one triangle of the native-bed water grid or of the river ribbon.
#include "MeshSectionBuffers.h"
#include "NativeBedGrid.h"
#include "NativeRiverReach.h"
#include "NativeWaterPoint.h"

namespace
{
	/** A triangle cut at depth 0 keeps at most four corners. */
	using FWetPolygon = TArray<FVector, TInlineAllocator<4>>;

	/** One scale for both texture axes of the native water: 1 / 375 cm. */
	constexpr double NativeWaterUVScale = 0.002666666666666667;

	const FLinearColor NativeWaterColor(0.1f, 0.46f, 0.5f, 1.0f);
	const FLinearColor ProfileWaterColor(0.03f, 0.42f, 0.72f, 1.0f);

	/** The part of the triangle whose depth is above 0, corners in order. */
	void ClipWetPart(const FVector (&Corners)[3], const double (&Depths)[3], FWetPolygon& OutPolygon)
	{
		for (int32 Index = 0; Index < 3; ++Index)
		{
			const int32 Next = (Index + 1) % 3;
			const bool bWet = Depths[Index] > 0.0;
			if (bWet)
			{
				OutPolygon.Add(Corners[Index]);
			}
			if (bWet != (Depths[Next] > 0.0))
			{
				const double T = Depths[Index] / (Depths[Index] - Depths[Next]);
				OutPolygon.Add(Corners[Index] + (Corners[Next] - Corners[Index]) * T);
			}
		}
	}

	/** Appends the polygon's points and its fan; UVOf gives each point's texture coordinate. */
	template <typename FUVOf>
	void AppendFan(FMeshSectionBuffers& Buffers, const FWetPolygon& Polygon, const FVector& Normal,
		const FLinearColor& Color, FUVOf UVOf)
	{
		if (Polygon.Num() < 3)
		{
			return;
		}
		const int32 Base = Buffers.Vertices.Num();
		for (const FVector& Point : Polygon)
		{
			Buffers.Vertices.Add(Point);
			Buffers.Normals.Add(Normal);
			Buffers.UV0.Add(UVOf(Point));
			Buffers.VertexColors.Add(Color);
		}
		for (int32 K = 1; K + 1 < Polygon.Num(); ++K)
		{
			Buffers.Triangles.Add(Base);
			Buffers.Triangles.Add(Base + K);
			Buffers.Triangles.Add(Base + K + 1);
		}
	}
}

void ANativeRiverReach::EmitNativeWaterTriangle(
	const TArray<FNativeWaterPoint>& Points, FMeshSectionBuffers& Buffers, int32 I0, int32 I1, int32 I2)
{
	const FNativeWaterPoint* Samples[3] = {&Points[I0], &Points[I1], &Points[I2]};
	FVector Corners[3];
	double Depths[3];
	for (int32 Index = 0; Index < 3; ++Index)
	{
		Corners[Index] = FVector(Samples[Index]->X, Samples[Index]->Y, Samples[Index]->Z);
		Depths[Index] = Samples[Index]->DepthCm;
	}
	FWetPolygon Polygon;
	ClipWetPart(Corners, Depths, Polygon);
	const FVector Normal = ((Corners[2] - Corners[0]) ^ (Corners[1] - Corners[0])).GetSafeNormal();
	AppendFan(Buffers, Polygon, Normal, NativeWaterColor, [](const FVector& Point) {
		return FVector2D(
			(Point.X - NativeModelOriginX) * NativeWaterUVScale, (Point.Y - NativeModelOriginY) * NativeWaterUVScale);
	});
}

void ANativeRiverReach::EmitProfileWaterTriangle(
	const TArray<double>& Depths, FMeshSectionBuffers& Buffers, int32 I0, int32 I1, int32 I2)
{
	// Copied out first: the clipped points go into the array the corners come from.
	const FVector Corners[3] = {Buffers.Vertices[I0], Buffers.Vertices[I1], Buffers.Vertices[I2]};
	const double CornerDepths[3] = {Depths[I0], Depths[I1], Depths[I2]};
	FWetPolygon Polygon;
	ClipWetPart(Corners, CornerDepths, Polygon);
	AppendFan(Buffers, Polygon, FVector(0.0, 0.0, 1.0), ProfileWaterColor,
		[](const FVector&) { return FVector2D(0.0, 0.0); });
}
