#pragma once

#include "RenderScene.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class APostProcessVolume;
class UActorComponent;
class ULightComponentBase;
class UWorld;
class UMaterialInterface;
class ULandscapeComponent;
class UProceduralMeshComponent;
class UStaticMesh;

/**
 * Turns a world into the renderer's scene each frame: every visible landscape
 * component, procedural mesh section and static mesh with its material, the
 * directional, point and sky lights, and the exposure of the unbound
 * post-process volumes. It serves the mesh data the renderer asks for while the
 * frame is drawn, so nothing is copied for meshes that did not change.
 */
class FWorldRenderView : public IRenderMeshSource
{
public:
	/** Fills everything but the camera and the HUD; the objects must live until the frame is drawn. */
	void Gather(const UWorld& World, FRenderScene& Out);

	void FillMesh(std::uint64_t Key, FRenderMeshData& Out) const override;

	/** How the renderer shows a material (null: the engine's default surface). */
	static FRenderMaterial MaterialFor(const UMaterialInterface* Material);

private:
	enum class ESourceKind : std::uint8_t
	{
		Landscape,
		ProceduralSection,
		StaticMeshSection,
	};

	struct FSource
	{
		ESourceKind Kind;
		const void* Object;
		std::int32_t Section;
	};

	void GatherComponent(const UActorComponent* Component, FRenderScene& Out);
	void GatherLandscape(const ULandscapeComponent& Component, FRenderScene& Out);
	void GatherProcedural(const UProceduralMeshComponent& Component, FRenderScene& Out);
	void GatherStaticMesh(const class UStaticMeshComponent& Component, FRenderScene& Out);
	void GatherLight(const ULightComponentBase& Light, FRenderScene& Out);
	void GatherExposure(FRenderScene& Out);
	std::int32_t MaterialIndex(const UMaterialInterface* Material, FRenderScene& Out);
	std::int32_t LandscapeMaterialIndex(const UMaterialInterface* Material, FRenderScene& Out);

	std::unordered_map<std::uint64_t, FSource> Sources;
	std::unordered_map<const UMaterialInterface*, std::int32_t> Materials;
	std::unordered_map<const UMaterialInterface*, std::int32_t> LandscapeMaterials;
	std::vector<const APostProcessVolume*> Volumes;
};
