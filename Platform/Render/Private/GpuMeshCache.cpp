/*
 * Keeps meshes in GL buffers, in one of two forms. Acquire refills an outdated mesh through
 * Staging and Upload, which sends regular grids to the lattice path and the rest to the generic
 * path. Generic meshes own their indices, sorted into boxes for culling; lattices own only
 * vertices and share the index patterns in PatternBuffer. The CPU-side vectors are scratch space
 * reused by each upload, so uploads must not overlap, and the GL context has to be current from
 * construction to destruction.
 */
#include "GpuMeshCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace
{
/** Vertex layouts: a generic mesh keeps its UVs, a lattice needs none. */
struct FGenericVertex
{
	// BindAttributes names the byte offsets 12, 16, 20 and 28 as literals, so a change to these
	// fields has to be made there too.
	float Position[3];
	std::uint32_t Normal;
	std::uint32_t Color;
	float UV0[2];
	float UV2[2];
};

struct FLatticeVertex
{
	// The first 20 bytes match FGenericVertex, which lets attributes 0 to 2 use the same offsets
	// in both layouts.
	float Position[3];
	std::uint32_t Normal;
	std::uint32_t Color;
};

// Packs a normal for GL_INT_2_10_10_10_REV: X in the lowest ten bits, then Y and Z, each in two's
// complement, with the top two bits zero. A component of -1 becomes -511, stored as 0x201.
std::uint32_t PackNormal(const FRenderVec3& N)
{
	const auto Component = [](float V)
	{
		// Nearest of the 10-bit steps, halves away from zero.
		const float Scaled = std::clamp(V, -1.f, 1.f) * 511.f;
		const int I = static_cast<int>(Scaled + (Scaled >= 0.f ? 0.5f : -0.5f));
		return static_cast<std::uint32_t>(I) & 0x3FFu;
	};
	return Component(N.X) | (Component(N.Y) << 10) | (Component(N.Z) << 20);
}

void Grow(FRenderVec3& Min, FRenderVec3& Max, const FRenderVec3& P)
{
	Min = {std::min(Min.X, P.X), std::min(Min.Y, P.Y), std::min(Min.Z, P.Z)};
	Max = {std::max(Max.X, P.X), std::max(Max.Y, P.Y), std::max(Max.Z, P.Z)};
}

// Bounds start inside out, so the first Grow replaces both ends with its point.
constexpr FRenderVec3 EmptyMin{1e30f, 1e30f, 1e30f};
constexpr FRenderVec3 EmptyMax{-1e30f, -1e30f, -1e30f};

// Writes into the bound vertex array and takes the buffer bound to GL_ARRAY_BUFFER as the source,
// so both must be bound before the call.
void BindAttributes(bool bGeneric)
{
	const GLsizei Stride = bGeneric ? sizeof(FGenericVertex) : sizeof(FLatticeVertex);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(0));
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, Stride, reinterpret_cast<void*>(12));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, Stride, reinterpret_cast<void*>(16));
	if (bGeneric)
	{
		glEnableVertexAttribArray(3);
		glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(20));
		glEnableVertexAttribArray(4);
		glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(28));
	}
	else
	{
		// A mesh keeps its vertex array across revisions; if it was generic before, these two are
		// still enabled and would read past the lattice's smaller vertices.
		glDisableVertexAttribArray(3);
		glDisableVertexAttribArray(4);
	}
}

/** Meshes this small are one bucket; bigger ones get a grid of boxes of about this size (cm). */
constexpr std::size_t BucketMinTriangles = 4096;
constexpr float BucketSize = 2400.f;
// Boxes per side at most: a mesh wider than 24 * 2400 = 57600 cm gets larger boxes instead of
// more.
constexpr int BucketGridMax = 24;
}

FGpuMeshCache::FGpuMeshCache()
{
	glGenBuffers(1, &PatternBuffer);
}

FGpuMeshCache::~FGpuMeshCache()
{
	for (auto& [Key, Mesh] : Meshes)
	{
		Release(Mesh);
	}
	glDeleteBuffers(1, &PatternBuffer);
}

void FGpuMeshCache::Release(FGpuMesh& Mesh)
{
	glDeleteVertexArrays(1, &Mesh.VertexArray);
	glDeleteBuffers(1, &Mesh.VertexBuffer);
	// Zero for a mesh that has never been generic. Lattices draw from PatternBuffer, which belongs
	// to the cache and is not freed with a mesh.
	if (Mesh.IndexBuffer != 0)
	{
		glDeleteBuffers(1, &Mesh.IndexBuffer);
	}
	Mesh.VertexArray = Mesh.VertexBuffer = Mesh.IndexBuffer = 0;
}

// The pointer stays valid while other meshes are added, since the map does not move its elements,
// but ends when Evict erases the mesh.
const FGpuMesh* FGpuMeshCache::Acquire(const FRenderMeshItem& Item, const IRenderMeshSource& Source, std::uint64_t Frame)
{
	auto [It, bNew] = Meshes.try_emplace(Item.Key);
	FGpuMesh& Mesh = It->second;
	// A fresh entry has revision 0, so bNew is needed to upload an item whose own revision is 0.
	if (bNew || Mesh.Revision != Item.Revision)
	{
		const auto Start = std::chrono::steady_clock::now();
		Staging.Reset();
		Source.FillMesh(Item.Key, Staging);
		Upload(Mesh, Staging);
		Mesh.Revision = Item.Revision;
		Stats.Uploads += 1;
		Stats.UploadedBytes += Mesh.Bytes;
		Stats.UploadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	}
	Mesh.LastUsedFrame = Frame;
	// An empty mesh keeps its entry, so the source is not asked again until the revision changes
	// or Evict removes it. Upload clears both lists first, so an outdated bLattice cannot make it
	// look filled.
	const bool bEmpty = Mesh.bLattice ? Mesh.Chunks.empty() : Mesh.Buckets.empty();
	return bEmpty ? nullptr : &Mesh;
}

void FGpuMeshCache::Evict(std::uint64_t Frame, std::uint64_t KeepFrames)
{
	for (auto It = Meshes.begin(); It != Meshes.end();)
	{
		// Adding on the left avoids Frame - KeepFrames, which would wrap around in the first
		// frames. With KeepFrames 100, a mesh last used in frame 5 is kept in frame 105 and freed
		// in 106.
		if (It->second.LastUsedFrame + KeepFrames < Frame)
		{
			Release(It->second);
			It = Meshes.erase(It);
		}
		else
		{
			++It;
		}
	}
}

void FGpuMeshCache::Upload(FGpuMesh& Mesh, const FRenderMeshData& Data)
{
	Mesh.Buckets.clear();
	Mesh.Chunks.clear();
	Mesh.Bytes = 0;
	if (Mesh.VertexArray == 0)
	{
		glGenVertexArrays(1, &Mesh.VertexArray);
		glGenBuffers(1, &Mesh.VertexBuffer);
	}
	// One or two indices left over at the end form no triangle: 8 count as 6.
	std::size_t ValidIndices = Data.Indices.size() - Data.Indices.size() % 3;
	if (Data.Positions.empty() || ValidIndices == 0)
	{
		return;
	}
	FLatticeShape Shape;
	if (DetectLattice(Data, Shape))
	{
		UploadLattice(Mesh, Data, Shape);
	}
	else
	{
		UploadGeneric(Mesh, Data);
	}
}

void FGpuMeshCache::UploadGeneric(FGpuMesh& Mesh, const FRenderMeshData& Data)
{
	// Has to come before the sort, which lays its grid over the Min and Max computed here.
	WriteGenericVertices(Mesh, Data);
	SortTrianglesIntoBuckets(Mesh, Data);

	// The element buffer binding is stored in the vertex array, so the array is bound first. This
	// also replaces PatternBuffer if the mesh was a lattice before.
	glBindVertexArray(Mesh.VertexArray);
	if (Mesh.IndexBuffer == 0)
	{
		glGenBuffers(1, &Mesh.IndexBuffer);
	}
	glBindBuffer(GL_ARRAY_BUFFER, Mesh.VertexBuffer);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(VertexBytes.size()), VertexBytes.data(), GL_DYNAMIC_DRAW);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Mesh.IndexBuffer);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(SortedIndices.size() * sizeof(std::uint32_t)), SortedIndices.data(), GL_DYNAMIC_DRAW);
	BindAttributes(true);
	glBindVertexArray(0);
	Mesh.bLattice = false;
	Mesh.Bytes = VertexBytes.size() + SortedIndices.size() * sizeof(std::uint32_t);
}

void FGpuMeshCache::WriteGenericVertices(FGpuMesh& Mesh, const FRenderMeshData& Data)
{
	const std::size_t VertexCount = Data.Positions.size();
	// A channel counts only when it has one entry per vertex; otherwise every vertex gets the
	// default: normal up, white, zero UVs.
	const bool bNormals = Data.Normals.size() == VertexCount;
	const bool bColors = Data.Colors.size() == VertexCount;
	const bool bUV0 = Data.UV0.size() == VertexCount;
	const bool bUV2 = Data.UV2.size() == VertexCount;
	VertexBytes.resize(VertexCount * sizeof(FGenericVertex));
	auto* Out = reinterpret_cast<FGenericVertex*>(VertexBytes.data());
	Mesh.Min = EmptyMin;
	Mesh.Max = EmptyMax;
	for (std::size_t V = 0; V < VertexCount; ++V)
	{
		const FRenderVec3& P = Data.Positions[V];
		Out[V].Position[0] = P.X;
		Out[V].Position[1] = P.Y;
		Out[V].Position[2] = P.Z;
		Out[V].Normal = PackNormal(bNormals ? Data.Normals[V] : FRenderVec3{0.f, 0.f, 1.f});
		Out[V].Color = bColors ? Data.Colors[V] : 0xFFFFFFFFu;
		Out[V].UV0[0] = bUV0 ? Data.UV0[V].X : 0.f;
		Out[V].UV0[1] = bUV0 ? Data.UV0[V].Y : 0.f;
		// Without a glint channel the water sees its lights.
		Out[V].UV2[0] = bUV2 ? Data.UV2[V].X : 1.f;
		Out[V].UV2[1] = bUV2 ? Data.UV2[V].Y : 0.f;
		Grow(Mesh.Min, Mesh.Max, P);
	}
}

// Groups the triangles by the box of their first corner, keeping their order within a box.
void FGpuMeshCache::SortTrianglesIntoBuckets(FGpuMesh& Mesh, const FRenderMeshData& Data)
{
	const std::size_t VertexCount = Data.Positions.size();
	const std::size_t TriangleCount = Data.Indices.size() / 3;
	int GridX = 1, GridY = 1;
	if (TriangleCount >= BucketMinTriangles)
	{
		// A mesh 5000 cm wide gets ceil(5000 / 2400) = 3 columns of about 1667 cm; one without any
		// width still gets one.
		GridX = std::clamp(static_cast<int>(std::ceil((Mesh.Max.X - Mesh.Min.X) / BucketSize)), 1, BucketGridMax);
		GridY = std::clamp(static_cast<int>(std::ceil((Mesh.Max.Y - Mesh.Min.Y) / BucketSize)), 1, BucketGridMax);
	}
	// The lower limit prevents a division by zero when all vertices share one X or Y.
	const float ScaleX = GridX / std::max(Mesh.Max.X - Mesh.Min.X, 1e-3f);
	const float ScaleY = GridY / std::max(Mesh.Max.Y - Mesh.Min.Y, 1e-3f);
	const std::size_t BucketCount = static_cast<std::size_t>(GridX * GridY);
	TriangleBucket.resize(TriangleCount);
	BucketCursor.assign(BucketCount + 1, 0);
	Boxes.assign(BucketCount, FMeshBucket{EmptyMin, EmptyMax, 0, 0});
	std::size_t Kept = 0;
	for (std::size_t T = 0; T < TriangleCount; ++T)
	{
		const std::uint32_t* Tri = &Data.Indices[T * 3];
		if (Tri[0] >= VertexCount || Tri[1] >= VertexCount || Tri[2] >= VertexCount)
		{
			// A triangle naming a vertex that does not exist is marked here and left out of the
			// counts and the copy.
			TriangleBucket[T] = UINT32_MAX;
			continue;
		}
		const FRenderVec3& P = Data.Positions[Tri[0]];
		// A point on the far edge maps to GridX, one past the last column, and the clamp brings it
		// back.
		const int BX = std::clamp(static_cast<int>((P.X - Mesh.Min.X) * ScaleX), 0, GridX - 1);
		const int BY = std::clamp(static_cast<int>((P.Y - Mesh.Min.Y) * ScaleY), 0, GridY - 1);
		const std::uint32_t B = static_cast<std::uint32_t>(BY * GridX + BX);
		TriangleBucket[T] = B;
		BucketCursor[B + 1] += 3;
		for (int K = 0; K < 3; ++K)
		{
			// All three corners count, so the box also encloses a triangle that reaches beyond its
			// grid cell; neighbouring boxes may overlap.
			Grow(Boxes[B].Min, Boxes[B].Max, Data.Positions[Tri[K]]);
		}
		++Kept;
	}
	// Turns counts into start positions. Three buckets with 2, 0 and 1 triangles hold {0, 6, 0, 3}
	// and become {0, 6, 6, 9}: the third starts at index 6 and has 3. The ranges are stored now
	// because the copy below moves the cursors.
	for (std::size_t B = 0; B < BucketCount; ++B)
	{
		BucketCursor[B + 1] += BucketCursor[B];
		Boxes[B].FirstIndex = static_cast<GLsizei>(BucketCursor[B]);
		Boxes[B].IndexCount = static_cast<GLsizei>(BucketCursor[B + 1] - BucketCursor[B]);
	}
	SortedIndices.resize(Kept * 3);
	for (std::size_t T = 0; T < TriangleCount; ++T)
	{
		const std::uint32_t B = TriangleBucket[T];
		if (B != UINT32_MAX)
		{
			std::memcpy(&SortedIndices[BucketCursor[B]], &Data.Indices[T * 3], 3 * sizeof(std::uint32_t));
			BucketCursor[B] += 3;
		}
	}
	// Buckets without triangles are dropped, as their bounds are still inside out. If no triangle
	// was valid, the list stays empty and Acquire returns null.
	for (const FMeshBucket& Box : Boxes)
	{
		if (Box.IndexCount > 0)
		{
			Mesh.Buckets.push_back(Box);
		}
	}
}

void FGpuMeshCache::UploadLattice(FGpuMesh& Mesh, const FRenderMeshData& Data, const FLatticeShape& Shape)
{
	Layout.Build(Data, Shape);
	const std::size_t VertexCount = Layout.SourceVertex.size();
	const bool bNormals = Data.Normals.size() == Data.Positions.size();
	const bool bColors = Data.Colors.size() == Data.Positions.size();
	VertexBytes.resize(VertexCount * sizeof(FLatticeVertex));
	auto* Out = reinterpret_cast<FLatticeVertex*>(VertexBytes.data());
	for (std::size_t V = 0; V < VertexCount; ++V)
	{
		// Position in the plane, normal and colour come from this source vertex, but the height is
		// the layout's own.
		const std::uint32_t S = Layout.SourceVertex[V];
		const FRenderVec3& P = Data.Positions[S];
		Out[V].Position[0] = P.X;
		Out[V].Position[1] = P.Y;
		Out[V].Position[2] = Layout.Z[V];
		Out[V].Normal = PackNormal(bNormals ? Data.Normals[S] : FRenderVec3{0.f, 0.f, 1.f});
		Out[V].Color = bColors ? Data.Colors[S] : 0xFFFFFFFFu;
	}
	Mesh.Min = EmptyMin;
	Mesh.Max = EmptyMax;
	for (const FLatticeChunk& Chunk : Layout.Chunks)
	{
		Grow(Mesh.Min, Mesh.Max, Chunk.Min);
		Grow(Mesh.Min, Mesh.Max, Chunk.Max);
		// Patterns for every level of detail are made at upload, because Pattern only looks them
		// up.
		for (const int Step : LatticeLod::Steps)
		{
			EnsurePatterns(LatticeLod::SampleQuads(Chunk.QuadsX, Step), LatticeLod::SampleQuads(Chunk.QuadsY, Step));
		}
	}
	Mesh.Chunks = Layout.Chunks;
	Mesh.ChunksX = Layout.ChunksX;
	Mesh.ChunksY = Layout.ChunksY;
	Mesh.Spacing = std::max(Shape.SpacingX, Shape.SpacingY);
	Mesh.bLattice = true;

	glBindVertexArray(Mesh.VertexArray);
	glBindBuffer(GL_ARRAY_BUFFER, Mesh.VertexBuffer);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(VertexBytes.size()), VertexBytes.data(), GL_DYNAMIC_DRAW);
	// Recorded in the bound vertex array, in place of the mesh's own index buffer if it was
	// generic before.
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, PatternBuffer);
	BindAttributes(false);
	glBindVertexArray(0);
	Mesh.Bytes = VertexBytes.size();
}

void FGpuMeshCache::EnsurePatterns(int QuadsX, int QuadsY)
{
	// All skirt masks of a size are added together, so finding mask 0 proves the rest are there.
	if (Patterns.count({QuadsX, QuadsY, 0}) != 0)
	{
		return;
	}
	for (int Mask = 0; Mask <= LatticeLod::SkirtAll; ++Mask)
	{
		FPattern Entry;
		// The new indices are appended: with 600 already in the list and 96 added, the entry is
		// 600 and 96.
		Entry.FirstIndex = static_cast<GLsizei>(PatternIndices.size());
		LatticeLod::BuildBlockIndices(QuadsX, QuadsY, static_cast<std::uint8_t>(Mask), PatternIndices);
		Entry.IndexCount = static_cast<GLsizei>(PatternIndices.size()) - Entry.FirstIndex;
		Patterns[{QuadsX, QuadsY, Mask}] = Entry;
	}
	// Every lattice's vertex array names this one buffer, so refilling it serves them all.
	glBindBuffer(GL_COPY_WRITE_BUFFER, PatternBuffer);
	// Older patterns keep their places in the list, so ranges handed out earlier stay valid. The
	// copy target leaves the element binding of any bound vertex array alone.
	glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(PatternIndices.size() * sizeof(std::uint32_t)), PatternIndices.data(), GL_STATIC_DRAW);
	glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

const FGpuMeshCache::FPattern& FGpuMeshCache::Pattern(int QuadsX, int QuadsY, std::uint8_t SkirtMask)
{
	// Throws std::out_of_range for a size that no uploaded lattice has prepared.
	return Patterns.at({QuadsX, QuadsY, SkirtMask});
}
