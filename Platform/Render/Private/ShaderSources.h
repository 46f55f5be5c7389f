#pragma once

#include <string>

/** GLSL 3.30 sources of the renderer's programs. */
namespace ShaderSources
{
std::string MeshVertex();
std::string MeshFragment();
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
