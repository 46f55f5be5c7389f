#pragma once

#include <string>

/** GLSL 3.30 sources of the renderer's programs. */
/** What a mesh program is compiled for. */
struct FMeshVariant
{
	int VertexColorMode = 0;
	bool bUnlit = false;
	bool bReflective = false;
	bool bSpecular = false;
	bool bPointLights = false;
	bool bTwoSided = false;

	int Key() const
	{
		return VertexColorMode | (bUnlit << 2) | (bReflective << 3) | (bSpecular << 4) | (bPointLights << 5) | (bTwoSided << 6);
	}
};

namespace ShaderSources
{
std::string MeshVertex();
std::string MeshFragment(const FMeshVariant& Variant);
std::string SkyVertex();
std::string SkyFragment();
std::string MeterFragment();
std::string TonemapFragment();
std::string HudVertex();
std::string HudFragment();

/** Limits the mesh program is compiled with. */
constexpr int MaxDirectionalLights = 4;
constexpr int MaxPointLights = 4;
constexpr int MaxSkySources = 2;
}
