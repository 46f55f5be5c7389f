#pragma once

#include "GpuMeshCache.h"
#include "MeshPrograms.h"
#include "RenderMath.h"
#include "SceneLighting.h"

#include <cstdint>
#include <utility>
#include <vector>

struct FRenderStats;

/** How finely a lattice chunk is drawn: screen-space error and quad size limits, pixels. */
struct FLatticeLodSettings
{
	float MaxErrorPixels = 1.0f;
	float MaxQuadPixels = 40.f;
};

/** Index of the step at which a chunk with these errors is drawn from Distance away. */
int ChooseLatticeStep(const FLatticeChunk& Chunk, float Spacing, float Distance, float PixelsPerUnitAtOne, const FLatticeLodSettings& Settings);

/**
 * The scene's meshes: culled per mesh, per triangle box or per lattice chunk,
 * opaque ones first and nearest first, then the sky, then the translucent ones
 * far to near.
 */
class FMeshPass
{
public:
	FMeshPass();
	~FMeshPass();
	FMeshPass(const FMeshPass&) = delete;
	FMeshPass& operator=(const FMeshPass&) = delete;

	struct FView
	{
		FRenderMatrix ViewProjection;
		FFrustum Frustum;
		FRenderVec3 CameraLocation;
		/** Pixels covered by one unit of size at one unit of distance. */
		float PixelsPerUnitAtOne = 1.f;
	};

	/** Acquires and culls the scene's meshes for this frame. */
	void Prepare(const FRenderScene& Scene, const FView& View, const FSceneLighting& Lighting, FGpuMeshCache& Cache, std::uint64_t Frame,
		FRenderStats& Stats);
	void DrawOpaque(const FRenderScene& Scene, FGpuMeshCache& Cache, FRenderStats& Stats);
	void DrawTranslucent(const FRenderScene& Scene, FGpuMeshCache& Cache, FRenderStats& Stats);

	FLatticeLodSettings LodSettings;

private:
	struct FDrawEntry
	{
		const FRenderMeshItem* Item;
		const FGpuMesh* Mesh;
		float Distance;
		/** Offset of this mesh's chosen steps in ChunkSteps (lattices). */
		std::size_t StepOffset;
		/** The transform mirrors, so the faces wind the other way. */
		bool bMirrored;
	};

	static bool IsInstanceable(const FDrawEntry& Entry);
	void Draw(const FDrawEntry& Entry, const FRenderScene& Scene, FGpuMeshCache& Cache, FRenderStats& Stats);
	/** Entries [First, Last) show one single-box mesh in one material: one instanced draw. */
	void DrawInstanced(const FDrawEntry* First, const FDrawEntry* Last, const FRenderScene& Scene, FRenderStats& Stats);
	FMeshProgram& UseMaterial(const FRenderScene& Scene, std::int32_t Material);
	void DrawLattice(const FDrawEntry& Entry, FGpuMeshCache& Cache, FRenderStats& Stats);
	void DrawBuckets(const FDrawEntry& Entry, FRenderStats& Stats);
	void ChooseSteps(const FRenderMeshItem& Item, const FGpuMesh& Mesh, const FView& View);

	FMeshPrograms Programs;
	FMeshFrame Frame;
	FMeshProgram* Current = nullptr;
	std::int32_t CurrentMaterial = -1;
	FFrustum CurrentFrustum{};
	GLuint InstanceBuffer = 0;
	std::vector<float> InstanceRows;
	std::vector<FDrawEntry> Opaque;
	std::vector<FDrawEntry> Translucent;
	/** Per lattice chunk of this frame: the step index, or -1 when culled; and its distance. */
	std::vector<std::int8_t> ChunkSteps;
	std::vector<float> ChunkDistances;
	/** Visible chunks of the lattice being drawn, nearest first. */
	std::vector<std::pair<float, std::uint32_t>> ChunkOrder;
	std::vector<GLsizei> Counts;
	std::vector<const void*> Offsets;
	std::vector<GLint> BaseVertices;
};
