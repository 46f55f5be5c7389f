#include "SceneLighting.h"

#include "RenderMath.h"

#include <algorithm>
#include <cmath>

namespace
{
// Needs A and B to differ, as it divides by B - A.
float Smoothstep(float A, float B, float X)
{
	const float T = std::clamp((X - A) / (B - A), 0.f, 1.f);
	return T * T * (3.f - 2.f * T);
}

FRenderVec3 Rgb(const FRenderColor& C, float Scale)
{
	return {C.R * Scale, C.G * Scale, C.B * Scale};
}

FRenderVec3 Multiply(const FRenderVec3& A, const FRenderVec3& B)
{
	return {A.X * B.X, A.Y * B.Y, A.Z * B.Z};
}
}

// The factor runs from 0.25 at Z = -0.05 to 1 at Z = 0.4: Lux 100 and PerLux 0.2 give 5 to 20.
float SkyModel::ZenithLuminance(float Z, float Lux, float PerLux)
{
	// A low light lights a dimmer sky; a light just below the horizon still glows.
	return Lux * PerLux * (0.25f + 0.75f * Smoothstep(-0.05f, 0.4f, Z));
}

FSceneLighting FSceneLighting::FromScene(const FRenderScene& Scene)
{
	constexpr float Pi = 3.14159265f;
	FSceneLighting L;
	FRenderVec3 SkyGathered[ShaderSources::MaxSkySources];
	for (const FRenderDirectionalLight& Light : Scene.DirectionalLights)
	{
		const FRenderVec3 ToLight = Normalize(Light.Direction * -1.f);
		if (Light.Intensity > 0.f && L.DirectionalCount < ShaderSources::MaxDirectionalLights)
		{
			L.DirectionalToLight[L.DirectionalCount] = ToLight;
			L.DirectionalIlluminance[L.DirectionalCount] = Rgb(Light.Color, Light.Intensity);
			++L.DirectionalCount;
		}
		if (Light.bAtmosphereSunLight && Light.Intensity > 0.f && L.SkySourceCount < ShaderSources::MaxSkySources)
		{
			const int S = L.SkySourceCount++;
			const float Share = Light.AtmosphereIndex == 0 ? 1.f : SkyModel::SecondLightSkyShare;
			L.SkySourceDirection[S] = ToLight;
			L.SkySourceZenith[S] = Rgb(Light.Color, SkyModel::ZenithLuminance(ToLight.Z, Light.Intensity, SkyModel::ZenithPerLux * Share));
			SkyGathered[S] = Rgb(Light.Color, SkyModel::ZenithLuminance(ToLight.Z, Light.Intensity, SkyModel::AmbientPerLux * Share));
			const float Disc = ToLight.Z > -0.02f ? SkyModel::DiscPerLux * Light.Intensity * std::max(Light.DiscScale, 0.f) : 0.f;
			L.SkySourceDisc[S] = Rgb(Light.Color, Disc);
		}
	}
	for (const FRenderPointLight& Light : Scene.PointLights)
	{
		if (Light.Intensity > 0.f && Light.AttenuationRadius > 0.f && L.PointCount < ShaderSources::MaxPointLights)
		{
			L.PointLocation[L.PointCount] = Light.Location;
			L.PointIntensity[L.PointCount] = Rgb(Light.Color, Light.Intensity / (4.f * Pi));
			L.PointRadius[L.PointCount] = Light.AttenuationRadius;
			++L.PointCount;
		}
	}
	L.SkyFloor = {SkyModel::Starlight * 0.5f, SkyModel::Starlight * 0.65f, SkyModel::Starlight};
	if (Scene.SkyLight.bPresent)
	{
		// The sky light gathers the scene around it: the sky's blue zenith from
		// above, and from below the ground, which gives back a share of all that
		// falls on it, the sun's and the moon's light with the sky's. Without that
		// share a face turned from the sun would see only half the sky.
		const FRenderVec3 SkyTint{0.55f, 0.7f, 1.f};
		FRenderVec3 Sky = L.SkyFloor;
		for (int S = 0; S < L.SkySourceCount; ++S)
		{
			Sky = Sky + Multiply(SkyGathered[S], SkyTint);
		}
		const FRenderVec3 Gathered = Rgb(Scene.SkyLight.Color, Scene.SkyLight.Intensity);
		// A sky of even luminance lights a face turned to it with pi times that.
		L.AmbientZenith = Multiply(Sky, Gathered) * Pi;
		FRenderVec3 OnGround = L.AmbientZenith;
		for (int D = 0; D < L.DirectionalCount; ++D)
		{
			OnGround = OnGround + Multiply(L.DirectionalIlluminance[D], Gathered) * std::max(L.DirectionalToLight[D].Z, 0.f);
		}
		L.AmbientGround = OnGround * SkyModel::GroundAlbedo;
	}
	return L;
}
