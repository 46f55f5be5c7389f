#pragma once

#include <cstdint>
#include <string>
#include <vector>

/**
 * What one frame shows, in the engine's frame: centimetres, X forward, Y right,
 * Z up. The world view fills it each frame; the renderer keeps the GPU copies of
 * the meshes and asks for a mesh's data only when its revision changes.
 */

struct FRenderVec2
{
	float X = 0.f;
	float Y = 0.f;
};

struct FRenderVec3
{
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;
};

/** Linear RGBA. */
struct FRenderColor
{
	float R = 0.f;
	float G = 0.f;
	float B = 0.f;
	float A = 1.f;
};

/** How a material reads the vertex colours of a mesh. */
enum class ERenderVertexColor : std::uint8_t
{
	Ignore,
	/** Tints the base colour; alpha scales the opacity. */
	Multiply,
	/** RGB are the weights of the three layer colours. */
	LayerWeights,
	/** RG a flow direction mapped from -1..1 to 0..1, B foam, A opacity; UV0 drives the ripples, UV2.x the glint. */
	FlowFoam,
};

struct FRenderMaterial
{
	FRenderColor BaseColor{0.5f, 0.5f, 0.5f, 1.f};
	float Opacity = 1.f;
	float Roughness = 0.8f;
	/** Strength of an unlit material's colour. */
	float Emissive = 1.f;
	bool bTranslucent = false;
	bool bUnlit = false;
	bool bTwoSided = false;
	ERenderVertexColor VertexColor = ERenderVertexColor::Ignore;
	FRenderColor Layers[3];
};

/** Vertex and index data of one mesh, as the engine holds it after upload. */
struct FRenderMeshData
{
	std::vector<FRenderVec3> Positions;
	std::vector<FRenderVec3> Normals;
	/** 8-bit RGBA as the engine stores vertex colours, R in the lowest byte. Empty: white. */
	std::vector<std::uint32_t> Colors;
	std::vector<FRenderVec2> UV0;
	std::vector<FRenderVec2> UV2;
	std::vector<std::uint32_t> Indices;

	/** Empties every array and keeps its capacity. */
	void Reset();
};

/** Fills mesh data on request; the world view implements it. */
class IRenderMeshSource
{
public:
	virtual ~IRenderMeshSource() = default;
	virtual void FillMesh(std::uint64_t Key, FRenderMeshData& Out) const = 0;
};

/** Row-major 3 x 4 affine transform from mesh space to world space. */
struct FRenderTransform
{
	float M[3][4] = {{1.f, 0.f, 0.f, 0.f}, {0.f, 1.f, 0.f, 0.f}, {0.f, 0.f, 1.f, 0.f}};
};

struct FRenderMeshItem
{
	/** Stable identity of the mesh data (a component's section, a static mesh asset). */
	std::uint64_t Key = 0;
	/** Changes whenever the data behind Key changes. */
	std::uint64_t Revision = 0;
	FRenderTransform Transform;
	std::int32_t Material = 0;
};

struct FRenderCamera
{
	FRenderVec3 Location;
	/** Degrees, as the engine's rotator. */
	float Pitch = 0.f;
	float Yaw = 0.f;
	float Roll = 0.f;
	/** Horizontal field of view, degrees. */
	float FovDegrees = 90.f;
	float NearClip = 10.f;
	float FarClip = 300000.f;
};

struct FRenderDirectionalLight
{
	/** Unit direction in which the light travels. */
	FRenderVec3 Direction{0.f, 0.f, -1.f};
	FRenderColor Color{1.f, 1.f, 1.f, 1.f};
	/** Lux. */
	float Intensity = 0.f;
	/** Lights the sky and shows a sun disc. */
	bool bAtmosphereSunLight = false;
	/** 0 for the sun; a higher index (the moon) lights a much dimmer sky. */
	int AtmosphereIndex = 0;
	float DiscScale = 1.f;
};

struct FRenderPointLight
{
	FRenderVec3 Location;
	FRenderColor Color{1.f, 1.f, 1.f, 1.f};
	/** Lumens. */
	float Intensity = 0.f;
	/** Centimetres. */
	float AttenuationRadius = 1000.f;
};

struct FRenderSkyLight
{
	bool bPresent = false;
	float Intensity = 1.f;
	FRenderColor Color{1.f, 1.f, 1.f, 1.f};
};

enum class ERenderExposureMethod : std::uint8_t
{
	Histogram,
	Basic,
	Manual,
};

/** The auto-exposure settings in effect; brightness values are EV100. */
struct FRenderExposure
{
	ERenderExposureMethod Method = ERenderExposureMethod::Histogram;
	float Bias = 1.f;
	float MinBrightness = -10.f;
	float MaxBrightness = 20.f;
	float LowPercent = 10.f;
	float HighPercent = 90.f;
	float SpeedUp = 3.f;
	float SpeedDown = 1.f;
};

struct FRenderHudLine
{
	float X0 = 0.f;
	float Y0 = 0.f;
	float X1 = 0.f;
	float Y1 = 0.f;
	FRenderColor Color;
	float Thickness = 1.f;
};

struct FRenderHudText
{
	std::string Text;
	FRenderColor Color;
	/** Top left of the text's line, canvas pixels. */
	float X = 0.f;
	float Y = 0.f;
	float Scale = 1.f;
	/** Height of the font's line at scale 1, pixels. */
	float FontHeight = 12.f;
};

/** The canvas's recorded draw calls, in canvas pixels (origin top left). */
struct FRenderHud
{
	float CanvasWidth = 0.f;
	float CanvasHeight = 0.f;
	std::vector<FRenderHudLine> Lines;
	std::vector<FRenderHudText> Texts;
};

struct FRenderScene
{
	const IRenderMeshSource* Source = nullptr;
	FRenderCamera Camera;
	std::vector<FRenderMaterial> Materials;
	std::vector<FRenderMeshItem> Meshes;
	std::vector<FRenderDirectionalLight> DirectionalLights;
	std::vector<FRenderPointLight> PointLights;
	FRenderSkyLight SkyLight;
	FRenderExposure Exposure;
	FRenderHud Hud;
	/** Game seconds; moves the water's ripples. */
	double TimeSeconds = 0.0;

	/** Empties the per-frame lists and keeps their capacity. */
	void Reset();
};
