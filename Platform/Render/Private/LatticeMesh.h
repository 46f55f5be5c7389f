#pragma once

#include "RenderScene.h"

#include <array>
#include <cstdint>
#include <vector>

/**
 * Height-field meshes (landscape components, terrain tiles) are drawn in chunks
 * with a level of detail each: a regular lattice of vertices, row-major with x
 * and y increasing, two triangles per quad. Anything else is drawn as given.
 */
struct FLatticeShape
{
	int Width = 0;
	int Height = 0;
	float SpacingX = 0.f;
	float SpacingY = 0.f;
};

/** True when the mesh is such a lattice; its vertex counts go to Out. */
bool DetectLattice(const FRenderMeshData& Data, FLatticeShape& Out);

namespace LatticeLod
{
constexpr int ChunkQuads = 18;
/** Sampling steps, finest first; each divides the chunk size. */
constexpr std::array<int, 6> Steps = {1, 2, 3, 6, 9, 18};
constexpr int StepCount = static_cast<int>(Steps.size());

/** Skirt edges: which chunk sides hang a strip down to hide cracks. */
enum ESkirt : std::uint8_t
{
	SkirtLow = 1, // first row
	SkirtHigh = 2, // last row
	SkirtLeft = 4, // first column
	SkirtRight = 8, // last column
	SkirtAll = 15,
};

/** Quads of a step's samples across Quads: every Step-th vertex and always the last. */
int SampleQuads(int Quads, int Step);

/**
 * Triangle indices, relative to the block's first vertex, of a block of
 * QuadsX x QuadsY quads with this skirt mask: the grid's vertices row by row,
 * then the skirt copies of its first row, last row, first and last columns.
 */
void BuildBlockIndices(int QuadsX, int QuadsY, std::uint8_t SkirtMask, std::vector<std::uint32_t>& Out);
}

/**
 * One chunk of a lattice as laid out for upload: a block of vertices per step,
 * each the step's samples of the chunk and their skirts.
 */
struct FLatticeChunk
{
	FRenderVec3 Min;
	FRenderVec3 Max;
	std::array<int, LatticeLod::StepCount> FirstVertex{};
	int QuadsX = 0;
	int QuadsY = 0;
	int ChunkX = 0;
	int ChunkY = 0;
	/** Largest height difference between the full lattice and each step's surface, mesh units. */
	std::array<float, LatticeLod::StepCount> Error{};
};

/**
 * Lays a lattice's vertex data out in chunk blocks with skirts. A coarser step
 * keeps every Step-th vertex of the full lattice, lowered wherever its surface
 * would otherwise rise above the full lattice between them: far ground drawn
 * coarsely then never covers what lies on the ground, such as a narrow river.
 */
struct FLatticeLayout
{
	int ChunksX = 0;
	int ChunksY = 0;
	std::vector<FLatticeChunk> Chunks;
	/** Source vertex of every laid-out vertex, for its x, y, normal and colour. */
	std::vector<std::uint32_t> SourceVertex;
	/** Height of every laid-out vertex, mesh units. */
	std::vector<float> Z;

	void Build(const FRenderMeshData& Data, const FLatticeShape& Shape);
};
