#include "MeshSectionBuffers.h"
#include "NativeRiverReach.h"
#include "ProceduralMeshComponent.h"

void ANativeRiverReach::UploadMeshSection(
	const FMeshSectionBuffers& Buffers, UProceduralMeshComponent* Mesh, int32 SectionIndex, bool bCreateCollision)
{
	if (Buffers.Triangles.IsEmpty())
	{
		Mesh->ClearMeshSection(SectionIndex);
		return;
	}
	// A texture channel goes up only when it covers every vertex; the third only with the second.
	static const TArray<FVector2D> NoUVs;
	const int32 VertexCount = Buffers.Vertices.Num();
	const bool bUV2 = Buffers.UV2.Num() == VertexCount;
	const bool bUV1 = bUV2 || Buffers.UV1.Num() == VertexCount;
	Mesh->CreateMeshSection_LinearColor(SectionIndex, Buffers.Vertices, Buffers.Triangles, Buffers.Normals,
		Buffers.UV0, bUV1 ? Buffers.UV1 : NoUVs, bUV2 ? Buffers.UV2 : NoUVs, NoUVs, Buffers.VertexColors,
		TArray<FProcMeshTangent>(), bCreateCollision, false);
}
