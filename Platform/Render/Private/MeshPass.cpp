/*
 * Draws the scene's meshes with OpenGL in two passes, from lists made once per frame. Prepare
 * culls the items, picks a detail step for each lattice chunk in view and sorts the survivors;
 * DrawOpaque and then DrawTranslucent submit them. The draws read what Prepare left behind:
 * pointers to its items and meshes, which must stay valid until both are done, and chunk steps in
 * one shared array that each entry finds by its offset. Opaque entries that repeat a small mesh go
 * out as instances, the others one by one as lattice chunks or as buckets.
 */
#include "MeshPass.h"

#include "SceneRenderer.h"
#include "ShaderSources.h"

#include <algorithm>
#include <cmath>

namespace
{
bool IsIdentity(const FRenderTransform& T)
{
	static const FRenderTransform Identity;
	for (int R = 0; R < 3; ++R)
		for (int C = 0; C < 4; ++C)
			if (T.M[R][C] != Identity.M[R][C]) return false;
	return true;
}

// A negative determinant means that the transform swaps handedness. Scale (-1, 1, 1) gives -1 and
// is mirrored; (-1, -1, 1) gives 1 and is only a rotation.
bool IsMirroredTransform(const FRenderTransform& T)
{
	const float (*M)[4] = T.M;
	const float Det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0])
		+ M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
	return Det < 0.f;
}

// The columns are the images of the mesh's axes, so the longest one is the largest stretch along
// an axis: scales 2, 1 and 3 give 3, rotated or not.
float MaxScale(const FRenderTransform& T)
{
	float Best = 0.f;
	for (int C = 0; C < 3; ++C)
	{
		Best = std::max(Best, std::sqrt(T.M[0][C] * T.M[0][C] + T.M[1][C] * T.M[1][C] + T.M[2][C] * T.M[2][C]));
	}
	return Best;
}

// Encloses all eight transformed corners, whose three bits pick Min or Max per axis. Under
// rotation the result can be larger than the mesh needs, which errs towards drawing. The outputs
// must not alias the inputs, as they are reset before the corners are read.
void WorldBox(const FRenderTransform& T, const FRenderVec3& Min, const FRenderVec3& Max, FRenderVec3& OutMin, FRenderVec3& OutMax)
{
	OutMin = {1e30f, 1e30f, 1e30f};
	OutMax = {-1e30f, -1e30f, -1e30f};
	for (int Corner = 0; Corner < 8; ++Corner)
	{
		const FRenderVec3 P = TransformPoint(T, {(Corner & 1) ? Max.X : Min.X, (Corner & 2) ? Max.Y : Min.Y, (Corner & 4) ? Max.Z : Min.Z});
		OutMin = {std::min(OutMin.X, P.X), std::min(OutMin.Y, P.Y), std::min(OutMin.Z, P.Z)};
		OutMax = {std::max(OutMax.X, P.X), std::max(OutMax.Y, P.Y), std::max(OutMax.Z, P.Z)};
	}
}

/** Inverse transpose of the transform's 3 x 3 part, column-major, for normals. */
void NormalMatrix(const FRenderTransform& T, float Out[9])
{
	const float A = T.M[0][0], B = T.M[0][1], C = T.M[0][2];
	const float D = T.M[1][0], E = T.M[1][1], F = T.M[1][2];
	const float G = T.M[2][0], H = T.M[2][1], I = T.M[2][2];
	const float Det = A * (E * I - F * H) - B * (D * I - F * G) + C * (D * H - E * G);
	// A flattened transform has no inverse; it yields a zero matrix instead of a division by zero.
	const float S = std::fabs(Det) > 1e-20f ? 1.f / Det : 0.f;
	// Cofactor matrix over the determinant is the inverse transpose.
	const float Cof[3][3] = {{(E * I - F * H), -(D * I - F * G), (D * H - E * G)},
		{-(B * I - C * H), (A * I - C * G), -(A * H - B * G)},
		{(B * F - C * E), -(A * F - C * D), (A * E - B * D)}};
	for (int Row = 0; Row < 3; ++Row)
		for (int Col = 0; Col < 3; ++Col) Out[Col * 3 + Row] = Cof[Row][Col] * S;
}

}

// Instances share one draw call, hence one winding and one index range: mirrored items, lattices
// with their steps per chunk and meshes of several buckets are left out.
bool FMeshPass::IsInstanceable(const FDrawEntry& Entry)
{
	return !Entry.Mesh->bLattice && Entry.Mesh->Buckets.size() == 1 && !Entry.bMirrored;
}

// Tries the coarsest step first and returns an index into Steps, not the stride itself. Distance,
// Spacing and Error must share a unit. At 1000 pixels per unit and distance 10000 the scale is
// 0.1, so with spacing 100 stride 18 makes quads of 180 pixels and stride 9 of 90; a limit of 100
// picks stride 9 if its error fits too. The finest step needs no test.
int ChooseLatticeStep(const FLatticeChunk& Chunk, float Spacing, float Distance, float PixelsPerUnitAtOne, const FLatticeLodSettings& S)
{
	const float Scale = PixelsPerUnitAtOne / std::max(Distance, 1.f);
	for (int Step = LatticeLod::StepCount - 1; Step > 0; --Step)
	{
		if (Chunk.Error[Step] * Scale <= S.MaxErrorPixels && float(LatticeLod::Steps[Step]) * Spacing * Scale <= S.MaxQuadPixels)
		{
			return Step;
		}
	}
	return 0;
}

FMeshPass::FMeshPass()
{
	glGenBuffers(1, &InstanceBuffer);
}

FMeshPass::~FMeshPass()
{
	glDeleteBuffers(1, &InstanceBuffer);
}

void FMeshPass::Prepare(const FRenderScene& Scene, const FView& View, const FSceneLighting& Lighting, FGpuMeshCache& Cache,
	std::uint64_t FrameNumber, FRenderStats& Stats)
{
	Frame.Number = FrameNumber;
	Frame.ViewProjection = View.ViewProjection;
	Frame.CameraLocation = View.CameraLocation;
	// Wrapped each hour while still a double, because a large float would lose the fractions that
	// smooth animation needs: 3601.5 becomes 1.5.
	Frame.TimeSeconds = static_cast<float>(std::fmod(Scene.TimeSeconds, 3600.0));
	Frame.Lighting = Lighting;
	Opaque.clear();
	Translucent.clear();
	ChunkSteps.clear();
	ChunkDistances.clear();
	CurrentFrustum = View.Frustum;
	Stats.MeshItems = static_cast<int>(Scene.Meshes.size());
	if (Scene.Source == nullptr)
	{
		return;
	}
	for (const FRenderMeshItem& Item : Scene.Meshes)
	{
		// Later code indexes Materials without a check, so a bad index must be dropped here.
		if (Item.Material < 0 || Item.Material >= static_cast<int>(Scene.Materials.size()))
		{
			continue;
		}
		const FGpuMesh* Mesh = Cache.Acquire(Item, *Scene.Source, FrameNumber);
		if (Mesh == nullptr)
		{
			continue;
		}
		FRenderVec3 Min, Max;
		WorldBox(Item.Transform, Mesh->Min, Mesh->Max, Min, Max);
		if (!View.Frustum.IntersectsBox(Min, Max))
		{
			continue;
		}
		const FRenderVec3 Centre = (Min + Max) * 0.5f;
		const FRenderVec3 ToCentre = Centre - View.CameraLocation;
		// The offset is taken before ChooseSteps appends, so it points at this item's first chunk:
		// after one lattice of 12 chunks the next entry starts at 12.
		FDrawEntry Entry{&Item, Mesh, std::sqrt(Dot(ToCentre, ToCentre)), ChunkSteps.size(), IsMirroredTransform(Item.Transform)};
		if (Mesh->bLattice)
		{
			ChooseSteps(Item, *Mesh, View);
		}
		(Scene.Materials[static_cast<std::size_t>(Item.Material)].bTranslucent ? Translucent : Opaque).push_back(Entry);
	}
	// Farthest first, since blending depends on what is already behind a surface. The order is by
	// box centre, per item and not per triangle.
	std::sort(Translucent.begin(), Translucent.end(), [](const FDrawEntry& A, const FDrawEntry& B) { return A.Distance > B.Distance; });
	// Opaque meshes by material; repeats of one small mesh together, to draw as
	// instances; the rest nearest first, so that hidden surfaces cost no shading.
	std::stable_sort(Opaque.begin(), Opaque.end(), [](const FDrawEntry& A, const FDrawEntry& B)
		{
			if (A.Item->Material != B.Item->Material) return A.Item->Material < B.Item->Material;
			const bool bSmallA = IsInstanceable(A), bSmallB = IsInstanceable(B);
			if (bSmallA != bSmallB) return bSmallA;
			// The address order means nothing in itself; it puts repeats side by side, where
			// DrawOpaque finds them as a run.
			if (bSmallA && A.Mesh != B.Mesh) return A.Mesh < B.Mesh;
			return A.Distance < B.Distance;
		});
	Stats.DrawnItems = static_cast<int>(Opaque.size() + Translucent.size());
}

// Appends exactly one step and one distance per chunk, culled or not, so that DrawLattice can
// index both by chunk number.
void FMeshPass::ChooseSteps(const FRenderMeshItem& Item, const FGpuMesh& Mesh, const FView& View)
{
	const bool bIdentity = IsIdentity(Item.Transform);
	const float Scale = bIdentity ? 1.f : MaxScale(Item.Transform);
	for (const FLatticeChunk& Chunk : Mesh.Chunks)
	{
		FRenderVec3 Min = Chunk.Min, Max = Chunk.Max;
		if (!bIdentity)
		{
			WorldBox(Item.Transform, Chunk.Min, Chunk.Max, Min, Max);
		}
		if (!View.Frustum.IntersectsBox(Min, Max))
		{
			// -1 marks a culled chunk: it is not drawn, and its neighbours need no skirt towards
			// it.
			ChunkSteps.push_back(-1);
			ChunkDistances.push_back(0.f);
			continue;
		}
		// Brings the world distance into mesh units, those of Error and Spacing: 1000 at scale 2
		// becomes 500. Using the largest scale errs towards finer steps.
		const float Distance = DistanceToBox(View.CameraLocation, Min, Max) / std::max(Scale, 1e-6f);
		ChunkSteps.push_back(static_cast<std::int8_t>(ChooseLatticeStep(Chunk, Mesh.Spacing, Distance, View.PixelsPerUnitAtOne, LodSettings)));
		ChunkDistances.push_back(Distance);
	}
}

FMeshProgram& FMeshPass::UseMaterial(const FRenderScene& Scene, std::int32_t Material)
{
	const FRenderMaterial& M = Scene.Materials[static_cast<std::size_t>(Material)];
	FMeshProgram& Program = Programs.Use(FMeshPrograms::VariantFor(M, Frame.Lighting.PointCount > 0), Frame);
	// Both are compared, because uniforms belong to a program: a new program needs the material
	// set even if its index is unchanged.
	if (Material != CurrentMaterial || &Program != Current)
	{
		FMeshPrograms::SetMaterial(Program, M);
		CurrentMaterial = Material;
		Current = &Program;
	}
	return Program;
}

void FMeshPass::DrawOpaque(const FRenderScene& Scene, FGpuMeshCache& Cache, FRenderStats& Stats)
{
	Programs.Forget();
	// Prepare admits no negative index, so -1 forces the first entry to set its material. An index
	// kept from an earlier frame could stand for other values.
	CurrentMaterial = -1;
	Current = nullptr;
	glDisable(GL_BLEND);
	glDepthMask(GL_TRUE);
	for (std::size_t I = 0; I < Opaque.size();)
	{
		std::size_t End = I + 1;
		const FDrawEntry& Entry = Opaque[I];
		if (IsInstanceable(Entry))
		{
			// A mirrored entry of the same mesh can directly follow the run, as the first of the
			// entries sorted by distance, and has to end it.
			while (End < Opaque.size() && Opaque[End].Mesh == Entry.Mesh && Opaque[End].Item->Material == Entry.Item->Material
				&& !Opaque[End].bMirrored)
			{
				++End;
			}
		}
		if (End - I > 1)
		{
			DrawInstanced(&Opaque[I], &Opaque[0] + End, Scene, Stats);
		}
		else
		{
			Draw(Entry, Scene, Cache, Stats);
		}
		I = End;
	}
}

// Takes the half-open range [First, Last) of entries with one mesh and one material. Transforms go
// in as vertex attributes, and the winding is the counter-clockwise one that Draw restores.
void FMeshPass::DrawInstanced(const FDrawEntry* First, const FDrawEntry* Last, const FRenderScene& Scene, FRenderStats& Stats)
{
	FMeshProgram& Program = UseMaterial(Scene, First->Item->Material);
	InstanceRows.clear();
	for (const FDrawEntry* E = First; E != Last; ++E)
	{
		const float (*M)[4] = E->Item->Transform.M;
		InstanceRows.insert(InstanceRows.end(), {M[0][0], M[0][1], M[0][2], M[0][3], M[1][0], M[1][1], M[1][2], M[1][3], M[2][0], M[2][1], M[2][2], M[2][3]});
	}
	const FGpuMesh& Mesh = *First->Mesh;
	glBindVertexArray(Mesh.VertexArray);
	glBindBuffer(GL_ARRAY_BUFFER, InstanceBuffer);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(InstanceRows.size() * sizeof(float)), InstanceRows.data(), GL_STREAM_DRAW);
	for (GLuint Row = 0; Row < 3; ++Row)
	{
		glEnableVertexAttribArray(5 + Row);
		// Each instance takes 48 bytes, with its rows at bytes 0, 16 and 32; the divisor of 1
		// advances them per instance, not per vertex.
		glVertexAttribPointer(5 + Row, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float), reinterpret_cast<void*>(Row * 4 * sizeof(float)));
		glVertexAttribDivisor(5 + Row, 1);
	}
	glUniform1i(Program.U.bInstanced, 1);
	const FMeshBucket& Bucket = Mesh.Buckets[0];
	const GLsizei Count = static_cast<GLsizei>(Last - First);
	glDrawElementsInstanced(GL_TRIANGLES, Bucket.IndexCount, GL_UNSIGNED_INT,
		reinterpret_cast<const void*>(static_cast<std::uintptr_t>(Bucket.FirstIndex) * sizeof(std::uint32_t)), Count);
	// Draw may use this program next and does not set the flag itself.
	glUniform1i(Program.U.bInstanced, 0);
	for (GLuint Row = 0; Row < 3; ++Row)
	{
		// Enabled arrays are stored in the mesh's vertex array, which Draw also binds, so they
		// must not stay on.
		glDisableVertexAttribArray(5 + Row);
	}
	glBindVertexArray(0);
	Stats.DrawCalls += 1;
	Stats.Triangles += static_cast<std::int64_t>(Bucket.IndexCount / 3) * Count;
}

void FMeshPass::DrawTranslucent(const FRenderScene& Scene, FGpuMeshCache& Cache, FRenderStats& Stats)
{
	Programs.Forget();
	CurrentMaterial = -1;
	Current = nullptr;
	glEnable(GL_BLEND);
	// Each translucent surface adds its light and passes on the second output's share of the background.
	glBlendFunc(GL_ONE, GL_SRC1_COLOR);
	// Translucent surfaces must not write depth, or one could hide another that is drawn after it.
	glDepthMask(GL_FALSE);
	for (const FDrawEntry& Entry : Translucent)
	{
		Draw(Entry, Scene, Cache, Stats);
	}
	// The mask also governs depth clears, so leaving it off would stop the next clear from
	// working.
	glDepthMask(GL_TRUE);
	glDisable(GL_BLEND);
}

void FMeshPass::Draw(const FDrawEntry& Entry, const FRenderScene& Scene, FGpuMeshCache& Cache, FRenderStats& Stats)
{
	FMeshProgram& Program = UseMaterial(Scene, Entry.Item->Material);
	const FRenderMatrix Model = MatrixFromTransform(Entry.Item->Transform);
	glUniformMatrix4fv(Program.U.Model, 1, GL_FALSE, Model.M);
	float Normal[9];
	NormalMatrix(Entry.Item->Transform, Normal);
	glUniformMatrix3fv(Program.U.NormalMatrix, 1, GL_FALSE, Normal);
	// A mirroring transform turns the faces' winding round.
	glFrontFace(Entry.bMirrored ? GL_CW : GL_CCW);
	glBindVertexArray(Entry.Mesh->VertexArray);
	if (Entry.Mesh->bLattice)
	{
		// Constant values serve attributes without an enabled array. They are context state, not
		// part of the vertex array, so they are set for each lattice.
		glVertexAttrib2f(3, 0.f, 0.f);
		glVertexAttrib2f(4, 1.f, 0.f);
		DrawLattice(Entry, Cache, Stats);
	}
	else
	{
		DrawBuckets(Entry, Stats);
	}
	glBindVertexArray(0);
	glFrontFace(GL_CCW);
}

void FMeshPass::DrawLattice(const FDrawEntry& Entry, FGpuMeshCache& Cache, FRenderStats& Stats)
{
	const FGpuMesh& Mesh = *Entry.Mesh;
	// Steps follows the order of Mesh.Chunks, row by row, which is why StepAt can compute the
	// index from chunk coordinates.
	const std::int8_t* Steps = ChunkSteps.data() + Entry.StepOffset;
	Counts.clear();
	Offsets.clear();
	BaseVertices.clear();
	const auto StepAt = [&](int CX, int CY) -> int
	{
		// Outside the lattice a neighbour may be drawn at any step: always hang a skirt.
		if (CX < 0 || CY < 0 || CX >= Mesh.ChunksX || CY >= Mesh.ChunksY) return -2;
		return Steps[CY * Mesh.ChunksX + CX];
	};
	ChunkOrder.clear();
	for (std::uint32_t C = 0; C < Mesh.Chunks.size(); ++C)
	{
		if (Steps[C] >= 0)
		{
			ChunkOrder.emplace_back(ChunkDistances[Entry.StepOffset + C], C);
		}
	}
	// Nearest chunks first, so that they hide farther ones before those are shaded; equal
	// distances fall back to the chunk number.
	std::sort(ChunkOrder.begin(), ChunkOrder.end());
	for (const auto& [Distance, C] : ChunkOrder)
	{
		const int Step = Steps[C];
		const FLatticeChunk& Chunk = Mesh.Chunks[C];
		// Chunks at the same step share edge heights and meet without a gap. For a chunk at step
		// 2, neighbours at 2 and -1 need no skirt, while 3 and the outside's -2 do.
		const auto Needs = [&](int Neighbour) { return Neighbour != -1 && Neighbour != Step; };
		std::uint8_t Mask = 0;
		Mask |= Needs(StepAt(Chunk.ChunkX, Chunk.ChunkY - 1)) ? LatticeLod::SkirtLow : 0;
		Mask |= Needs(StepAt(Chunk.ChunkX, Chunk.ChunkY + 1)) ? LatticeLod::SkirtHigh : 0;
		Mask |= Needs(StepAt(Chunk.ChunkX - 1, Chunk.ChunkY)) ? LatticeLod::SkirtLeft : 0;
		Mask |= Needs(StepAt(Chunk.ChunkX + 1, Chunk.ChunkY)) ? LatticeLod::SkirtRight : 0;
		const int Stride = LatticeLod::Steps[Step];
		// Patterns depend only on quad counts and mask, so chunks share them. At stride 6 a full
		// side of 18 quads becomes 3, and a border chunk's 7 become 2.
		const FGpuMeshCache::FPattern& Pattern =
			Cache.Pattern(LatticeLod::SampleQuads(Chunk.QuadsX, Stride), LatticeLod::SampleQuads(Chunk.QuadsY, Stride), Mask);
		Counts.push_back(Pattern.IndexCount);
		Offsets.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(Pattern.FirstIndex) * sizeof(std::uint32_t)));
		// Pattern indices count from the start of a block; the base vertex moves them to this
		// chunk's block for the chosen step.
		BaseVertices.push_back(Chunk.FirstVertex[Step]);
		Stats.Triangles += Pattern.IndexCount / 3;
	}
	Stats.LatticeChunks += static_cast<int>(Counts.size());
	if (!Counts.empty())
	{
		glMultiDrawElementsBaseVertex(GL_TRIANGLES, Counts.data(), GL_UNSIGNED_INT, Offsets.data(), static_cast<GLsizei>(Counts.size()), BaseVertices.data());
		Stats.DrawCalls += 1;
	}
}

// Culls each bucket against the frustum that Prepare saved, so large meshes submit only the parts
// in view.
void FMeshPass::DrawBuckets(const FDrawEntry& Entry, FRenderStats& Stats)
{
	Counts.clear();
	Offsets.clear();
	const FRenderTransform& T = Entry.Item->Transform;
	const bool bSingle = Entry.Mesh->Buckets.size() == 1;
	for (const FMeshBucket& Bucket : Entry.Mesh->Buckets)
	{
		// A one-box mesh passed the culling of its whole.
		if (!bSingle)
		{
			FRenderVec3 Min, Max;
			WorldBox(T, Bucket.Min, Bucket.Max, Min, Max);
			if (!CurrentFrustum.IntersectsBox(Min, Max))
			{
				continue;
			}
		}
		Counts.push_back(Bucket.IndexCount);
		Offsets.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(Bucket.FirstIndex) * sizeof(std::uint32_t)));
		Stats.Triangles += Bucket.IndexCount / 3;
	}
	// The whole box can touch the frustum while every bucket's box misses it, leaving nothing to
	// submit.
	if (!Counts.empty())
	{
		glMultiDrawElements(GL_TRIANGLES, Counts.data(), GL_UNSIGNED_INT, Offsets.data(), static_cast<GLsizei>(Counts.size()));
		Stats.DrawCalls += 1;
	}
}
