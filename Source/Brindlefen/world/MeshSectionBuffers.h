#pragma once

#include "CoreMinimal.h"

/** The arrays of one procedural mesh section before upload. */
struct FMeshSectionBuffers
{
	/** Positions in the reach's frame, which is the world's, cm. */
	TArray<FVector> Vertices;
	TArray<FVector> Normals;
	TArray<FVector2D> UV0;
	/** Uploaded only when it has one entry per vertex. */
	TArray<FVector2D> UV1;
	/** Uploaded only when it has one entry per vertex. */
	TArray<FVector2D> UV2;
	TArray<FLinearColor> VertexColors;
	/** Vertex indices, three per triangle. */
	TArray<int32> Triangles;
};
