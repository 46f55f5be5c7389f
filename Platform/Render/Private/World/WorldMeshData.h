#pragma once

#include "RenderScene.h"

class ULandscapeComponent;
struct FProcMeshSectionData;
struct FStaticMeshSectionData;

/**
 * A landscape component as a lattice in world space: heights over its world Z,
 * normals across the edges into its neighbours, its paint layer weights as the
 * vertex colours' red, green and blue.
 */
void FillLandscapeMesh(const ULandscapeComponent& Component, FRenderMeshData& Out);

/** A procedural section as uploaded, its colours in the 8-bit form the engine keeps. */
void FillProceduralMesh(const FProcMeshSectionData& Data, FRenderMeshData& Out);

void FillStaticMesh(const FStaticMeshSectionData& Data, FRenderMeshData& Out);
