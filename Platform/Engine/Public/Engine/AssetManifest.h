// Filling the loadable assets from the project's asset manifest, once the
// manifest file has been read into entries, and the engine's built-in assets.
#pragma once

#include "CoreMinimal.h"
#include "Engine/StaticMesh.h"
#include "Materials/MaterialAppearance.h"
#include "Math/Box.h"

struct FAssetManifestEntry
{
	// "/Game/Dir/Name.Name".
	FString Path;
	// A material or mesh class: "UMaterial", "Material", "UStaticMesh", ...
	// Material interfaces and instances are registered as materials.
	FString ClassName;

	// Materials.
	FMaterialAppearance Appearance;

	// Static meshes: local bounds (those of the sections when left invalid, a
	// 100 cm cube when there are none), one material path per slot, and the
	// sections.
	FBox Bounds;
	TArray<FString> MaterialPaths;
	TArray<FStaticMeshSectionData> Sections;
};

// Registers every well-formed entry; each path names one new object, replacing
// what the path named before. An entry with a malformed path, a class that is
// neither a material nor a mesh, a path given earlier in the list, or a mesh
// material that is not a registered material is reported in OutErrors (one line
// each) and skipped. True when nothing was reported.
bool RegisterManifestAssets(const TArray<FAssetManifestEntry>& Entries, TArray<FString>* OutErrors = nullptr);

// The engine's own assets, present unless a test removes them:
// "/Engine/BasicShapes/Cube.Cube" (a 100 cm cube centred on its origin, with
// "/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial") and
// "/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial".
void RegisterEngineDefaultAssets();
