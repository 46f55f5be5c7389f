/*
 * Chooses, compiles and feeds the shader programs for meshes. A material is reduced to a variant
 * whose key finds the program in a map; a missing one is compiled on first use. Uniforms go up at
 * two rates: view, lights and sky once per program and frame, material values when the caller
 * asks. Use must precede SetMaterial, because glUniform calls write to the bound program. Bound
 * mirrors the OpenGL binding and has to be dropped with Forget when other code binds a program.
 */
#include "MeshPrograms.h"

#include <algorithm>
#include <cmath>

namespace
{
/** Distant ground fades into the sky's haze over about this distance, cm. */
constexpr float HazeDistance = 600000.f;

// Hands the vectors over as one run of floats, so FRenderVec3 must be three floats without
// padding.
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

// Filled by position: the order must match the fields of FMeshUniforms. All are GLint, so the
// compiler would not notice a swap.
FMeshUniforms Resolve(FShaderProgram& P)
{
	return {P.Uniform("ViewProjection"), P.Uniform("Model"), P.Uniform("NormalMatrix"), P.Uniform("bInstanced"), P.Uniform("CameraPosition"),
		P.Uniform("Time"), P.Uniform("HazeDistance"), P.Uniform("BaseColor"), P.Uniform("Opacity"), P.Uniform("Roughness"), P.Uniform("Emissive"),
		P.Uniform("bUnlit"), P.Uniform("bTranslucent"), P.Uniform("bReflective"), P.Uniform("LayerColor"), P.Uniform("DirectionalCount"),
		P.Uniform("DirectionalToLight"), P.Uniform("DirectionalIlluminance"), P.Uniform("PointCount"), P.Uniform("PointLocation"),
		P.Uniform("PointIntensity"), P.Uniform("PointRadius"), P.Uniform("AmbientZenith"), P.Uniform("AmbientGround"),
		P.Uniform("SkySourceCount"), P.Uniform("SkySourceDirection"), P.Uniform("SkySourceZenith"), P.Uniform("SkySourceDisc"), P.Uniform("SkyFloor")};
}
}

// Needs the target program bound. The arrays go up at full length whatever the count, so they must
// hold MaxSkySources elements.
void SetSkyUniforms(GLint Count, GLint Direction, GLint Zenith, GLint Disc, GLint Floor, const FSceneLighting& L)
{
	glUniform1i(Count, L.SkySourceCount);
	SetVec3Array(Direction, L.SkySourceDirection, ShaderSources::MaxSkySources);
	SetVec3Array(Zenith, L.SkySourceZenith, ShaderSources::MaxSkySources);
	SetVec3Array(Disc, L.SkySourceDisc, ShaderSources::MaxSkySources);
	SetVec3(Floor, L.SkyFloor);
}

// Unlit materials switch off all lighting features. For lit ones, roughness 0.2 and translucent
// gives reflective and specular, opaque 0.5 only specular, and 0.8 neither.
FMeshVariant FMeshPrograms::VariantFor(const FRenderMaterial& M, bool bPointLights)
{
	FMeshVariant V;
	V.VertexColorMode = VertexColorMode(M.VertexColor);
	V.bUnlit = M.bUnlit;
	// Smooth translucent surfaces (water) mirror the sky and glint.
	V.bReflective = !M.bUnlit && M.bTranslucent && M.Roughness < 0.3f;
	V.bSpecular = !M.bUnlit && (V.bReflective || M.Roughness < 0.6f);
	V.bPointLights = !M.bUnlit && bPointLights;
	V.bTwoSided = M.bTwoSided;
	return V;
}

FMeshProgram& FMeshPrograms::Use(const FMeshVariant& Variant, const FMeshFrame& Frame)
{
	// A new key inserts an empty entry. Map entries keep their addresses as others are added, so
	// Bound and the reference returned stay valid.
	FMeshProgram& P = Programs[Variant.Key()];
	if (!P.Program)
	{
		P.Program = std::make_unique<FShaderProgram>("mesh", ShaderSources::MeshVertex(), ShaderSources::MeshFragment(Variant));
		P.U = Resolve(*P.Program);
	}
	// A program new to this frame is bound even if Bound already names it, since SetFrame's
	// uploads need it current.
	if (Bound != &P || P.Frame != Frame.Number)
	{
		P.Program->Use();
		Bound = &P;
	}
	// A fresh entry holds frame 0, so frame numbers must start above 0 for it to receive its
	// uniforms.
	if (P.Frame != Frame.Number)
	{
		SetFrame(P, Frame);
	}
	return P;
}

void FMeshPrograms::SetFrame(FMeshProgram& P, const FMeshFrame& Frame)
{
	const FMeshUniforms& U = P.U;
	const FSceneLighting& L = Frame.Lighting;
	P.Frame = Frame.Number;
	glUniformMatrix4fv(U.ViewProjection, 1, GL_FALSE, Frame.ViewProjection.M);
	SetVec3(U.CameraPosition, Frame.CameraLocation);
	glUniform1f(U.Time, Frame.TimeSeconds);
	glUniform1f(U.HazeDistance, HazeDistance);
	glUniform1i(U.bInstanced, 0);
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

void FMeshPrograms::SetMaterial(FMeshProgram& P, const FRenderMaterial& M)
{
	const FMeshUniforms& U = P.U;
	glUniform4f(U.BaseColor, M.BaseColor.R, M.BaseColor.G, M.BaseColor.B, M.BaseColor.A);
	glUniform1f(U.Opacity, std::clamp(M.Opacity, 0.f, 1.f));
	glUniform1f(U.Roughness, std::clamp(M.Roughness, 0.02f, 1.f));
	glUniform1f(U.Emissive, M.Emissive * SkyModel::UnlitLuminance);
	glUniform1i(U.bUnlit, M.bUnlit ? 1 : 0);
	glUniform1i(U.bTranslucent, M.bTranslucent ? 1 : 0);
	// Asks VariantFor so that the threshold stands in one place; the point light argument has no
	// bearing on reflection.
	glUniform1i(U.bReflective, VariantFor(M, false).bReflective ? 1 : 0);
	const float Layers[9] = {M.Layers[0].R, M.Layers[0].G, M.Layers[0].B, M.Layers[1].R, M.Layers[1].G, M.Layers[1].B, M.Layers[2].R, M.Layers[2].G, M.Layers[2].B};
	glUniform3fv(U.LayerColor, 3, Layers);
	// Face culling is context state, not part of the program, and lasts until the next
	// SetMaterial.
	if (M.bTwoSided)
	{
		glDisable(GL_CULL_FACE);
	}
	else
	{
		glEnable(GL_CULL_FACE);
	}
}
