#pragma once

#include "LatticeMesh.h"
#include "RenderGL.h"
#include "RenderScene.h"

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

/** A box of a mesh's triangles that is culled as one. */
struct FMeshBucket
{
	FRenderVec3 Min;
	FRenderVec3 Max;
	GLsizei FirstIndex = 0;
	GLsizei IndexCount = 0;
};

struct FGpuMesh
{
	std::uint64_t Revision = 0;
	std::uint64_t LastUsedFrame = 0;
	bool bLattice = false;
	GLuint VertexArray = 0;
	GLuint VertexBuffer = 0;
	GLuint IndexBuffer = 0;
	FRenderVec3 Min;
	FRenderVec3 Max;
	/** Generic meshes: their triangles, grouped in boxes. */
	std::vector<FMeshBucket> Buckets;
	/** Lattices: their chunks and spacing. */
	std::vector<FLatticeChunk> Chunks;
	int ChunksX = 0;
	int ChunksY = 0;
	float Spacing = 0.f;
	std::size_t Bytes = 0;
};

struct FMeshUploadStats
{
	std::uint64_t Uploads = 0;
	std::uint64_t UploadedBytes = 0;
	double UploadSeconds = 0.0;
};

/**
 * The GPU copies of the scene's meshes, keyed as the scene names them. A mesh is
 * uploaded when first seen and again only when its revision changes; meshes not
 * drawn for a while are freed.
 */
class FGpuMeshCache
{
public:
	FGpuMeshCache();
	~FGpuMeshCache();
	FGpuMeshCache(const FGpuMeshCache&) = delete;
	FGpuMeshCache& operator=(const FGpuMeshCache&) = delete;

	/** The mesh for Item, uploaded from Source when new or changed; null when it has no triangles. */
	const FGpuMesh* Acquire(const FRenderMeshItem& Item, const IRenderMeshSource& Source, std::uint64_t Frame);

	/** Frees meshes last used before Frame - KeepFrames. */
	void Evict(std::uint64_t Frame, std::uint64_t KeepFrames);

	/** Where the indices of a lattice block of QuadsX x QuadsY quads and a skirt mask lie in the shared pattern buffer. */
	struct FPattern
	{
		GLsizei FirstIndex = 0;
		GLsizei IndexCount = 0;
	};
	const FPattern& Pattern(int QuadsX, int QuadsY, std::uint8_t SkirtMask);

	FMeshUploadStats Stats;
	std::size_t MeshCount() const { return Meshes.size(); }

private:
	void Upload(FGpuMesh& Mesh, const FRenderMeshData& Data);
	void UploadGeneric(FGpuMesh& Mesh, const FRenderMeshData& Data);
	// The steps of a generic upload: the vertices into VertexBytes with the
	// mesh's bounds, then its whole triangles into SortedIndices by bucket.
	void WriteGenericVertices(FGpuMesh& Mesh, const FRenderMeshData& Data);
	void SortTrianglesIntoBuckets(FGpuMesh& Mesh, const FRenderMeshData& Data);
	void UploadLattice(FGpuMesh& Mesh, const FRenderMeshData& Data, const FLatticeShape& Shape);
	void EnsurePatterns(int QuadsX, int QuadsY);
	static void Release(FGpuMesh& Mesh);

	std::unordered_map<std::uint64_t, FGpuMesh> Meshes;
	FRenderMeshData Staging;
	std::vector<std::uint8_t> VertexBytes;
	std::vector<std::uint32_t> SortedIndices;
	std::vector<std::uint32_t> TriangleBucket;
	std::vector<std::uint32_t> BucketCursor;
	std::vector<FMeshBucket> Boxes;
	FLatticeLayout Layout;

	GLuint PatternBuffer = 0;
	std::vector<std::uint32_t> PatternIndices;
	std::map<std::tuple<int, int, int>, FPattern> Patterns;
};
