/*
 * Builds the GLSL text of the renderer's programs as strings: mesh, sky, metering, tonemapping and
 * HUD. Mesh shaders vary by compile-time defines, and one sky function is pasted into both the
 * mesh vertex shader and the sky fragment shader, so haze and reflections match the sky behind
 * them. The full-screen passes share SkyVertex. Uniform names, attribute locations and array sizes
 * are a contract with the C++ side: lights are looped over by uploaded counts, so the arrays must
 * be as long as the Max constants in ShaderSources allow.
 */
#include "ShaderSources.h"

namespace
{
// GLSL wants the version directive before any other code, so each source starts with this, and the
// newline lets the defines follow on lines of their own.
const char* const Header = "#version 330 core\n";

// The sky, shared by the sky pass and by the meshes' haze and reflections. Each
// atmosphere light (sun, moon) lights it by its own illuminance; SkyFloor is
// the starlight that remains when both are down.
const char* const SkyCommon = R"(
uniform int SkySourceCount;
uniform vec3 SkySourceDirection[2];
uniform vec3 SkySourceZenith[2];
uniform vec3 SkySourceDisc[2];
uniform vec3 SkyFloor;

vec3 SkyRadiance(vec3 D, bool bWithDisc)
{
	float Up = clamp(D.z, 0.0, 1.0);
	vec3 L = SkyFloor * (0.6 + 0.4 * Up);
	for (int I = 0; I < SkySourceCount; ++I)
	{
		vec3 S = SkySourceDirection[I];
		float Mu = dot(D, S);
		float Day = smoothstep(-0.05, 0.35, S.z);
		vec3 Horizon = mix(vec3(1.0, 0.62, 0.40), vec3(0.78, 0.86, 1.0), Day);
		vec3 Zenith = vec3(0.30, 0.50, 1.0);
		float Low = 1.0 - Up;
		float H = Low * Low * Low;
		L += SkySourceZenith[I] * mix(Zenith, Horizon * 1.5, H);
		float M2 = max(Mu, 0.0) * max(Mu, 0.0);
		float M4 = M2 * M2;
		float Glow = M4 * M4 * (0.5 + 2.5 * (1.0 - Day));
		L += SkySourceZenith[I] * Horizon * Glow;
		if (bWithDisc && Mu > 0.99995)
		{
			L += SkySourceDisc[I];
		}
	}
	// Below the horizon the haze over distant ground.
	return L * mix(1.0, 0.45, clamp(-D.z * 4.0, 0.0, 1.0));
}
)";
}

namespace ShaderSources
{
// Serves plain and instanced draws. Instance transforms arrive as rows while GLSL builds matrices
// from columns, hence the transpose. Normals use the inverse transpose, which keeps them
// perpendicular to the surface under uneven scaling.
std::string MeshVertex()
{
	// Haze grows as 1 - exp(-Distance / HazeDistance), so a vertex exactly HazeDistance away gets
	// about 0.63, and HazeDistance must not be zero. The haze takes the sky's colour in the
	// viewing direction, lifted to just above the horizon when looking down. Sky lookups here
	// leave out the light's disc, which is far too small to be sampled per vertex.
	return std::string(Header) + SkyCommon + R"(
layout(location = 0) in vec3 InPosition;
layout(location = 1) in vec4 InNormal;
layout(location = 2) in vec4 InColor;
layout(location = 3) in vec2 InUV0;
layout(location = 4) in vec2 InUV2;
// Rows of the model transform of one instance, when drawn instanced.
layout(location = 5) in vec4 InstanceRow0;
layout(location = 6) in vec4 InstanceRow1;
layout(location = 7) in vec4 InstanceRow2;
uniform mat4 ViewProjection;
uniform mat4 Model;
uniform mat3 NormalMatrix;
uniform bool bInstanced;
uniform vec3 CameraPosition;
uniform float HazeDistance;
uniform bool bUnlit;
uniform bool bReflective;
out vec3 WorldPosition;
out vec3 WorldNormal;
out vec4 VertexColor;
out vec2 UV0;
out vec2 UV2;
// The sky's colour changes slowly across a triangle, so the haze towards it
// and a flat surface's reflection of it are taken per vertex.
out vec3 HazeColor;
out float HazeAmount;
out vec3 ReflectedSky;
void main()
{
	mat4 M = Model;
	mat3 N = NormalMatrix;
	if (bInstanced)
	{
		M = transpose(mat4(InstanceRow0, InstanceRow1, InstanceRow2, vec4(0.0, 0.0, 0.0, 1.0)));
		N = transpose(inverse(mat3(M)));
	}
	vec4 World = M * vec4(InPosition, 1.0);
	WorldPosition = World.xyz;
	WorldNormal = N * InNormal.xyz;
	VertexColor = InColor;
	UV0 = InUV0;
	UV2 = InUV2;
	gl_Position = ViewProjection * World;
	vec3 ToCamera = CameraPosition - World.xyz;
	float Distance = length(ToCamera);
	vec3 V = ToCamera / max(Distance, 1e-3);
	HazeAmount = bUnlit ? 0.0 : 1.0 - exp(-Distance / HazeDistance);
	HazeColor = HazeAmount > 0.002 ? SkyRadiance(normalize(vec3(-V.xy, max(-V.z, 0.03))), false) : vec3(0.0);
	ReflectedSky = vec3(0.0);
	if (bReflective)
	{
		vec3 R = reflect(-V, normalize(WorldNormal + vec3(0.0, 0.0, 1e-6)));
		// Low in the mirror stand the valley's banks and hills, darker than the sky above them.
		float Banks = 0.2 + 0.8 * smoothstep(0.0, 0.35, R.z);
		R.z = max(R.z, 0.02);
		ReflectedSky = SkyRadiance(normalize(R), false) * Banks;
	}
}
)";
}

// Two combinations need care. The water code uses V and Specular, which are declared only under
// SPECULAR, so a lit reflective variant must set bSpecular as well or it will not compile. An
// unlit variant skips lighting and reflection altogether and shows albedo times Emissive.
std::string MeshFragment(const FMeshVariant& Variant)
{
	// The software renderer runs both sides of every branch, so each kind of
	// surface gets a program with only its own code.
	std::string Defines;
	// Mode 1 multiplies by the vertex colour. Mode 2 mixes three layer colours by red, green and
	// blue, divided by their sum: weights 0.2, 0.2, 0 give half of each of the first two, and a
	// sum near zero keeps the base colour. Mode 3 is flowing water, with flow in red and green,
	// foam in blue and opacity in alpha. Other values leave the base colour as it is.
	Defines += "#define VERTEX_COLOR_MODE " + std::to_string(Variant.VertexColorMode) + "\n";
	// Each switch is written as 0 or 1 rather than left out, since GLSL does not treat an
	// undefined name in #if as 0.
	Defines += Variant.bUnlit ? "#define UNLIT 1\n" : "#define UNLIT 0\n";
	Defines += Variant.bReflective ? "#define REFLECTIVE 1\n" : "#define REFLECTIVE 0\n";
	// The highlight's exponent is 2 / Roughness² - 2, so roughness 0.5 gives 6 and roughness 1
	// gives 0. The floor under the square keeps roughness 0 finite, at 19998. Point lights add no
	// highlight.
	Defines += Variant.bSpecular ? "#define SPECULAR 1\n" : "#define SPECULAR 0\n";
	// Distances are in units of a hundredth of a metre, and the window brings the light to zero at
	// its radius. At 300 units with radius 600, the window is 1 - 0.5⁴ = 0.9375, and the falloff
	// is 0.9375² / (3² + 1), about 0.088.
	Defines += Variant.bPointLights ? "#define POINT_LIGHTS 1\n" : "#define POINT_LIGHTS 0\n";
	// Turns the normal towards the viewer on back faces, so both sides are lit. This follows the
	// winding order, so a mirroring transform matters here too.
	Defines += Variant.bTwoSided ? "#define TWO_SIDED 1\n" : "#define TWO_SIDED 0\n";
	// The colour output is already multiplied by opacity, so the blend must not do it again: a
	// plain surface with opacity 0.25 adds a quarter of its radiance and lets 0.75 of the
	// background through. For water, the ripple phases run half a cycle apart and each has weight
	// zero at the moment it jumps back to its start. Water mirrors 2 percent of the sky seen
	// head-on and nearly all at a grazing angle, less where foam covers it.
	return std::string(Header) + Defines + R"(
in vec3 WorldPosition;
in vec3 WorldNormal;
in vec4 VertexColor;
in vec2 UV0;
in vec2 UV2;
in vec3 HazeColor;
in float HazeAmount;
in vec3 ReflectedSky;
// Translucent surfaces give their own light and, per colour, how much of what
// lies behind them comes through: the blend adds the first to the second times
// the background, so water can tint the bed it shows.
layout(location = 0, index = 0) out vec4 OutColor;
layout(location = 0, index = 1) out vec4 OutTransmit;

uniform vec4 BaseColor;
uniform float Opacity;
uniform float Roughness;
uniform float Emissive;
uniform bool bTranslucent;
uniform vec3 LayerColor[3];

uniform vec3 CameraPosition;
uniform float Time;
uniform int DirectionalCount;
uniform vec3 DirectionalToLight[4];
uniform vec3 DirectionalIlluminance[4];
uniform int PointCount;
uniform vec3 PointLocation[4];
uniform vec3 PointIntensity[4];
uniform float PointRadius[4];
uniform vec3 AmbientZenith;
uniform vec3 AmbientGround;

const float Pi = 3.14159265;

#if VERTEX_COLOR_MODE == 3
// Three travelling waves; returns the slope of their sum.
vec2 RippleSlope(vec2 P, float T)
{
	vec2 K1 = vec2(1.0, 0.31), K2 = vec2(-0.43, 1.0), K3 = vec2(0.77, -0.69);
	return K1 * cos(dot(P, K1) * 1.0 + T * 1.3) * 0.50
		+ K2 * cos(dot(P, K2) * 1.7 + T * 1.9) * 0.35 * 1.7
		+ K3 * cos(dot(P, K3) * 2.9 + T * 2.7) * 0.20 * 2.9;
}

float Hash(vec2 P)
{
	return fract(sin(dot(P, vec2(127.1, 311.7))) * 43758.5453);
}

float ValueNoise(vec2 P)
{
	vec2 I = floor(P), F = fract(P);
	vec2 U = F * F * (3.0 - 2.0 * F);
	return mix(mix(Hash(I), Hash(I + vec2(1, 0)), U.x), mix(Hash(I + vec2(0, 1)), Hash(I + vec2(1, 1)), U.x), U.y);
}
#endif

void main()
{
	vec3 N = normalize(WorldNormal + vec3(0.0, 0.0, 1e-6));
#if TWO_SIDED
	N = gl_FrontFacing ? N : -N;
#endif
	vec3 Albedo = BaseColor.rgb;
	float Alpha = Opacity;
	float Glint = 1.0;
	float Foam = 0.0;
#if VERTEX_COLOR_MODE == 1
	Albedo *= VertexColor.rgb;
	Alpha *= VertexColor.a;
#elif VERTEX_COLOR_MODE == 2
	float Sum = VertexColor.r + VertexColor.g + VertexColor.b;
	vec3 Layered = (LayerColor[0] * VertexColor.r + LayerColor[1] * VertexColor.g + LayerColor[2] * VertexColor.b) / max(Sum, 1e-3);
	Albedo = Sum > 1e-3 ? Layered : Albedo;
#elif VERTEX_COLOR_MODE == 3
	// Flow map: two phases of ripples carried along the flow, cross-faded so
	// that neither is seen stretching.
	vec2 Flow = VertexColor.rg * 2.0 - 1.0;
	Foam = VertexColor.b;
	Alpha *= VertexColor.a;
	Glint = UV2.x;
	vec2 P = UV0 * 9.0;
	float Phase0 = fract(Time * 0.3);
	float Phase1 = fract(Time * 0.3 + 0.5);
	float W0 = 1.0 - abs(Phase0 * 2.0 - 1.0);
	vec2 Slope = RippleSlope(P - Flow * Phase0 * 2.5, Time) * W0
		+ RippleSlope(P - Flow * Phase1 * 2.5 + vec2(3.7, 1.9), Time) * (1.0 - W0);
	float Strength = 0.08 + 0.14 * clamp(length(Flow), 0.0, 1.0);
	N = normalize(N + vec3(Slope * Strength, 0.0));
	float Pattern = ValueNoise(P * 2.3 - Flow * Time * 1.5) * 0.6 + ValueNoise(P * 5.1 + Flow * Time) * 0.4;
	float FoamMask = smoothstep(0.25, 0.85, Foam * (0.55 + 0.9 * Pattern));
	Albedo = mix(Albedo, vec3(0.85, 0.88, 0.90), FoamMask);
	Alpha = max(Alpha, Alpha * 0.4 + FoamMask * 0.6 * VertexColor.a);
	Foam = FoamMask;
#endif

#if UNLIT
	vec3 Radiance = Albedo * Emissive;
#else
	vec3 Irradiance = mix(AmbientGround, AmbientZenith, N.z * 0.5 + 0.5);
#if SPECULAR
	vec3 V = normalize(CameraPosition - WorldPosition);
	vec3 Specular = vec3(0.0);
	float Shininess = 2.0 / max(Roughness * Roughness, 1e-4) - 2.0;
#endif
	for (int I = 0; I < DirectionalCount; ++I)
	{
		vec3 L = DirectionalToLight[I];
		float NdotL = max(dot(N, L), 0.0);
		Irradiance += DirectionalIlluminance[I] * NdotL;
#if SPECULAR
		vec3 H = normalize(L + V);
		Specular += DirectionalIlluminance[I] * (NdotL * (Shininess + 8.0) / (8.0 * Pi)) * pow(max(dot(N, H), 0.0), Shininess);
#endif
	}
#if POINT_LIGHTS
	for (int I = 0; I < PointCount; ++I)
	{
		vec3 ToLight = PointLocation[I] - WorldPosition;
		float D = length(ToLight);
		float Metres = D * 0.01;
		float Ratio = D / PointRadius[I];
		float Window = clamp(1.0 - Ratio * Ratio * Ratio * Ratio, 0.0, 1.0);
		float Falloff = Window * Window / (Metres * Metres + 1.0);
		Irradiance += PointIntensity[I] * Falloff * max(dot(N, ToLight / max(D, 1e-3)), 0.0);
	}
#endif
	vec3 Radiance = Albedo / Pi * Irradiance;
#endif
	Alpha = clamp(Alpha, 0.0, 1.0);
	vec3 Own = Radiance * Alpha;
	vec3 Through = vec3(1.0 - Alpha);
#if !UNLIT
#if REFLECTIVE
	// Water: a Fresnel share mirrors the sky; the rest is the water's own
	// colour over the bed, which deeper water tints and hides.
	float CosTheta = clamp(dot(N, V), 0.0, 1.0);
	float Grazing = 1.0 - CosTheta;
	float Grazing2 = Grazing * Grazing;
	float F = (0.02 + 0.98 * Grazing2 * Grazing2 * Grazing) * (1.0 - Foam);
	vec3 Tint = BaseColor.rgb / max(max(BaseColor.r, BaseColor.g), max(BaseColor.b, 1e-3));
	Own = ReflectedSky * F + Specular * (0.04 + F) * Glint + Own * (1.0 - F);
	Through = (1.0 - F) * (1.0 - Alpha) * mix(vec3(1.0), Tint * 0.7, smoothstep(0.0, 0.3, Alpha));
#elif SPECULAR
	Own += Specular * 0.04 * Glint * Alpha;
#endif
#endif
	if (!bTranslucent)
	{
		Own = Radiance;
		Through = vec3(0.0);
	}
	// The haze lies over what the surface adds; what shows through carries its own.
	float Covered = 1.0 - dot(Through, vec3(1.0 / 3.0));
	OutColor = vec4(mix(Own, HazeColor * Covered, HazeAmount), 1.0);
	OutTransmit = vec4(Through, 0.0);
}
)";
}

// Makes one triangle from the vertex number alone, with no buffers: corners (-1, -1), (3, -1) and
// (-1, 3) cover the whole clip square, and the parts outside are clipped. SkyClipZ lets the sky
// sit at the far depth, while passes without a depth test use 0, which is valid in either clip
// range.
std::string SkyVertex()
{
	return std::string(Header) + R"(
uniform float SkyClipZ;
out vec2 ClipXY;
void main()
{
	vec2 P = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
	ClipXY = P;
	gl_Position = vec4(P, SkyClipZ, 1.0);
}
)";
}

// ViewRight and ViewUp must come already scaled by the half-angle tangents, so the sum points
// through the pixel once normalised.
std::string SkyFragment()
{
	// This is the one caller that asks for the disc. Its threshold, a cosine of 0.99995, makes a
	// disc of about 0.57 degrees in radius.
	return std::string(Header) + SkyCommon + R"(
in vec2 ClipXY;
out vec4 OutColor;
uniform vec3 ViewForward;
uniform vec3 ViewRight;
uniform vec3 ViewUp;
void main()
{
	vec3 D = normalize(ViewForward + ClipXY.x * ViewRight + ClipXY.y * ViewUp);
	OutColor = vec4(SkyRadiance(D, true), 1.0);
}
)";
}

// For a 1920 x 1080 scene each texel stands for 30 x 30 pixels, sampled at offsets 3.75, 11.25,
// 18.75 and 26.25 both ways. Averaging logarithms keeps a small bright lamp from outweighing the
// rest, and the 1e-6 floor keeps black pixels from giving minus infinity.
std::string MeterFragment()
{
	return std::string(Header) + R"(
uniform sampler2D Scene;
out vec4 OutColor;
// Mean log2 luminance of a 4 x 4 grid of samples over this texel's share of the scene.
void main()
{
	vec2 Size = vec2(textureSize(Scene, 0));
	vec2 Cells = Size / vec2(64.0, 36.0);
	vec2 Origin = floor(gl_FragCoord.xy) * Cells;
	float Sum = 0.0;
	for (int Y = 0; Y < 4; ++Y)
	{
		for (int X = 0; X < 4; ++X)
		{
			vec2 P = Origin + (vec2(X, Y) + 0.5) * Cells * 0.25;
			vec3 C = texelFetch(Scene, ivec2(P), 0).rgb;
			float Luminance = dot(C, vec3(0.2126, 0.7152, 0.0722));
			Sum += log2(max(Luminance, 1e-6));
		}
	}
	OutColor = vec4(Sum / 16.0, 0.0, 0.0, 1.0);
}
)";
}

// The night tint is judged on luminance before exposure, so it depends on how bright the scene is
// and not on how it is exposed: full below 0.3, gone above 6.
std::string TonemapFragment()
{
	// The sRGB curve is applied here, so the target must not have GL's own sRGB conversion
	// enabled, or the picture would be encoded twice.
	return std::string(Header) + R"(
uniform sampler2D Scene;
uniform float Exposure;
out vec4 OutColor;
vec3 Filmic(vec3 X)
{
	X *= 0.6;
	return clamp(X * (2.51 * X + 0.03) / (X * (2.43 * X + 0.59) + 0.14), 0.0, 1.0);
}
vec3 ToSrgb(vec3 C)
{
	return mix(C * 12.92, 1.055 * pow(C, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), C));
}
void main()
{
	vec3 C = texelFetch(Scene, ivec2(gl_FragCoord.xy), 0).rgb;
	// In dim light colours fade to a bluish grey, as eyes see by night; what a
	// lamp lights keeps its colours.
	float Luminance = dot(C, vec3(0.2126, 0.7152, 0.0722));
	float Night = 1.0 - smoothstep(0.3, 6.0, Luminance);
	C = mix(C, Luminance * vec3(0.55, 0.72, 1.2), 0.75 * Night);
	OutColor = vec4(ToSrgb(Filmic(C * Exposure)), 1.0);
}
)";
}

// Canvas coordinates run from the top left with y downwards, so y is flipped. On a 1280 x 720
// canvas, (0, 0) becomes (-1, 1) and (640, 360) becomes (0, 0).
std::string HudVertex()
{
	return std::string(Header) + R"(
layout(location = 0) in vec2 InPosition;
layout(location = 1) in vec4 InColor;
layout(location = 2) in vec2 InGlyphUV;
uniform vec2 CanvasSize;
out vec4 Color;
out vec2 GlyphUV;
void main()
{
	Color = InColor;
	GlyphUV = InGlyphUV;
	gl_Position = vec4(InPosition.x / CanvasSize.x * 2.0 - 1.0, 1.0 - InPosition.y / CanvasSize.y * 2.0, 0.0, 1.0);
}
)";
}

// A negative U marks a quad without a glyph, and all its vertices must carry it, since the value
// is interpolated. Coverage scales only alpha, which suits the source-alpha blending set in
// DrawHud.
std::string HudFragment()
{
	return std::string(Header) + R"(
in vec4 Color;
in vec2 GlyphUV;
uniform sampler2D Glyphs;
out vec4 OutColor;
// Glyphs take their coverage from the atlas; lines (no glyph) cover their quad.
void main()
{
	float Coverage = GlyphUV.x < 0.0 ? 1.0 : texture(Glyphs, GlyphUV).r;
	OutColor = vec4(Color.rgb, Color.a * Coverage);
}
)";
}
}
