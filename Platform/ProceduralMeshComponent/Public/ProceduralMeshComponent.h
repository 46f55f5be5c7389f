// UProceduralMeshComponent: a mesh made of sections uploaded at run time.
//
// Every section keeps its arrays exactly as uploaded (the linear colours and the
// sRGB flag among them); the engine's vertex-buffer view of a section
// (GetProcMeshSection, with its 8-bit colours and its bounds) is made from them
// when asked for.
// Sections created with collision collide as their triangles, through a grid
// over the section, and an in-place update of such a section moves its
// collision too. Simple traces see that collision only with
// bUseComplexAsSimpleCollision. Calls are counted per section for tests.
#pragma once

#include "Components/MeshComponent.h"
#include "CoreMinimal.h"

#include <memory>

class FTriangleGridCollision;

struct FProcMeshTangent
{
	FProcMeshTangent() = default;
	FProcMeshTangent(double X, double Y, double Z)
		: TangentX(X, Y, Z)
	{
	}
	FProcMeshTangent(FVector InTangentX, bool bInFlipTangentY)
		: TangentX(InTangentX)
		, bFlipTangentY(bInFlipTangentY)
	{
	}

	FVector TangentX{1.0, 0.0, 0.0};
	bool bFlipTangentY = false;
};

struct FProcMeshVertex
{
	FVector Position{0.0, 0.0, 0.0};
	FVector Normal{0.0, 0.0, 1.0};
	FProcMeshTangent Tangent;
	FColor Color = FColor(255, 255, 255, 255);
	FVector2D UV0{0.0, 0.0};
	FVector2D UV1{0.0, 0.0};
	FVector2D UV2{0.0, 0.0};
	FVector2D UV3{0.0, 0.0};
};

// The engine's view of a section: one vertex record per vertex and the index
// buffer (indices clamped to the vertices, whole triangles only).
struct FProcMeshSection
{
	TArray<FProcMeshVertex> ProcVertexBuffer;
	TArray<uint32> ProcIndexBuffer;
	FBox SectionLocalBox;
	bool bEnableCollision = false;
	bool bSectionVisible = true;

	void Reset()
	{
		ProcVertexBuffer.Empty();
		ProcIndexBuffer.Empty();
		SectionLocalBox = FBox();
		bEnableCollision = false;
		bSectionVisible = true;
	}
};

// A section's arrays as the last create or update gave them.
struct FProcMeshSectionData
{
	TArray<FVector> Vertices;
	TArray<int32> Triangles;
	TArray<FVector> Normals;
	TArray<FVector2D> UV0;
	TArray<FVector2D> UV1;
	TArray<FVector2D> UV2;
	TArray<FVector2D> UV3;
	TArray<FLinearColor> VertexColors;
	TArray<FProcMeshTangent> Tangents;
	bool bCreateCollision = false;
	bool bSRGBConversion = false;
	bool bSectionVisible = true;
};

struct FProcMeshSectionCallCounts
{
	int32 Creates = 0;
	int32 Updates = 0;
	int32 Clears = 0;
};

class UProceduralMeshComponent : public UMeshComponent
{
	UCLASS_BODY(UProceduralMeshComponent, UMeshComponent)

public:
	UProceduralMeshComponent();
	~UProceduralMeshComponent() override;

	// Creates or replaces a section. Per-vertex arrays may be empty (defaults
	// are used); colours are kept linear, with the flag that says whether their
	// 8-bit form is sRGB-encoded.
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
		const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1,
		const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors,
		const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision, bool bSRGBConversion = false);
	void CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<int32>& Triangles,
		const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
		const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision, bool bSRGBConversion = false);

	// Updates an existing section in place: each given array that has one entry
	// per vertex of the section replaces the section's; one of another length is
	// ignored, so positions change only when the vertex count matches. The
	// triangles stay.
	void UpdateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<FVector>& Normals,
		const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2,
		const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
		bool bSRGBConversion = false);
	void UpdateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices, const TArray<FVector>& Normals,
		const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents,
		bool bSRGBConversion = false);

	// Empties a section, keeping its place; nothing beyond the last section.
	void ClearMeshSection(int32 SectionIndex);
	// Removes every section and its collision.
	void ClearAllMeshSections();
	void SetMeshSectionVisible(int32 SectionIndex, bool bNewVisibility);
	bool IsMeshSectionVisible(int32 SectionIndex) const;
	int32 GetNumSections() const { return Sections.Num(); }
	// Null beyond the last section; an emptied section is still there.
	FProcMeshSection* GetProcMeshSection(int32 SectionIndex);

	bool bUseComplexAsSimpleCollision = true;
	bool bUseAsyncCooking = false;

	// ---- For tests and the renderer ----
	const FProcMeshSectionData* GetSectionData(int32 SectionIndex) const;
	FProcMeshSectionCallCounts GetSectionCallCounts(int32 SectionIndex) const;
	int32 GetClearAllCount() const { return ClearAllCount; }
	// Uploads that named a vertex that does not exist, left a partial triangle,
	// or gave a per-vertex array of another length than the vertices.
	int32 GetMalformedUploadCount() const { return MalformedUploadCount; }

	int32 GetNumMaterials() const override;
	bool TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime, bool bTraceComplex,
		FPrimitiveTraceResult& OutResult) const override;
	FBox GetCollisionBounds() const override;

protected:
	void OnComponentDestroyed(bool bDestroyingHierarchy) override;

private:
	struct FSection;

	FSection& SectionForUpload(int32 SectionIndex);
	FProcMeshSectionCallCounts& CountsFor(int32 SectionIndex);
	static bool AreIndicesSound(const FProcMeshSectionData& Data);
	void CheckUpload(const FProcMeshSectionData& Data, bool bIndicesSound);
	void RebuildCollision(FSection& Section, bool bIndicesSound);

	TArray<std::unique_ptr<FSection>> Sections;
	TArray<FProcMeshSectionCallCounts> CallCounts;
	int32 ClearAllCount = 0;
	int32 MalformedUploadCount = 0;
};
