/*
 * Keeps the uploaded arrays of each mesh section and answers vertex views, line traces and
 * collision bounds from them. Creates and in-place updates write the arrays and mark the section's
 * view stale; the triangle grid is rebuilt at once, the view only when next asked for. Index lists
 * that name missing vertices or end in a partial triangle are stored as given, while collision and
 * view work on clamped, whole triangles. Traces run in component space, and the nearest hit over
 * all sections is carried back to world space. A section's grid must be rebuilt whenever its
 * positions change, because it holds triangle numbers and cell heights, not vertices.
 */
#include "ProceduralMeshComponent.h"

#include "HAL/MemoryCopy.h"
#include "TriangleGridCollision.h"

#include <cstdio>
#include <type_traits>

struct UProceduralMeshComponent::FSection
{
	FProcMeshSectionData Data;
	FTriangleGridCollision Grid;
	// The indices the collision uses: the uploaded ones when they are sound,
	// else a clamped copy with whole triangles only.
	TArray<int32> SafeIndices;
	bool bUploadedIndicesSound = true;
	// A cache of Data in vertex-record form. Edits a caller makes to it never reach Data and are
	// lost at the next rebuild.
	FProcMeshSection View;
	bool bViewDirty = true;

	// Grid building and tracing both take their indices from here, because the grid stores
	// triangle numbers that only mean something in the list it was built from.
	const int32* CollisionIndices() const { return bUploadedIndicesSound ? Data.Triangles.GetData() : SafeIndices.GetData(); }
	int32 NumCollisionIndices() const
	{
		return bUploadedIndicesSound ? Data.Triangles.Num() : SafeIndices.Num();
	}
};

namespace
{
	// With no vertices the result is a default box, which is not valid, rather than a point at the
	// origin.
	FBox BoundsOf(const TArray<FVector>& Vertices)
	{
		FBox Box;
		const FVector* Data = Vertices.GetData();
		const int32 Count = Vertices.Num();
		if (Count == 0)
		{
			return Box;
		}
		FVector Min = Data[0];
		FVector Max = Data[0];
		for (int32 Index = 1; Index < Count; ++Index)
		{
			Min = Min.ComponentMin(Data[Index]);
			Max = Max.ComponentMax(Data[Index]);
		}
		return FBox(Min, Max);
	}

	/** Dest becomes a copy of Source; true when every index names one of NumVertices vertices. */
	bool CopyIndices(const TArray<int32>& Source, int32 NumVertices, TArray<int32>& Dest)
	{
		const int32 Count = Source.Num();
		// For the same array, resetting Dest would throw away the values about to be read, so the
		// loop then only checks them.
		if (&Source != &Dest)
		{
			Dest.Reset(Count);
			Dest.AddUninitialized(Count);
		}
		const int32* From = Source.GetData();
		int32* To = Dest.GetData();
		bool bInRange = true;
		for (int32 Item = 0; Item < Count; ++Item)
		{
			To[Item] = From[Item];
			// One unsigned comparison covers both ends of the range: -1 becomes 4294967295, which
			// is not below any vertex count. The loop runs on after a bad index so that the copy
			// is complete.
			bInRange &= static_cast<uint32>(From[Item]) < static_cast<uint32>(NumVertices);
		}
		return bInRange;
	}

	/**
	 * An array this large outgrows the caches on its way in anyway; streamed
	 * past them, its destination lines are not read in before being overwritten.
	 */
	constexpr SIZE_T StreamedCopyMinBytes = SIZE_T(1) << 20;

	/** Dest becomes a copy of Source, keeping its allocation when that is large enough. */
	template <typename T>
	void CopyArray(const TArray<T>& Source, TArray<T>& Dest)
	{
		// The streamed path copies raw bytes and runs no constructors or assignments.
		static_assert(std::is_trivially_copyable_v<T>);
		const SIZE_T Bytes = sizeof(T) * static_cast<SIZE_T>(Source.Num());
		// With 16-byte elements the streamed path starts at 65536 of them. Copying an array onto
		// itself must also stay on this path, since the Reset below would empty the source.
		if (Bytes < StreamedCopyMinBytes || &Source == &Dest)
		{
			Dest = Source;
			return;
		}
		Dest.Reset(Source.Num());
		Dest.AddUninitialized(Source.Num());
		FMemory::StreamingMemcpy(Dest.GetData(), Source.GetData(), Bytes);
	}

	// An empty array fits any vertex count, because readers put defaults in its place.
	template <typename T>
	bool LengthFits(const TArray<T>& Array, int32 NumVertices)
	{
		return Array.Num() == 0 || Array.Num() == NumVertices;
	}

	// Returns a reference, so Default has to outlive the use of the result. An array that is too
	// short gives its own entries first: with 3 normals for 5 vertices, vertices 3 and 4 get
	// Default.
	template <typename T>
	const T& Pick(const TArray<T>& Array, int32 Index, const T& Default)
	{
		return Index < Array.Num() ? Array.GetData()[Index] : Default;
	}
}

UProceduralMeshComponent::UProceduralMeshComponent() = default;

// Defined here, where FSection is complete, because destroying the unique_ptr elements needs the
// whole type.
UProceduralMeshComponent::~UProceduralMeshComponent() = default;

// Needs an index of 0 or more. Gaps are filled with empty sections, so a first upload to section 3
// also makes sections 0 to 2, and Sections never holds a null pointer.
UProceduralMeshComponent::FSection& UProceduralMeshComponent::SectionForUpload(int32 SectionIndex)
{
	while (Sections.Num() <= SectionIndex)
	{
		Sections.Add(std::make_unique<FSection>());
	}
	return *Sections[SectionIndex];
}

// Counts live apart from Sections so that they survive clearing and can record calls for sections
// that do not exist. The reference holds only until the array grows again.
FProcMeshSectionCallCounts& UProceduralMeshComponent::CountsFor(int32 SectionIndex)
{
	if (CallCounts.Num() <= SectionIndex)
	{
		CallCounts.SetNum(SectionIndex + 1);
	}
	return CallCounts[SectionIndex];
}

// Used after an update, where the triangles are the stored ones and no copy pass has checked them.
// An empty triangle list is sound.
bool UProceduralMeshComponent::AreIndicesSound(const FProcMeshSectionData& Data)
{
	const int32 NumVertices = Data.Vertices.Num();
	bool bInRange = true;
	for (const int32 Index : Data.Triangles)
	{
		bInRange &= Index >= 0 && Index < NumVertices;
	}
	return bInRange && Data.Triangles.Num() % 3 == 0;
}

// Only reports: the upload stays stored as it came. Every malformed upload is counted, but just
// the first one of a component is printed, so a mesh uploaded each frame does not flood stderr.
void UProceduralMeshComponent::CheckUpload(const FProcMeshSectionData& Data, bool bIndicesSound)
{
	const int32 NumVertices = Data.Vertices.Num();
	const bool bSound = bIndicesSound && LengthFits(Data.Normals, NumVertices) && LengthFits(Data.UV0, NumVertices) &&
		LengthFits(Data.UV1, NumVertices) && LengthFits(Data.UV2, NumVertices) && LengthFits(Data.UV3, NumVertices) &&
		LengthFits(Data.VertexColors, NumVertices) && LengthFits(Data.Tangents, NumVertices);
	if (!bSound)
	{
		if (MalformedUploadCount++ == 0)
		{
			std::fprintf(stderr, "%s: a mesh section upload names missing vertices or has mismatched arrays\n",
				*GetPathName());
		}
	}
}

// Expects Section.Data to be complete, and bIndicesSound to be the verdict on exactly those
// arrays. It first settles which index list collision uses, then builds the grid from that list.
void UProceduralMeshComponent::RebuildCollision(FSection& Section, bool bIndicesSound)
{
	const FProcMeshSectionData& Data = Section.Data;
	const int32 NumVertices = Data.Vertices.Num();
	Section.bUploadedIndicesSound = bIndicesSound;
	Section.SafeIndices.Reset();
	// Without vertices there is nothing to clamp to, so the replacement list stays empty.
	if (!Section.bUploadedIndicesSound && NumVertices > 0)
	{
		// Rounds down to whole triangles: 7 indices give 6. With 4 vertices, an index of 9 then
		// becomes 3 and -2 becomes 0.
		const int32 Whole = Data.Triangles.Num() / 3 * 3;
		Section.SafeIndices.Reserve(Whole);
		for (int32 Item = 0; Item < Whole; ++Item)
		{
			Section.SafeIndices.Add(FMath::Clamp(Data.Triangles[Item], 0, NumVertices - 1));
		}
	}
	if (Data.bCreateCollision && NumVertices > 0)
	{
		Section.Grid.Build(Data.Vertices.GetData(), NumVertices, Section.CollisionIndices(), Section.NumCollisionIndices());
	}
	else
	{
		// Building from nothing empties the grid, so triangles of an earlier upload to this
		// section cannot be hit any more.
		Section.Grid.Build(nullptr, 0, nullptr, 0);
	}
	// Needed even when the section has no collision now, since it may have had some before this
	// upload.
	MarkCollisionDirty();
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
	const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0,
	const TArray<FVector2D>& UV1, const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3,
	const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision,
	bool bSRGBConversion)
{
	if (SectionIndex < 0)
	{
		return;
	}
	++CountsFor(SectionIndex).Creates;
	FSection& Section = SectionForUpload(SectionIndex);
	FProcMeshSectionData& Data = Section.Data;
	// One pass over each array; the indices are checked as they are copied.
	CopyArray(Vertices, Data.Vertices);
	// CopyIndices stands left of && so that the copy always runs; the other way round, a partial
	// triangle would leave the old indices in place.
	const bool bIndicesSound = CopyIndices(Triangles, Vertices.Num(), Data.Triangles) && Triangles.Num() % 3 == 0;
	CopyArray(Normals, Data.Normals);
	CopyArray(UV0, Data.UV0);
	CopyArray(UV1, Data.UV1);
	CopyArray(UV2, Data.UV2);
	CopyArray(UV3, Data.UV3);
	CopyArray(VertexColors, Data.VertexColors);
	CopyArray(Tangents, Data.Tangents);
	Data.bCreateCollision = bCreateCollision;
	Data.bSRGBConversion = bSRGBConversion;
	// Creating a section shows it again, even if the one it replaces was hidden.
	Data.bSectionVisible = true;
	Section.bViewDirty = true;
	CheckUpload(Data, bIndicesSound);
	RebuildCollision(Section, bIndicesSound);
}

void UProceduralMeshComponent::CreateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
	const TArray<int32>& Triangles, const TArray<FVector>& Normals, const TArray<FVector2D>& UV0,
	const TArray<FLinearColor>& VertexColors, const TArray<FProcMeshTangent>& Tangents, bool bCreateCollision,
	bool bSRGBConversion)
{
	// Empty arrays count as not given, so these channels read as zero in the view and do not make
	// the upload malformed.
	const TArray<FVector2D> NoUVs;
	CreateMeshSection_LinearColor(SectionIndex, Vertices, Triangles, Normals, UV0, NoUVs, NoUVs, NoUVs, VertexColors,
		Tangents, bCreateCollision, bSRGBConversion);
}

void UProceduralMeshComponent::UpdateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
	const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FVector2D>& UV1,
	const TArray<FVector2D>& UV2, const TArray<FVector2D>& UV3, const TArray<FLinearColor>& VertexColors,
	const TArray<FProcMeshTangent>& Tangents, bool bSRGBConversion)
{
	if (SectionIndex < 0)
	{
		return;
	}
	// Counted before the existence check, so updates aimed at a missing section show up in the
	// counts too.
	++CountsFor(SectionIndex).Updates;
	if (SectionIndex >= Sections.Num())
	{
		return;
	}
	FSection& Section = *Sections[SectionIndex];
	FProcMeshSectionData& Data = Section.Data;
	const int32 NumVertices = Data.Vertices.Num();
	// Takes an array only when it has one entry per stored vertex: for a section of 4 vertices, 4
	// normals replace the old ones, while 3 or none leave them. The test for above 0 keeps an
	// empty section from reporting that it moved when it is given empty arrays.
	const auto Replace = [NumVertices](auto& Stored, const auto& Given) {
		if (Given.Num() == NumVertices && NumVertices > 0)
		{
			Stored = Given;
			return true;
		}
		return false;
	};
	// NumVertices was captured before this, and a replacement has the same length, so the later
	// arrays are still measured against the right count.
	const bool bMoved = Replace(Data.Vertices, Vertices);
	Replace(Data.Normals, Normals);
	Replace(Data.UV0, UV0);
	Replace(Data.UV1, UV1);
	Replace(Data.UV2, UV2);
	Replace(Data.UV3, UV3);
	Replace(Data.Tangents, Tangents);
	// The flag describes the stored colours, so it changes only together with them.
	if (Replace(Data.VertexColors, VertexColors))
	{
		Data.bSRGBConversion = bSRGBConversion;
	}
	Section.bViewDirty = true;
	if (bMoved)
	{
		// Cells and their height ranges come from the positions, so any move needs a full rebuild;
		// new normals, UVs or colours do not.
		if (Data.bCreateCollision)
		{
			RebuildCollision(Section, AreIndicesSound(Data));
		}
		else
		{
			MarkCollisionDirty();
		}
	}
}

void UProceduralMeshComponent::UpdateMeshSection_LinearColor(int32 SectionIndex, const TArray<FVector>& Vertices,
	const TArray<FVector>& Normals, const TArray<FVector2D>& UV0, const TArray<FLinearColor>& VertexColors,
	const TArray<FProcMeshTangent>& Tangents, bool bSRGBConversion)
{
	const TArray<FVector2D> NoUVs;
	UpdateMeshSection_LinearColor(SectionIndex, Vertices, Normals, UV0, NoUVs, NoUVs, NoUVs, VertexColors, Tangents,
		bSRGBConversion);
}

void UProceduralMeshComponent::ClearMeshSection(int32 SectionIndex)
{
	if (SectionIndex < 0)
	{
		return;
	}
	++CountsFor(SectionIndex).Clears;
	if (SectionIndex < Sections.Num())
	{
		// A fresh section takes the slot, so higher sections keep their indices. Pointers handed
		// out earlier for this section's view or data are dead after this.
		Sections[SectionIndex] = std::make_unique<FSection>();
		MarkCollisionDirty();
	}
}

void UProceduralMeshComponent::ClearAllMeshSections()
{
	++ClearAllCount;
	// The per-section call counts are kept. Views and data pointers of every section become
	// invalid.
	Sections.Empty();
	MarkCollisionDirty();
}

// Affects the stored flag and the view only; traces do not look at it, so a hidden section with
// collision can still be hit.
void UProceduralMeshComponent::SetMeshSectionVisible(int32 SectionIndex, bool bNewVisibility)
{
	if (SectionIndex >= 0 && SectionIndex < Sections.Num())
	{
		Sections[SectionIndex]->Data.bSectionVisible = bNewVisibility;
		Sections[SectionIndex]->bViewDirty = true;
	}
}

bool UProceduralMeshComponent::IsMeshSectionVisible(int32 SectionIndex) const
{
	return SectionIndex >= 0 && SectionIndex < Sections.Num() && Sections[SectionIndex]->Data.bSectionVisible;
}

// The pointer stays good while other sections are added, because each section has its own
// allocation, and ends when this one is cleared. A later upload, or a change of visibility, shows
// in it only after another call.
FProcMeshSection* UProceduralMeshComponent::GetProcMeshSection(int32 SectionIndex)
{
	if (SectionIndex < 0 || SectionIndex >= Sections.Num())
	{
		return nullptr;
	}
	FSection& Section = *Sections[SectionIndex];
	if (Section.bViewDirty)
	{
		const FProcMeshSectionData& Data = Section.Data;
		FProcMeshSection& View = Section.View;
		const int32 NumVertices = Data.Vertices.Num();
		const FVector Up(0.0, 0.0, 1.0);
		const FVector2D Zero(0.0, 0.0);
		const FProcMeshTangent DefaultTangent;
		View.ProcVertexBuffer.SetNum(NumVertices);
		for (int32 Index = 0; Index < NumVertices; ++Index)
		{
			FProcMeshVertex& Vertex = View.ProcVertexBuffer[Index];
			Vertex.Position = Data.Vertices[Index];
			Vertex.Normal = Pick(Data.Normals, Index, Up);
			Vertex.Tangent = Pick(Data.Tangents, Index, DefaultTangent);
			// The 8-bit colour is derived here, using the flag stored with the linear colours; a
			// vertex without a colour is white.
			Vertex.Color = Index < Data.VertexColors.Num() ? Data.VertexColors[Index].ToFColor(Data.bSRGBConversion)
														 : FColor(255, 255, 255, 255);
			Vertex.UV0 = Pick(Data.UV0, Index, Zero);
			Vertex.UV1 = Pick(Data.UV1, Index, Zero);
			Vertex.UV2 = Pick(Data.UV2, Index, Zero);
			Vertex.UV3 = Pick(Data.UV3, Index, Zero);
		}
		View.ProcIndexBuffer.Reset();
		// With no vertices the upper clamp bound would be -1, so the index buffer is left empty.
		if (NumVertices > 0)
		{
			const int32 Whole = Data.Triangles.Num() / 3 * 3;
			View.ProcIndexBuffer.Reserve(Whole);
			for (int32 Item = 0; Item < Whole; ++Item)
			{
				View.ProcIndexBuffer.Add(static_cast<uint32>(FMath::Clamp(Data.Triangles[Item], 0, NumVertices - 1)));
			}
		}
		View.SectionLocalBox = BoundsOf(Data.Vertices);
		View.bEnableCollision = Data.bCreateCollision;
		View.bSectionVisible = Data.bSectionVisible;
		Section.bViewDirty = false;
	}
	return &Section.View;
}

const FProcMeshSectionData* UProceduralMeshComponent::GetSectionData(int32 SectionIndex) const
{
	return SectionIndex >= 0 && SectionIndex < Sections.Num() ? &Sections[SectionIndex]->Data : nullptr;
}

// Returns a copy, with zeros for a section that was never addressed.
FProcMeshSectionCallCounts UProceduralMeshComponent::GetSectionCallCounts(int32 SectionIndex) const
{
	return SectionIndex >= 0 && SectionIndex < CallCounts.Num() ? CallCounts[SectionIndex] : FProcMeshSectionCallCounts();
}

// Each section has a material slot, emptied ones included, even when the base class reports fewer.
int32 UProceduralMeshComponent::GetNumMaterials() const
{
	return FMath::Max(Sections.Num(), UMeshComponent::GetNumMaterials());
}

// Finds the nearest hit over all colliding sections. OutResult is written only when there is one.
bool UProceduralMeshComponent::TraceLineSegment(const FVector& Start, const FVector& End, double MaxTime,
	bool bTraceComplex, FPrimitiveTraceResult& OutResult) const
{
	if (!bTraceComplex && !bUseComplexAsSimpleCollision)
	{
		return false;
	}
	const FTransform& ToWorld = GetComponentTransform();
	const FVector LocalStart = ToWorld.InverseTransformPosition(Start);
	// Both ends are transformed and then subtracted. An affine transform keeps the fraction along
	// a segment, so a local hit time is also valid between the world Start and End.
	const FVector LocalDelta = ToWorld.InverseTransformPosition(End) - LocalStart;
	bool bFound = false;
	FTriangleTraceHit Best;
	const FSection* BestSection = nullptr;
	for (const std::unique_ptr<FSection>& Section : Sections)
	{
		FTriangleTraceHit Hit;
		// After a first hit, later sections are searched only up to its time. The strict
		// comparison below keeps the earlier section on a tie.
		const double Limit = bFound ? Best.Time : MaxTime;
		if (Section->Data.bCreateCollision &&
			Section->Grid.Trace(Section->Data.Vertices.GetData(), Section->CollisionIndices(), LocalStart, LocalDelta, Limit, Hit) &&
			(!bFound || Hit.Time < Best.Time))
		{
			Best = Hit;
			BestSection = Section.get();
			bFound = true;
		}
	}
	if (!bFound)
	{
		return false;
	}
	const int32* Indices = BestSection->CollisionIndices();
	const TArray<FVector>& Vertices = BestSection->Data.Vertices;
	// Triangle n has its corners at indices 3n to 3n + 2. They are moved to world space before the
	// normal is formed, so a non-uniform scale still gives a true perpendicular.
	const FVector A = ToWorld.TransformPosition(Vertices[Indices[Best.Triangle * 3]]);
	const FVector B = ToWorld.TransformPosition(Vertices[Indices[Best.Triangle * 3 + 1]]);
	const FVector C = ToWorld.TransformPosition(Vertices[Indices[Best.Triangle * 3 + 2]]);
	const FVector Delta = End - Start;
	// Triangle (a, b, c) faces the side of (c - a) x (b - a); the reported normal
	// faces where the trace came from.
	const FVector Facing = ((C - A) ^ (B - A)).GetSafeNormal();
	// For a vertical trace the point keeps the exact X and Y of Start and takes only its height
	// from the grid's hit, avoiding rounding in the interpolation.
	const bool bVertical = Start.X == End.X && Start.Y == End.Y;
	OutResult.Time = Best.Time;
	OutResult.ImpactPoint = bVertical ? FVector(Start.X, Start.Y, ToWorld.TransformPosition(Best.Point).Z) : Start + Delta * Best.Time;
	// A positive dot product means the normal points along the trace, so it is turned round. Going
	// down by (0, 0, -100) onto a facing of (0, 0, -1) gives 100, and the result is (0, 0, 1).
	OutResult.ImpactNormal = (Facing | Delta) > 0.0 ? -Facing : Facing;
	OutResult.bStartPenetrating = false;
	OutResult.FaceIndex = Best.Triangle;
	return true;
}

// Joins the boxes in component space and transforms the sum once. Sections without collision or
// with an empty grid add nothing, and if none is left the box is not valid.
FBox UProceduralMeshComponent::GetCollisionBounds() const
{
	FBox Local;
	for (const std::unique_ptr<FSection>& Section : Sections)
	{
		if (Section->Data.bCreateCollision && !Section->Grid.IsEmpty())
		{
			Local += Section->Grid.GetBounds();
		}
	}
	return Local.IsValid ? Local.TransformBy(GetComponentTransform()) : FBox();
}

void UProceduralMeshComponent::OnComponentDestroyed(bool bDestroyingHierarchy)
{
	// Sections, with their grids and views, are released before the base class does its part.
	Sections.Empty();
	UMeshComponent::OnComponentDestroyed(bDestroyingHierarchy);
}
