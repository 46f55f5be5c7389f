#include "MeshPass.h"

#include "SceneRenderer.h"
#include "ShaderSources.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Distant ground fades into the sky's haze over about this distance, cm. */
constexpr float HazeDistance = 600000.f;

bool IsIdentity(const FRenderTransform& T)
{
	static const FRenderTransform Identity;
	for (int R = 0; R < 3; ++R)
		for (int C = 0; C < 4; ++C)
			if (T.M[R][C] != Identity.M[R][C]) return false;
	return true;
}

bool IsMirrored(const FRenderTransform& T)
{
	const float (*M)[4] = T.M;
	const float Det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) - M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0])
		+ M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
	return Det < 0.f;
}

float MaxScale(const FRenderTransform& T)
{
	float Best = 0.f;
	for (int C = 0; C < 3; ++C)
	{
		Best = std::max(Best, std::sqrt(T.M[0][C] * T.M[0][C] + T.M[1][C] * T.M[1][C] + T.M[2][C] * T.M[2][C]));
	}
	return Best;
}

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
	const float S = std::fabs(Det) > 1e-20f ? 1.f / Det : 0.f;
	// Cofactor matrix over the determinant is the inverse transpose.
	const float Cof[3][3] = {{(E * I - F * H), -(D * I - F * G), (D * H - E * G)},
		{-(B * I - C * H), (A * I - C * G), -(A * H - B * G)},
		{(B * F - C * E), -(A * F - C * D), (A * E - B * D)}};
	for (int Row = 0; Row < 3; ++Row)
		for (int Col = 0; Col < 3; ++Col) Out[Col * 3 + Row] = Cof[Row][Col] * S;
}

void SetVec3Array(GLint Location, const FRenderVec3* Values, int Count)
{
	if (Location >= 0 && Count > 0)
	{
		glUniform3fv(Location, Count, &Values[0].X);
	}
}

void SetVec3(GLint Location, const FRenderVec3& V)
{
	glUniform3f(Location, V.X, V.Y, V.Z);
}

int VertexColorMode(ERenderVertexColor Mode)
{
	switch (Mode)
	{
	case ERenderVertexColor::Multiply: return 1;
	case ERenderVertexColor::LayerWeights: return 2;
	case ERenderVertexColor::FlowFoam: return 3;
	default: return 0;
	}
}
}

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

void SetSkyUniforms(GLint Count, GLint Direction, GLint Zenith, GLint Disc, GLint Floor, const FSceneLighting& L)
{
	glUniform1i(Count, L.SkySourceCount);
	SetVec3Array(Direction, L.SkySourceDirection, ShaderSources::MaxSkySources);
	SetVec3Array(Zenith, L.SkySourceZenith, ShaderSources::MaxSkySources);
	SetVec3Array(Disc, L.SkySourceDisc, ShaderSources::MaxSkySources);
	SetVec3(Floor, L.SkyFloor);
}

FMeshPass::FMeshPass()
	: Program("mesh", ShaderSources::MeshVertex(), ShaderSources::MeshFragment())
{
	FShaderProgram& P = Program;
	U = {P.Uniform("ViewProjection"), P.Uniform("Model"), P.Uniform("NormalMatrix"), P.Uniform("bInstanced"), P.Uniform("CameraPosition"), P.Uniform("Time"), P.Uniform("HazeDistance"),
		P.Uniform("BaseColor"), P.Uniform("Opacity"), P.Uniform("Roughness"), P.Uniform("Emissive"), P.Uniform("VertexColorMode"), P.Uniform("bUnlit"),
		P.Uniform("bTranslucent"), P.Uniform("bTwoSided"), P.Uniform("LayerColor"),
		P.Uniform("DirectionalCount"), P.Uniform("DirectionalToLight"), P.Uniform("DirectionalIlluminance"),
		P.Uniform("PointCount"), P.Uniform("PointLocation"), P.Uniform("PointIntensity"), P.Uniform("PointRadius"),
		P.Uniform("AmbientZenith"), P.Uniform("AmbientGround"),
		P.Uniform("SkySourceCount"), P.Uniform("SkySourceDirection"), P.Uniform("SkySourceZenith"), P.Uniform("SkySourceDisc"), P.Uniform("SkyFloor")};
	glGenBuffers(1, &InstanceBuffer);
}

FMeshPass::~FMeshPass()
{
	glDeleteBuffers(1, &InstanceBuffer);
}

void FMeshPass::Prepare(const FRenderScene& Scene, const FView& View, FGpuMeshCache& Cache, std::uint64_t Frame, FRenderStats& Stats)
{
	Opaque.clear();
	Translucent.clear();
	ChunkSteps.clear();
	CurrentFrustum = View.Frustum;
	Stats.MeshItems = static_cast<int>(Scene.Meshes.size());
	if (Scene.Source == nullptr)
	{
		return;
	}
	for (const FRenderMeshItem& Item : Scene.Meshes)
	{
		if (Item.Material < 0 || Item.Material >= static_cast<int>(Scene.Materials.size()))
		{
			continue;
		}
		const FGpuMesh* Mesh = Cache.Acquire(Item, *Scene.Source, Frame);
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
		FDrawEntry Entry{&Item, Mesh, std::sqrt(Dot(ToCentre, ToCentre)), ChunkSteps.size(), IsMirrored(Item.Transform)};
		if (Mesh->bLattice)
		{
			ChooseSteps(Item, *Mesh, View);
		}
		(Scene.Materials[static_cast<std::size_t>(Item.Material)].bTranslucent ? Translucent : Opaque).push_back(Entry);
	}
	std::sort(Translucent.begin(), Translucent.end(), [](const FDrawEntry& A, const FDrawEntry& B) { return A.Distance > B.Distance; });
	// Opaque meshes by material and mesh, so that repeats of one mesh draw as instances.
	std::stable_sort(Opaque.begin(), Opaque.end(), [](const FDrawEntry& A, const FDrawEntry& B)
		{
			if (A.Item->Material != B.Item->Material) return A.Item->Material < B.Item->Material;
			if (A.Mesh != B.Mesh) return A.Mesh < B.Mesh;
			return A.bMirrored < B.bMirrored;
		});
	Stats.DrawnItems = static_cast<int>(Opaque.size() + Translucent.size());
}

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
			ChunkSteps.push_back(-1);
			continue;
		}
		const float Distance = DistanceToBox(View.CameraLocation, Min, Max) / std::max(Scale, 1e-6f);
		ChunkSteps.push_back(static_cast<std::int8_t>(ChooseLatticeStep(Chunk, Mesh.Spacing, Distance, View.PixelsPerUnitAtOne, LodSettings)));
	}
}

void FMeshPass::SetFrameUniforms(const FRenderScene& Scene, const FView& View, const FSceneLighting& L)
{
	Program.Use();
	CurrentMaterial = -1;
	glUniform1i(U.bInstanced, 0);
	glUniformMatrix4fv(U.ViewProjection, 1, GL_FALSE, View.ViewProjection.M);
	SetVec3(U.CameraPosition, View.CameraLocation);
	glUniform1f(U.Time, static_cast<float>(std::fmod(Scene.TimeSeconds, 3600.0)));
	glUniform1f(U.HazeDistance, HazeDistance);
	glUniform1i(U.DirectionalCount, L.DirectionalCount);
	SetVec3Array(U.DirectionalToLight, L.DirectionalToLight, ShaderSources::MaxDirectionalLights);
	SetVec3Array(U.DirectionalIlluminance, L.DirectionalIlluminance, ShaderSources::MaxDirectionalLights);
	glUniform1i(U.PointCount, L.PointCount);
	SetVec3Array(U.PointLocation, L.PointLocation, ShaderSources::MaxPointLights);
	SetVec3Array(U.PointIntensity, L.PointIntensity, ShaderSources::MaxPointLights);
	glUniform1fv(U.PointRadius, ShaderSources::MaxPointLights, L.PointRadius);
	SetVec3(U.AmbientZenith, L.AmbientZenith);
	SetVec3(U.AmbientGround, L.AmbientGround);
	SetSkyUniforms(U.SkySourceCount, U.SkySourceDirection, U.SkySourceZenith, U.SkySourceDisc, U.SkyFloor, L);
}

void FMeshPass::SetMaterial(const FRenderMaterial& M)
{
	glUniform4f(U.BaseColor, M.BaseColor.R, M.BaseColor.G, M.BaseColor.B, M.BaseColor.A);
	glUniform1f(U.Opacity, std::clamp(M.Opacity, 0.f, 1.f));
	glUniform1f(U.Roughness, std::clamp(M.Roughness, 0.02f, 1.f));
	glUniform1f(U.Emissive, M.Emissive * SkyModel::UnlitLuminance);
	glUniform1i(U.VertexColorMode, VertexColorMode(M.VertexColor));
	glUniform1i(U.bUnlit, M.bUnlit ? 1 : 0);
	glUniform1i(U.bTranslucent, M.bTranslucent ? 1 : 0);
	glUniform1i(U.bTwoSided, M.bTwoSided ? 1 : 0);
	const float Layers[9] = {M.Layers[0].R, M.Layers[0].G, M.Layers[0].B, M.Layers[1].R, M.Layers[1].G, M.Layers[1].B, M.Layers[2].R, M.Layers[2].G, M.Layers[2].B};
	glUniform3fv(U.LayerColor, 3, Layers);
	if (M.bTwoSided)
	{
		glDisable(GL_CULL_FACE);
	}
	else
	{
		glEnable(GL_CULL_FACE);
	}
}

void FMeshPass::UseMaterial(const FRenderScene& Scene, std::int32_t Material)
{
	if (Material != CurrentMaterial)
	{
		SetMaterial(Scene.Materials[static_cast<std::size_t>(Material)]);
		CurrentMaterial = Material;
	}
}

void FMeshPass::DrawOpaque(const FRenderScene& Scene, FGpuMeshCache& Cache, FRenderStats& Stats)
{
	Program.Use();
	CurrentMaterial = -1;
	glDisable(GL_BLEND);
	glDepthMask(GL_TRUE);
	for (std::size_t I = 0; I < Opaque.size();)
	{
		std::size_t End = I + 1;
		const FDrawEntry& Entry = Opaque[I];
		if (!Entry.Mesh->bLattice && Entry.Mesh->Buckets.size() == 1 && !Entry.bMirrored)
		{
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

void FMeshPass::DrawInstanced(const FDrawEntry* First, const FDrawEntry* Last, const FRenderScene& Scene, FRenderStats& Stats)
{
	UseMaterial(Scene, First->Item->Material);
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
		glVertexAttribPointer(5 + Row, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float), reinterpret_cast<void*>(Row * 4 * sizeof(float)));
		glVertexAttribDivisor(5 + Row, 1);
	}
	glUniform1i(U.bInstanced, 1);
	const FMeshBucket& Bucket = Mesh.Buckets[0];
	const GLsizei Count = static_cast<GLsizei>(Last - First);
	glDrawElementsInstanced(GL_TRIANGLES, Bucket.IndexCount, GL_UNSIGNED_INT,
		reinterpret_cast<const void*>(static_cast<std::uintptr_t>(Bucket.FirstIndex) * sizeof(std::uint32_t)), Count);
	glUniform1i(U.bInstanced, 0);
	for (GLuint Row = 0; Row < 3; ++Row)
	{
		glDisableVertexAttribArray(5 + Row);
	}
	glBindVertexArray(0);
	Stats.DrawCalls += 1;
	Stats.Triangles += static_cast<std::int64_t>(Bucket.IndexCount / 3) * Count;
}

void FMeshPass::DrawTranslucent(const FRenderScene& Scene, FGpuMeshCache& Cache, FRenderStats& Stats)
{
	Program.Use();
	CurrentMaterial = -1;
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glDepthMask(GL_FALSE);
	for (const FDrawEntry& Entry : Translucent)
	{
		Draw(Entry, Scene, Cache, Stats);
	}
	glDepthMask(GL_TRUE);
	glDisable(GL_BLEND);
}

void FMeshPass::Draw(const FDrawEntry& Entry, const FRenderScene& Scene, FGpuMeshCache& Cache, FRenderStats& Stats)
{
	UseMaterial(Scene, Entry.Item->Material);
	const FRenderMatrix Model = MatrixFromTransform(Entry.Item->Transform);
	glUniformMatrix4fv(U.Model, 1, GL_FALSE, Model.M);
	float Normal[9];
	NormalMatrix(Entry.Item->Transform, Normal);
	glUniformMatrix3fv(U.NormalMatrix, 1, GL_FALSE, Normal);
	// A mirroring transform turns the faces' winding round.
	glFrontFace(Entry.bMirrored ? GL_CW : GL_CCW);
	glBindVertexArray(Entry.Mesh->VertexArray);
	if (Entry.Mesh->bLattice)
	{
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
	for (std::size_t C = 0; C < Mesh.Chunks.size(); ++C)
	{
		const int Step = Steps[C];
		if (Step < 0)
		{
			continue;
		}
		const FLatticeChunk& Chunk = Mesh.Chunks[C];
		const auto Needs = [&](int Neighbour) { return Neighbour != -1 && Neighbour != Step; };
		std::uint8_t Mask = 0;
		Mask |= Needs(StepAt(Chunk.ChunkX, Chunk.ChunkY - 1)) ? LatticeLod::SkirtLow : 0;
		Mask |= Needs(StepAt(Chunk.ChunkX, Chunk.ChunkY + 1)) ? LatticeLod::SkirtHigh : 0;
		Mask |= Needs(StepAt(Chunk.ChunkX - 1, Chunk.ChunkY)) ? LatticeLod::SkirtLeft : 0;
		Mask |= Needs(StepAt(Chunk.ChunkX + 1, Chunk.ChunkY)) ? LatticeLod::SkirtRight : 0;
		const FGpuMeshCache::FPattern& Pattern = Cache.Pattern(Chunk.QuadsX, Chunk.QuadsY, Step, Mask);
		Counts.push_back(Pattern.IndexCount);
		Offsets.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(Pattern.FirstIndex) * sizeof(std::uint32_t)));
		BaseVertices.push_back(Chunk.FirstVertex);
		Stats.Triangles += Pattern.IndexCount / 3;
	}
	Stats.LatticeChunks += static_cast<int>(Counts.size());
	if (!Counts.empty())
	{
		glMultiDrawElementsBaseVertex(GL_TRIANGLES, Counts.data(), GL_UNSIGNED_INT, Offsets.data(), static_cast<GLsizei>(Counts.size()), BaseVertices.data());
		Stats.DrawCalls += 1;
	}
}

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
	if (!Counts.empty())
	{
		glMultiDrawElements(GL_TRIANGLES, Counts.data(), GL_UNSIGNED_INT, Offsets.data(), static_cast<GLsizei>(Counts.size()));
		Stats.DrawCalls += 1;
	}
}
