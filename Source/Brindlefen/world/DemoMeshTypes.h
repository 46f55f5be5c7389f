// The records the demo basin builds its two meshes from.
#pragma once

#include "CoreMinimal.h"

/**
 * The arrays of one mesh section, filled together and uploaded together. Every
 * vertex appends one element to each of Vertices, Normals, UV0 and VertexColors.
 */
struct FDemoMeshBuffers
{
	/** Local cm. */
	TArray<FVector> Vertices;
	TArray<FVector> Normals;
	/** Three indices per triangle. */
	TArray<int32> Triangles;
	TArray<FVector2D> UV0;
	TArray<FLinearColor> VertexColors;
};

/** The water surface at one grid point; all in local cm. */
struct FDemoWaterSample
{
	double X = 0.0;
	double Y = 0.0;
	/** Water surface height. */
	double Z = 0.0;
	/** Water exists where this is above 0. */
	double ClipDepth = 0.0;
	/** Smoothed bed height at the point. */
	double GroundZ = 0.0;
};
