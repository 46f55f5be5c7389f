// Filling the loadable assets from the project's asset manifest, once the
// manifest file has been read into entries, and the engine's built-in assets.
#pragma once

#include "CoreMinimal.h"
#include "Engine/StaticMesh.h"
#include "Math/Box.h"

struct FAssetManifestEntry
{
	// "/Game/Dir/Name.Name".
	FString Path;
	// "StaticMesh" or "Material" (also "MaterialInterface" and "MaterialInstance",
	// which are registered as materials).
	FString ClassName;

	// Static meshes: local bounds (a 100 cm cube when left invalid), the shape a
	// renderer draws, and the material path of slot 0 (optional).
	FBox LocalBounds;
	EStaticMeshPreviewShape Shape = EStaticMeshPreviewShape::Box;
	FString MaterialPath;

	// Materials: how a renderer shows them.
	FLinearColor BaseColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
	bool bTranslucent = false;
	bool bUsesVertexColor = false;
};

// Registers every well-formed entry; each path names one new object. An entry
// with a malformed path, an unknown class, a path already given earlier in the
// list, or a mesh material that is not a registered material is reported in
// OutErrors (one line each) and skipped. True when nothing was reported.
bool RegisterManifestAssets(const TArray<FAssetManifestEntry>& Entries, TArray<FString>* OutErrors = nullptr);

// The engine's own assets, present unless a test removes them:
// "/Engine/BasicShapes/Cube.Cube" (a 100 cm cube centred on its origin) and
// "/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial".
void RegisterEngineDefaultAssets();
