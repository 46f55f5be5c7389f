#pragma once

#include "RenderScene.h"
#include "ShaderSources.h"

/**
 * The scene's lights as the shaders take them: illuminance per light (lux),
 * the sky's luminance from each atmosphere light (cd/m2), the sky light's
 * irradiance from above and from below.
 */
struct FSceneLighting
{
	int DirectionalCount = 0;
	FRenderVec3 DirectionalToLight[ShaderSources::MaxDirectionalLights];
	FRenderVec3 DirectionalIlluminance[ShaderSources::MaxDirectionalLights];

	int PointCount = 0;
	FRenderVec3 PointLocation[ShaderSources::MaxPointLights];
	/** Candela per colour channel. */
	FRenderVec3 PointIntensity[ShaderSources::MaxPointLights];
	float PointRadius[ShaderSources::MaxPointLights] = {};

	int SkySourceCount = 0;
	FRenderVec3 SkySourceDirection[ShaderSources::MaxSkySources];
	FRenderVec3 SkySourceZenith[ShaderSources::MaxSkySources];
	FRenderVec3 SkySourceDisc[ShaderSources::MaxSkySources];
	FRenderVec3 SkyFloor;

	FRenderVec3 AmbientZenith;
	FRenderVec3 AmbientGround;

	static FSceneLighting FromScene(const FRenderScene& Scene);
};

namespace SkyModel
{
/** Zenith luminance of a clear sky per lux of a high sun. */
constexpr float ZenithPerLux = 0.2f;
/** What the sky light gathers from that sky, per lux, before its own intensity. */
constexpr float AmbientPerLux = 0.09f;
/** Luminance of a light's disc per lux. */
constexpr float DiscPerLux = 40.f;
/** A second atmosphere light (the moon) lights the sky this much less per lux: a moonlit sky stays dark. */
constexpr float SecondLightSkyShare = 0.12f;
/** Luminance of an unlit surface per unit of emissive colour, cd/m2. */
constexpr float UnlitLuminance = 10.f;
/** Share of the light falling on level ground that the ground gives back to the sky light. */
constexpr float GroundAlbedo = 0.3f;
/** Starlight, cd/m2. */
constexpr float Starlight = 0.004f;
/** Zenith luminance per unit of PerLux from a light at elevation Z (sine of its altitude) and illuminance Lux. */
float ZenithLuminance(float Z, float Lux, float PerLux);
}
