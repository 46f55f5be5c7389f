/*
 * Turns the game world into the renderer's scene once per frame and later supplies the geometry of
 * the meshes it listed. Gathering walks the actors, lists meshes, materials and lights, and merges
 * the exposure settings last, when the volumes are all known. Meshes go out as a key, a revision,
 * a transform and a material index; the source map remembers which object and section a key stands
 * for, and FillMesh builds the vertices from there. That map holds pointers from the latest
 * Gather, so FillMesh must run while those objects still live.
 */
#include "WorldRenderView.h"

#include "WorldMeshData.h"

#include "Components/DirectionalLightComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/SkyLightComponent.h"
#include "Components/StaticMeshComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/PointLight.h"
#include "Engine/PostProcessVolume.h"
#include "Engine/SkyLight.h"
#include "Engine/StaticMesh.h"
#include "Engine/World.h"
#include "LandscapeComponent.h"
#include "LandscapeProxy.h"
#include "Materials/Material.h"
#include "ProceduralMeshComponent.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A key names one mesh for the renderer's cache: the object's serial number,
// which no later object reuses, and what within the object.
constexpr std::uint64_t LandscapeSub = 0xFFFF;
constexpr std::uint64_t StaticMeshSub = 0x8000;

std::uint64_t KeyOf(const UObject& Object, std::uint64_t Sub)
{
	// The serial number goes through 32 unsigned bits first so that a negative one cannot spread
	// its sign over the upper bits. Serial 5 with section 2 gives 0x50002. Sub must fit in 16 bits
	// or it would alter the serial part.
	return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Object.GetSerialNumber())) << 16) | Sub;
}

FRenderColor ToRender(const FLinearColor& C)
{
	return {C.R, C.G, C.B, C.A};
}

FRenderVec3 ToRender(const FVector& V)
{
	return {static_cast<float>(V.X), static_cast<float>(V.Y), static_cast<float>(V.Z)};
}

FRenderTransform ToRender(const FTransform& T)
{
	FRenderTransform Out;
	// The transformed unit axes become the columns and the location the fourth column, so rotation
	// and scale are both carried. A uniform scale of 2 at (10, 0, 0) gives the first row 2, 0, 0,
	// 10.
	const FVector Axes[3] = {T.TransformVector(FVector(1.0, 0.0, 0.0)), T.TransformVector(FVector(0.0, 1.0, 0.0)),
		T.TransformVector(FVector(0.0, 0.0, 1.0))};
	const FVector Origin = T.GetLocation();
	for (int Row = 0; Row < 3; ++Row)
	{
		for (int Column = 0; Column < 3; ++Column)
		{
			Out.M[Row][Column] = static_cast<float>(Axes[Column][Row]);
		}
		Out.M[Row][3] = static_cast<float>(Origin[Row]);
	}
	return Out;
}

/** Visible in the game: the component and every parent shown, the owner not hidden. */
bool IsShown(const USceneComponent& Component)
{
	const AActor* Owner = Component.GetOwner();
	if (Owner != nullptr && Owner->IsHidden())
	{
		return false;
	}
	for (const USceneComponent* C = &Component; C != nullptr; C = C->GetAttachParent())
	{
		if (!C->IsVisible() || !IsValid(C))
		{
			return false;
		}
	}
	return true;
}

/** The engine's point light intensity in candela from its units. */
float Candela(const UPointLightComponent& Light)
{
	constexpr float Pi = 3.14159265f;
	// Worked values: 1257 lumens give about 100 candela, 625 unitless give 1, and an EV of 3 gives
	// 8 * 0.125 = 1. Other units pass through as candela.
	switch (Light.IntensityUnits)
	{
	case ELightUnits::Lumens: return Light.Intensity / (4.f * Pi);
	case ELightUnits::Unitless: return Light.Intensity / 625.f;
	case ELightUnits::EV: return std::exp2(Light.Intensity) * 0.125f;
	default: return Light.Intensity;
	}
}
}

FRenderMaterial FWorldRenderView::MaterialFor(const UMaterialInterface* Material)
{
	if (Material == nullptr)
	{
		Material = UMaterial::GetDefaultMaterial(MD_Surface);
	}
	const FMaterialAppearance& A = Material->Appearance;
	FRenderMaterial M;
	M.BaseColor = ToRender(A.BaseColor);
	M.Opacity = A.Opacity;
	M.Roughness = A.Roughness;
	M.bTranslucent = A.BlendMode == BLEND_Translucent || A.BlendMode == BLEND_Additive;
	M.bUnlit = A.ShadingModel == MSM_Unlit;
	M.bTwoSided = A.bTwoSided;
	// An unlit surface glows with its colour times the emissive strength; one
	// that names none shows its colour as it is.
	const float Emissive = std::max({A.Emissive.R, A.Emissive.G, A.Emissive.B});
	M.Emissive = Emissive > 0.f ? Emissive : 1.f;
	switch (A.VertexColor)
	{
	case EMaterialVertexColorUse::Multiply: M.VertexColor = ERenderVertexColor::Multiply; break;
	case EMaterialVertexColorUse::FlowFoam: M.VertexColor = ERenderVertexColor::FlowFoam; break;
	case EMaterialVertexColorUse::Ignore: M.VertexColor = ERenderVertexColor::Ignore; break;
	}
	// Layer weights replace the vertex colour use chosen above. Only channels 0 to 2 have a place
	// in M.Layers, so layers naming another channel are skipped, and of two layers on one channel
	// the later wins.
	if (A.LayerWeights != EMaterialLayerWeights::None)
	{
		M.VertexColor = ERenderVertexColor::LayerWeights;
		for (const FMaterialLayerAppearance& Layer : A.Layers)
		{
			if (Layer.Channel >= 0 && Layer.Channel < 3)
			{
				M.Layers[Layer.Channel] = ToRender(Layer.BaseColor);
			}
		}
	}
	return M;
}

void FWorldRenderView::Gather(const UWorld& World, FRenderScene& Out)
{
	// The material maps hold indices into Out.Materials, so they must be emptied together with the
	// scene; a kept entry would name a slot of the previous frame. Clearing Sources likewise drops
	// pointers to objects that may be gone.
	Sources.clear();
	Materials.clear();
	LandscapeMaterials.clear();
	Volumes.clear();
	Out.Reset();
	Out.Source = this;
	Out.TimeSeconds = World.GetTimeSeconds();
	// One walk over the actors per frame, for the meshes, the lights and the exposure.
	for (const AActor* Actor : World.GetActorsInSpawnOrder())
	{
		if (!IsValid(Actor))
		{
			continue;
		}
		// A volume's settings apply whether or not the volume is shown.
		if (const auto* Volume = Cast<const APostProcessVolume>(Actor))
		{
			if (Volume->bUnbound && Volume->bEnabled && Volume->BlendWeight > 0.f)
			{
				Volumes.push_back(Volume);
			}
		}
		if (Actor->IsHidden())
		{
			continue;
		}
		for (const UActorComponent* Component : Actor->GetComponents())
		{
			GatherComponent(Component, Out);
		}
	}
	GatherExposure(Out);
}

void FWorldRenderView::GatherComponent(const UActorComponent* Component, FRenderScene& Out)
{
	if (const auto* Light = Cast<const ULightComponentBase>(Component))
	{
		if (Light->bAffectsWorld && IsShown(*Light))
		{
			GatherLight(*Light, Out);
		}
		return;
	}
	const auto* Scene = Cast<const USceneComponent>(Component);
	if (Scene == nullptr || !Scene->IsRegistered() || !IsShown(*Scene))
	{
		return;
	}
	if (const auto* Landscape = Cast<const ULandscapeComponent>(Scene))
	{
		GatherLandscape(*Landscape, Out);
	}
	else if (const auto* Procedural = Cast<const UProceduralMeshComponent>(Scene))
	{
		GatherProcedural(*Procedural, Out);
	}
	else if (const auto* Static = Cast<const UStaticMeshComponent>(Scene))
	{
		GatherStaticMesh(*Static, Out);
	}
}

void FWorldRenderView::GatherLandscape(const ULandscapeComponent& Component, FRenderScene& Out)
{
	const int32 Side = Component.ComponentSizeQuads + 1;
	// The later fill divides by the quad count and indexes Heights without bounds checks, so a
	// component that fails here must not reach the source map.
	if (Component.ComponentSizeQuads <= 0 || Component.Heights.Num() != Side * Side)
	{
		return;
	}
	const ALandscapeProxy* Proxy = Component.GetLandscapeProxy();
	const UMaterialInterface* Material = Proxy != nullptr ? Proxy->GetLandscapeMaterial() : nullptr;
	const std::uint64_t Key = KeyOf(Component, LandscapeSub);
	Sources[Key] = {ESourceKind::Landscape, &Component, 0};
	// The vertices are filled in world space, so the mesh gets a default transform and not the
	// component's, which would move them twice.
	Out.Meshes.push_back({Key, 1, FRenderTransform{}, LandscapeMaterialIndex(Material, Out)});
}

void FWorldRenderView::GatherProcedural(const UProceduralMeshComponent& Component, FRenderScene& Out)
{
	const FRenderTransform Transform = ToRender(Component.GetComponentTransform());
	const std::uint64_t ClearAll = static_cast<std::uint64_t>(Component.GetClearAllCount());
	// The limit keeps the section number below StaticMeshSub and inside the key's 16 bits.
	for (int32 Section = 0; Section < Component.GetNumSections() && Section < 0x8000; ++Section)
	{
		const FProcMeshSectionData* Data = Component.GetSectionData(Section);
		if (Data == nullptr || !Data->bSectionVisible || Data->Triangles.Num() < 3)
		{
			continue;
		}
		// Every create, update and clear of the section counts, so the sum changes with its data.
		const FProcMeshSectionCallCounts Calls = Component.GetSectionCallCounts(Section);
		// ClearAll sits from bit 40 up, so clearing the whole component changes the revision
		// whatever the section's own counts do: one such clear and five calls give 2^40 + 5.
		const std::uint64_t Revision = (ClearAll << 40) + static_cast<std::uint64_t>(Calls.Creates + Calls.Updates + Calls.Clears);
		const std::uint64_t Key = KeyOf(Component, static_cast<std::uint64_t>(Section));
		Sources[Key] = {ESourceKind::ProceduralSection, &Component, Section};
		Out.Meshes.push_back({Key, Revision, Transform, MaterialIndex(Component.GetMaterial(Section), Out)});
	}
}

void FWorldRenderView::GatherStaticMesh(const UStaticMeshComponent& Component, FRenderScene& Out)
{
	const UStaticMesh* Mesh = Component.GetStaticMesh();
	if (Mesh == nullptr)
	{
		return;
	}
	const FRenderTransform Transform = ToRender(Component.GetComponentTransform());
	for (int32 Section = 0; Section < Mesh->Sections.Num() && Section < 0x4000; ++Section)
	{
		const FStaticMeshSectionData& Data = Mesh->Sections[Section];
		if (Data.Triangles.Num() < 3)
		{
			continue;
		}
		// The key comes from the mesh, not the component, so components sharing a mesh share one
		// key and differ only in transform and material. Writing Sources again then stores the
		// same value.
		const std::uint64_t Key = KeyOf(*Mesh, StaticMeshSub | static_cast<std::uint64_t>(Section));
		Sources[Key] = {ESourceKind::StaticMeshSection, Mesh, Section};
		Out.Meshes.push_back({Key, 1, Transform, MaterialIndex(Component.GetMaterial(Data.MaterialIndex), Out)});
	}
}

void FWorldRenderView::GatherLight(const ULightComponentBase& Light, FRenderScene& Out)
{
	const FRenderColor Color = ToRender(Light.GetLightColor());
	if (const auto* Directional = Cast<const UDirectionalLightComponent>(&Light))
	{
		FRenderDirectionalLight L;
		L.Direction = ToRender(Directional->GetForwardVector());
		L.Color = Color;
		L.Intensity = Directional->Intensity;
		L.bAtmosphereSunLight = Directional->bAtmosphereSunLight;
		L.AtmosphereIndex = Directional->AtmosphereSunLightIndex;
		const FLinearColor& Disc = Directional->AtmosphereSunDiskColorScale;
		L.DiscScale = std::max({Disc.R, Disc.G, Disc.B});
		Out.DirectionalLights.push_back(L);
	}
	else if (const auto* Point = Cast<const UPointLightComponent>(&Light))
	{
		// The renderer takes lumens: 4 pi per candela.
		Out.PointLights.push_back({ToRender(Point->GetComponentLocation()), Color, Candela(*Point) * 4.f * 3.14159265f, Point->AttenuationRadius});
	}
	else if (const auto* Sky = Cast<const USkyLightComponent>(&Light); Sky != nullptr && !Out.SkyLight.bPresent)
	{
		// The first shown sky light in the walk wins; later ones fail the bPresent test above and
		// are ignored.
		Out.SkyLight = {true, Sky->Intensity, Color};
	}
}

void FWorldRenderView::GatherExposure(FRenderScene& Out)
{
	// Unbound, enabled volumes in rising priority: later ones override earlier ones.
	std::stable_sort(Volumes.begin(), Volumes.end(), [](const APostProcessVolume* A, const APostProcessVolume* B) { return A->Priority < B->Priority; });
	// Starting from defaults, a volume replaces just the fields it overrides. If priority 0 sets
	// bias 1 and minimum 0.5, and priority 5 sets only bias 2, the result is bias 2 with minimum
	// 0.5. The sort is stable, so at equal priority the later spawned volume wins.
	FRenderExposure& E = Out.Exposure;
	E = FRenderExposure{};
	for (const APostProcessVolume* Volume : Volumes)
	{
		const FPostProcessSettings& S = Volume->Settings;
		if (S.bOverride_AutoExposureMethod)
		{
			E.Method = S.AutoExposureMethod == AEM_Manual ? ERenderExposureMethod::Manual
				: S.AutoExposureMethod == AEM_Basic ? ERenderExposureMethod::Basic
													  : ERenderExposureMethod::Histogram;
		}
		if (S.bOverride_AutoExposureBias) E.Bias = S.AutoExposureBias;
		if (S.bOverride_AutoExposureMinBrightness) E.MinBrightness = S.AutoExposureMinBrightness;
		if (S.bOverride_AutoExposureMaxBrightness) E.MaxBrightness = S.AutoExposureMaxBrightness;
		if (S.bOverride_AutoExposureLowPercent) E.LowPercent = S.AutoExposureLowPercent;
		if (S.bOverride_AutoExposureHighPercent) E.HighPercent = S.AutoExposureHighPercent;
		if (S.bOverride_AutoExposureSpeedUp) E.SpeedUp = S.AutoExposureSpeedUp;
		if (S.bOverride_AutoExposureSpeedDown) E.SpeedDown = S.AutoExposureSpeedDown;
	}
}

std::int32_t FWorldRenderView::MaterialIndex(const UMaterialInterface* Material, FRenderScene& Out)
{
	// The proposed index is the current size, the very slot the push below fills. For a known
	// material the stored index comes back and nothing is added. Null is a key like the others and
	// gets the default material's look.
	const auto [It, bNew] = Materials.try_emplace(Material, static_cast<std::int32_t>(Out.Materials.size()));
	if (bNew)
	{
		Out.Materials.push_back(MaterialFor(Material));
	}
	return It->second;
}

std::int32_t FWorldRenderView::LandscapeMaterialIndex(const UMaterialInterface* Material, FRenderScene& Out)
{
	// A separate map is needed because the same material can end with a different vertex colour
	// use on a landscape than on a mesh. Both maps number into the same Out.Materials.
	const auto [It, bNew] = LandscapeMaterials.try_emplace(Material, static_cast<std::int32_t>(Out.Materials.size()));
	if (bNew)
	{
		FRenderMaterial M = MaterialFor(Material);
		// A landscape carries its paint layer weights as its vertex colours.
		if (Material != nullptr && Material->Appearance.LayerWeights == EMaterialLayerWeights::LandscapeLayers)
		{
			M.VertexColor = ERenderVertexColor::LayerWeights;
		}
		else if (M.VertexColor == ERenderVertexColor::LayerWeights)
		{
			// This material takes layer weights, but not landscape ones, so the paint weights in
			// the colours must not be read as its own.
			M.VertexColor = ERenderVertexColor::Ignore;
		}
		Out.Materials.push_back(M);
	}
	return It->second;
}

void FWorldRenderView::FillMesh(std::uint64_t Key, FRenderMeshData& Out) const
{
	// A key that the latest Gather did not list leaves Out as it was.
	const auto Found = Sources.find(Key);
	if (Found == Sources.end())
	{
		return;
	}
	const FSource& S = Found->second;
	switch (S.Kind)
	{
	case ESourceKind::Landscape:
		FillLandscapeMesh(*static_cast<const ULandscapeComponent*>(S.Object), Out);
		break;
	case ESourceKind::ProceduralSection:
		// The section is looked up anew, since only its number was kept; if it no longer exists,
		// nothing is filled.
		if (const FProcMeshSectionData* Data = static_cast<const UProceduralMeshComponent*>(S.Object)->GetSectionData(S.Section))
		{
			FillProceduralMesh(*Data, Out);
		}
		break;
	case ESourceKind::StaticMeshSection:
		// The gather loop bounded this section number and it is not checked again, so the mesh
		// must keep its sections until the fill.
		FillStaticMesh(static_cast<const UStaticMesh*>(S.Object)->Sections[S.Section], Out);
		break;
	}
}
