#pragma once

#include "MeshGeometry.h"
#include "PrettyJson.h"

#include <string>
#include <vector>

struct FMeshAsset
{
    std::string Path;
    std::string Material;  // material of its one section
    FMeshGeometry Geometry;
};

// The manifest lists every asset a loader may ask for by path: the authored
// materials as they stand, and the meshes with their geometry. Paths in
// Without are left out; naming one that is not there is an error, so a test
// cannot silently remove nothing.
FJson BuildAssetManifest(const FJson& Materials, const std::vector<FMeshAsset>& Meshes,
                         const std::vector<std::string>& Without);
