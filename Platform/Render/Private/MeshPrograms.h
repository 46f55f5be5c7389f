#pragma once

#include "RenderMath.h"
#include "SceneLighting.h"
#include "ShaderProgram.h"
#include "ShaderSources.h"

#include <cstdint>
#include <map>
#include <memory>

/** The uniforms of one mesh program. */
struct FMeshUniforms
{
	GLint ViewProjection, Model, NormalMatrix, bInstanced, CameraPosition, Time, HazeDistance;
	GLint BaseColor, Opacity, Roughness, Emissive, bUnlit, bTranslucent, bReflective, LayerColor;
	GLint DirectionalCount, DirectionalToLight, DirectionalIlluminance;
	GLint PointCount, PointLocation, PointIntensity, PointRadius;
	GLint AmbientZenith, AmbientGround;
	GLint SkySourceCount, SkySourceDirection, SkySourceZenith, SkySourceDisc, SkyFloor;
};

struct FMeshProgram
{
	std::unique_ptr<FShaderProgram> Program;
	FMeshUniforms U{};
	/** The frame whose view and lights this program holds. */
	std::uint64_t Frame = 0;
};

/** What every mesh program of a frame shares: the view, the lights, the sky. */
struct FMeshFrame
{
	std::uint64_t Number = 0;
	FRenderMatrix ViewProjection;
	FRenderVec3 CameraLocation;
	float TimeSeconds = 0.f;
	FSceneLighting Lighting;
};

/**
 * The mesh programs, one per kind of surface, compiled when first needed. A
 * program takes the frame's shared uniforms the first time it is used in it.
 */
class FMeshPrograms
{
public:
	static FMeshVariant VariantFor(const FRenderMaterial& Material, bool bPointLights);

	/** Binds the program for the variant, with this frame's shared uniforms. */
	FMeshProgram& Use(const FMeshVariant& Variant, const FMeshFrame& Frame);

	/** Another program was bound meanwhile: the next Use binds again. */
	void Forget() { Bound = nullptr; }

	/** Sets a material's own uniforms on a bound program. */
	static void SetMaterial(FMeshProgram& Program, const FRenderMaterial& Material);

private:
	static void SetFrame(FMeshProgram& Program, const FMeshFrame& Frame);

	std::map<int, FMeshProgram> Programs;
	FMeshProgram* Bound = nullptr;
};

/** Uploads the sky's uniforms (shared by the mesh and sky programs). */
void SetSkyUniforms(GLint Count, GLint Direction, GLint Zenith, GLint Disc, GLint Floor, const FSceneLighting& Lighting);
