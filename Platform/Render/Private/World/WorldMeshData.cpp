/*
 * Turns landscape components, procedural sections and static mesh sections into the renderer's
 * vertex arrays and triangle indices. The fill functions append to the mesh they are given but
 * count indices from zero, so they need one whose arrays are empty. For the two section kinds, an
 * optional array whose length differs from the vertex count is left out. A landscape is built from
 * its height grid instead, through a lookup that reads across component borders.
 */
#include "WorldMeshData.h"

#include "Engine/StaticMesh.h"
#include "LandscapeComponent.h"
#include "LandscapeProxy.h"
#include "ProceduralMeshComponent.h"

#include <algorithm>
#include <cmath>

namespace
{
std::uint32_t Pack(const FColor& C)
{
	// Red takes the lowest byte and alpha the highest, so opaque red, (255, 0, 0, 255), becomes
	// 0xFF0000FF.
	return static_cast<std::uint32_t>(C.R) | (static_cast<std::uint32_t>(C.G) << 8) | (static_cast<std::uint32_t>(C.B) << 16)
		| (static_cast<std::uint32_t>(C.A) << 24);
}

FRenderVec3 ToRender(const FVector& V)
{
	return {static_cast<float>(V.X), static_cast<float>(V.Y), static_cast<float>(V.Z)};
}

/** Positions, and normals and UVs when they have one entry per position. */
void AppendVertices(const TArray<FVector>& Positions, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, FRenderMeshData& Out)
{
	const int32 Count = Positions.Num();
	Out.Positions.reserve(static_cast<std::size_t>(Count));
	for (const FVector& P : Positions) Out.Positions.push_back(ToRender(P));
	// A count mismatch leaves the array empty rather than partly filled, so an attribute that is
	// present can be indexed like the positions.
	if (Normals.Num() == Count)
	{
		Out.Normals.reserve(static_cast<std::size_t>(Count));
		for (const FVector& N : Normals) Out.Normals.push_back(ToRender(N));
	}
	if (UV0.Num() == Count)
	{
		Out.UV0.reserve(static_cast<std::size_t>(Count));
		for (const FVector2D& UV : UV0) Out.UV0.push_back({static_cast<float>(UV.X), static_cast<float>(UV.Y)});
	}
}

/** Whole triangles of existing vertices only, as the engine's index buffer keeps them. */
void AppendTriangles(const TArray<int32>& Triangles, int32 VertexCount, FRenderMeshData& Out)
{
	Out.Indices.reserve(static_cast<std::size_t>(Triangles.Num()));
	// A trailing incomplete triple is ignored: seven indices give two triangles. One bad index
	// drops its whole triangle, and the sign test must come before the casts, where -1 would turn
	// into a huge unsigned index.
	for (int32 T = 0; T + 2 < Triangles.Num(); T += 3)
	{
		const int32 A = Triangles[T], B = Triangles[T + 1], C = Triangles[T + 2];
		if (A >= 0 && B >= 0 && C >= 0 && A < VertexCount && B < VertexCount && C < VertexCount)
		{
			Out.Indices.insert(Out.Indices.end(), {static_cast<std::uint32_t>(A), static_cast<std::uint32_t>(B), static_cast<std::uint32_t>(C)});
		}
	}
}

/** World heights of a landscape's components by their first grid vertex, for normals across component edges. */
class FLandscapeHeights
{
public:
	explicit FLandscapeHeights(const ULandscapeComponent& Component)
		: Self(Component)
		, Quads(Component.ComponentSizeQuads)
	{
		if (const ALandscapeProxy* Proxy = Component.GetLandscapeProxy())
		{
			for (const ULandscapeComponent* Other : Proxy->LandscapeComponents)
			{
				if (Other == nullptr || Other->ComponentSizeQuads != Quads || Other->Heights.Num() != (Quads + 1) * (Quads + 1))
				{
					continue;
				}
				// Integer division truncates, so the test below multiplies back to accept exact
				// grid steps only. With 63 quads, an offset of 63 gives step 1 and is kept; 70
				// also gives 1, but 1 * 63 is not 70, so it is dropped.
				const int DX = (Other->SectionBaseX - Component.SectionBaseX) / Quads;
				const int DY = (Other->SectionBaseY - Component.SectionBaseY) / Quads;
				if (std::abs(DX) <= 1 && std::abs(DY) <= 1 && Other->SectionBaseX - Component.SectionBaseX == DX * Quads
					&& Other->SectionBaseY - Component.SectionBaseY == DY * Quads)
				{
					Neighbours[DY + 1][DX + 1] = Other;
				}
			}
		}
		Neighbours[1][1] = &Component;
	}

	/** World height at local vertex (C, R), reaching into a neighbour; the nearest own vertex where there is none. */
	double At(int C, int R) const
	{
		const int DX = C < 0 ? -1 : (C > Quads ? 1 : 0);
		const int DY = R < 0 ? -1 : (R > Quads ? 1 : 0);
		const ULandscapeComponent* Source = Neighbours[DY + 1][DX + 1];
		if (Source == nullptr)
		{
			Source = &Self;
			C = std::clamp(C, 0, Quads);
			R = std::clamp(R, 0, Quads);
		}
		else
		{
			// Adjacent components share their border vertices, so one step outside is one step
			// inside the neighbour: with 63 quads, column -1 becomes 62 on one side and column 64
			// becomes 1 on the other.
			C -= DX * Quads;
			R -= DY * Quads;
		}
		return Source->Heights[R * (Quads + 1) + C] + Source->GetComponentLocation().Z;
	}

private:
	const ULandscapeComponent& Self;
	int Quads;
	const ULandscapeComponent* Neighbours[3][3] = {};
};
}

void FillLandscapeMesh(const ULandscapeComponent& Component, FRenderMeshData& Out)
{
	const int Quads = Component.ComponentSizeQuads;
	const int Side = Quads + 1;
	const FVector Origin = Component.GetComponentLocation();
	const FVector Scale = Component.GetComponentScale();
	const FLandscapeHeights Heights(Component);
	const int Layers = Component.NumLayers;
	const bool bWeights = Layers > 0 && Component.LayerWeights.Num() == Side * Side * Layers;
	const std::size_t Vertices = static_cast<std::size_t>(Side) * Side;
	Out.Positions.reserve(Vertices);
	Out.Normals.reserve(Vertices);
	Out.Colors.reserve(Vertices);
	Out.Indices.reserve(static_cast<std::size_t>(Quads) * Quads * 6);
	for (int R = 0; R < Side; ++R)
	{
		for (int C = 0; C < Side; ++C)
		{
			Out.Positions.push_back(ToRender(FVector(Origin.X + C * Scale.X, Origin.Y + R * Scale.Y, Heights.At(C, R))));
			// A central difference over two quads, as the engine's terrain shades.
			const FVector Normal = FVector(Heights.At(C - 1, R) - Heights.At(C + 1, R), Heights.At(C, R - 1) - Heights.At(C, R + 1), 2.0 * Scale.X).GetSafeNormal();
			Out.Normals.push_back(ToRender(Normal));
			// Weights lie interleaved per vertex, and the first three go to red, green and blue:
			// 255, 0 and 128 give 0xFF8000FF. Without a complete weight array the vertex is white.
			std::uint32_t Color = 0xFF000000u;
			for (int L = 0; L < std::min(Layers, 3) && bWeights; ++L)
			{
				Color |= static_cast<std::uint32_t>(Component.LayerWeights[(R * Side + C) * Layers + L]) << (8 * L);
			}
			Out.Colors.push_back(bWeights ? Color : 0xFFFFFFFFu);
		}
	}
	for (int R = 1; R < Side; ++R)
	{
		for (int C = 1; C < Side; ++C)
		{
			// M is the quad's far corner and S one row back; both loops start at 1 so that M - S -
			// 1 cannot wrap below zero. With three vertices a side, the first quad has M = 4 and
			// gives triangles 0, 4, 1 and 0, 3, 4, wound the same way.
			const std::uint32_t M = static_cast<std::uint32_t>(R * Side + C), S = static_cast<std::uint32_t>(Side);
			Out.Indices.insert(Out.Indices.end(), {M - S - 1, M, M - S, M - S - 1, M - 1, M});
		}
	}
}

void FillProceduralMesh(const FProcMeshSectionData& Data, FRenderMeshData& Out)
{
	const int32 Count = Data.Vertices.Num();
	AppendVertices(Data.Vertices, Data.Normals, Data.UV0, Out);
	if (Data.VertexColors.Num() == Count)
	{
		Out.Colors.reserve(static_cast<std::size_t>(Count));
		if (Data.bSRGBConversion)
		{
			for (const FLinearColor& C : Data.VertexColors) Out.Colors.push_back(Pack(C.ToFColor(true)));
		}
		else
		{
			// The engine's linear conversion, inline: each channel clamped and rounded to the nearest of 256 levels.
			const auto Level = [](float V) { return static_cast<std::uint32_t>(std::clamp(V, 0.f, 1.f) * 255.f + 0.5f); };
			// Clamping first keeps a channel from spilling into the next one's byte: 0.5 gives 128
			// and 1.7 gives 255.
			for (const FLinearColor& C : Data.VertexColors)
			{
				Out.Colors.push_back(Level(C.R) | (Level(C.G) << 8) | (Level(C.B) << 16) | (Level(C.A) << 24));
			}
		}
	}
	if (Data.UV2.Num() == Count)
	{
		Out.UV2.reserve(static_cast<std::size_t>(Count));
		for (const FVector2D& UV : Data.UV2) Out.UV2.push_back({static_cast<float>(UV.X), static_cast<float>(UV.Y)});
	}
	AppendTriangles(Data.Triangles, Count, Out);
}

void FillStaticMesh(const FStaticMeshSectionData& Data, FRenderMeshData& Out)
{
	AppendVertices(Data.Positions, Data.Normals, Data.UV0, Out);
	AppendTriangles(Data.Triangles, Data.Positions.Num(), Out);
}
