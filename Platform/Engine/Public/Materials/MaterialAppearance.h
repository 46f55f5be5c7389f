// How a material looks, in the terms of the asset manifest: what a renderer of
// the stand-in draws a surface with.
#pragma once

#include "CoreMinimal.h"

enum EBlendMode : int
{
	BLEND_Opaque,
	BLEND_Masked,
	BLEND_Translucent,
	BLEND_Additive,
};

enum EMaterialShadingModel : int
{
	MSM_Unlit,
	MSM_DefaultLit,
};

// How the vertex colour enters the surface colour.
enum class EMaterialVertexColorUse : uint8
{
	Ignore,
	// Colour times vertex colour, opacity times vertex alpha.
	Multiply,
	// A water surface's flow look: the vertex colours carry flow and foam, not a
	// tint, and its ripples and glint ride on the texture coordinates.
	FlowFoam,
};

// Where a layered material takes its layer weights from.
enum class EMaterialLayerWeights : uint8
{
	None,
	LandscapeLayers,
	VertexColor,
};

struct FMaterialLayerAppearance
{
	FString Name;
	int32 Channel = 0;
	FLinearColor BaseColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
};

struct FMaterialAppearance
{
	EBlendMode BlendMode = BLEND_Opaque;
	EMaterialShadingModel ShadingModel = MSM_DefaultLit;
	bool bTwoSided = false;
	FLinearColor BaseColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
	float Opacity = 1.0f;
	float Roughness = 0.5f;
	FLinearColor Emissive = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
	EMaterialVertexColorUse VertexColor = EMaterialVertexColorUse::Ignore;
	EMaterialLayerWeights LayerWeights = EMaterialLayerWeights::None;
	TArray<FMaterialLayerAppearance> Layers;
};
