// A river reach whose world water model and ground the test sets cell by cell,
// for the water surface's tests.
#pragma once

#include "Components/StaticMeshComponent.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"
#include "ProceduralMeshComponent.h"
#include "ReachTestFixture.h"
#include "WaterSurfaceSwitches.h"

#include <cmath>
#include <cstring>

class WaterSurfaceTest : public ReachTest
{
protected:
	/** The ground of every vertex that the test does not shape (stored height 0), cm. */
	static constexpr double BaseGroundCm = -600.0;
	static constexpr double CellAreaM2 = 0.5625;
	/** The bed of the cells the test fills, m: 10 cm under the base ground. */
	static constexpr double DefaultBedM = -6.1;

	void SetUp() override
	{
		ReachTest::SetUp();
		Access::HeightGrid(*Reach).SetNumZeroed(1009 * 1009);
		Access::WorldModel(*Reach).Reset(new FPatchModel(1008, 1008, 0.75, true));
	}

	/**
	 * Sets the process command line and latches the surface's switches with it.
	 * Each test runs in its own process, so the first call of a test decides.
	 */
	static testing::AssertionResult UseSwitches(const TCHAR* Line)
	{
		FCommandLine::Set(Line);
		const FWaterSurfaceSwitches& Latched = GetWaterSurfaceSwitches();
		const bool bStitched = FParse::Param(Line, TEXT("WorldWaterStitchedShore"));
		const bool bMatches = Latched.bFlowLook == FParse::Param(Line, TEXT("BasinFlowLook"))
			&& Latched.bDepthLook == FParse::Param(Line, TEXT("WorldWaterDepthLook"))
			&& Latched.bSpillSheets == FParse::Param(Line, TEXT("BasinSpillSheets"))
			&& Latched.bStitchedShore == bStitched
			&& Latched.bShoreFringe == (bStitched || FParse::Param(Line, TEXT("WorldWaterShoreFringe")))
			&& Latched.bFineShore == (bStitched && FParse::Param(Line, TEXT("WorldWaterFineShore")));
		if (!bMatches)
		{
			return testing::AssertionFailure() << "another test latched the switches in this process; run it alone";
		}
		return testing::AssertionSuccess();
	}

	FPatchModel& Model() { return *Access::WorldModel(*Reach); }

	/** Puts DepthM of water on a cell with its bed at BedM. */
	void SetWater(int32 X, int32 Y, double DepthM, double BedM = DefaultBedM)
	{
		Model().SetCell(X, Y, BedM, DepthM * CellAreaM2);
	}

	/** Moves vertex (I, J)'s ground to Cm through its edit offset. */
	void SetGround(int32 I, int32 J, double Cm) { Access::HeightEdits(*Reach).Add(FIntPoint(I, J), Cm - BaseGroundCm); }

	double Ground(int32 I, int32 J) const { return Access::VertexHeight(*Reach, I, J); }

	/** The water height that a counted cell gives a vertex, cm. */
	double CountedZ(int32 X, int32 Y)
	{
		return (std::max(Model().Depth(X, Y), 0.025) + Model().CellRef(X, Y).Bed) * 100.0;
	}

	/** A grid piece over the face between two orthogonal neighbours. */
	FBarrierKey PlaceGridPiece(int32 X0, int32 Y0, int32 X1, int32 Y1, bool bSluice = false, bool bOpen = false)
	{
		FBarrierPiece Piece;
		Piece.Key = FBarrierKey::FaceBetween(X0, Y0, X1, Y1);
		Piece.TopCm = 100.0;
		Piece.bSluice = bSluice;
		Piece.bOpen = bOpen;
		Access::BarrierPieces(*Reach).Add(Piece.Key, Piece);
		return Piece.Key;
	}

	/** A free piece with the faces it blocks given by hand, registered as the tools would. */
	FBarrierKey PlaceFreePiece(const FVector2D& EndA, const FVector2D& EndB, double TopCm,
		std::initializer_list<FBarrierKey> Faces, bool bSluice = false, bool bOpen = false)
	{
		FBarrierPiece Piece;
		Piece.Key = {Access::NextPieceId(*Reach)++, 0, 2};
		Piece.TopCm = TopCm;
		Piece.bSluice = bSluice;
		Piece.bFree = true;
		Piece.EndA = EndA;
		Piece.EndB = EndB;
		Piece.bOpen = bOpen;
		for (const FBarrierKey& Face : Faces)
		{
			Piece.BlockedFaces.Add(Face);
			Access::FaceOwners(*Reach).Add(Face, Piece.Key);
		}
		Access::BarrierPieces(*Reach).Add(Piece.Key, Piece);
		return Piece.Key;
	}

	/** Another free wall standing on the one under it, 90 cm higher; its faces reach it through the stack. */
	FBarrierKey StackOn(const FBarrierKey& Below)
	{
		FBarrierPiece Piece = Access::BarrierPieces(*Reach).FindChecked(Below);
		Piece.Key = {Access::NextPieceId(*Reach)++, 0, 2};
		Piece.TopCm += 90.0;
		Piece.Below = Below;
		Piece.bStacked = true;
		Access::StackLinks(*Reach).Add(Below, Piece.Key);
		Access::BarrierPieces(*Reach).Add(Piece.Key, Piece);
		return Piece.Key;
	}

	void SetPieceOpen(const FBarrierKey& Key, bool bOpen) { Access::BarrierPieces(*Reach).FindChecked(Key).bOpen = bOpen; }

	/** Makes the demo dam exist, as far as the surface can tell. */
	void PlaceDemoGate(bool bOpen)
	{
		Access::DemoGate(*Reach) = NewObject<UStaticMeshComponent>(Reach);
		Access::bDemoGateOpen(*Reach) = bOpen;
	}

	FWaterVertex Vertex(int32 VertexX, int32 VertexY, int32 SourceX, int32 SourceY)
	{
		return Access::WaterSurfaceVertex(*Reach, Flow, VertexX, VertexY, SourceX, SourceY);
	}

	const FProcMeshSectionData* Section(int32 Index) const
	{
		return Access::Water(*Reach)->GetSectionData(Index);
	}

	/** A flow field for vertex calls; empty until a test adds to it. */
	FWaterFlowField Flow;
};

/** Every per-vertex array of a section holds one entry per vertex and every index names one. */
template <typename SectionType>
testing::AssertionResult IsWellFormed(const SectionType& Buffers)
{
	const int32 Count = Buffers.Vertices.Num();
	if (Buffers.Normals.Num() != Count || Buffers.UV0.Num() != Count || Buffers.VertexColors.Num() != Count
		|| (!Buffers.UV2.IsEmpty() && Buffers.UV2.Num() != Count))
	{
		return testing::AssertionFailure() << "arrays of unequal length";
	}
	if (Buffers.Triangles.Num() % 3 != 0)
	{
		return testing::AssertionFailure() << "a partial triangle";
	}
	for (const int32 Index : Buffers.Triangles)
	{
		if (Index < 0 || Index >= Count)
		{
			return testing::AssertionFailure() << "index " << Index << " of " << Count << " vertices";
		}
	}
	return testing::AssertionSuccess();
}

/** Every triangle faces up: (p2 - p0) x (p1 - p0) has no downward part. */
template <typename SectionType>
testing::AssertionResult WindsUpward(const SectionType& Buffers)
{
	for (int32 T = 0; T + 2 < Buffers.Triangles.Num(); T += 3)
	{
		const FVector& P0 = Buffers.Vertices[Buffers.Triangles[T]];
		const FVector& P1 = Buffers.Vertices[Buffers.Triangles[T + 1]];
		const FVector& P2 = Buffers.Vertices[Buffers.Triangles[T + 2]];
		if (((P2 - P0) ^ (P1 - P0)).Z < 0.0)
		{
			return testing::AssertionFailure() << "triangle " << T / 3 << " faces down";
		}
	}
	return testing::AssertionSuccess();
}

/** Same length and the same bytes. */
template <typename ElementType>
testing::AssertionResult SameBits(const TArray<ElementType>& A, const TArray<ElementType>& B, const char* Name)
{
	if (A.Num() != B.Num())
	{
		return testing::AssertionFailure() << Name << ": " << A.Num() << " against " << B.Num() << " entries";
	}
	for (int32 Index = 0; Index < A.Num(); ++Index)
	{
		if (std::memcmp(&A[Index], &B[Index], sizeof(ElementType)) != 0)
		{
			return testing::AssertionFailure() << Name << " differs at entry " << Index;
		}
	}
	return testing::AssertionSuccess();
}

/**
 * Rebuilds the reach's surface with its shortcuts and without them and compares
 * what each uploaded to section 0 and how many glint traces each ran; the
 * surface must have at least MinVertices vertices to tell anything.
 */
inline testing::AssertionResult RebuildsAlikeWithAndWithoutShortcuts(ANativeRiverReach& Reach, int32 MinVertices)
{
	FWaterSurfaceTables& Tables = FReachTestAccess::WaterSurfaceTables(Reach);
	UWorld* World = Reach.GetWorld();
	const FName Tag(TEXT("WaterGlintOcclusion"));
	// The spill state carries from one rebuild to the next, so both ways start from the same.
	const TMap<FBarrierKey, FSpillSheetState> Spills = FReachTestAccess::SpillSheets(Reach);
	Tables.bUseShortcuts = true;
	int64 Before = World->GetTraceCount(Tag);
	FReachTestAccess::RebuildWaterSurface(Reach);
	const int64 FastTraces = World->GetTraceCount(Tag) - Before;
	const FProcMeshSectionData Fast = *FReachTestAccess::Water(Reach)->GetSectionData(0);
	FReachTestAccess::SpillSheets(Reach) = Spills;
	Tables.bUseShortcuts = false;
	Before = World->GetTraceCount(Tag);
	FReachTestAccess::RebuildWaterSurface(Reach);
	const int64 PlainTraces = World->GetTraceCount(Tag) - Before;
	Tables.bUseShortcuts = true;
	const FProcMeshSectionData& Plain = *FReachTestAccess::Water(Reach)->GetSectionData(0);
	if (Fast.Vertices.Num() < MinVertices)
	{
		return testing::AssertionFailure() << "the scene has only " << Fast.Vertices.Num() << " vertices";
	}
	if (FastTraces != PlainTraces)
	{
		return testing::AssertionFailure() << FastTraces << " traces against " << PlainTraces;
	}
	for (const testing::AssertionResult& Result :
		{SameBits(Fast.Vertices, Plain.Vertices, "positions"), SameBits(Fast.Normals, Plain.Normals, "normals"),
			SameBits(Fast.UV0, Plain.UV0, "UV0"), SameBits(Fast.UV2, Plain.UV2, "UV2"),
			SameBits(Fast.VertexColors, Plain.VertexColors, "colours"),
			SameBits(Fast.Triangles, Plain.Triangles, "triangles")})
	{
		if (!Result)
		{
			return Result;
		}
	}
	return testing::AssertionSuccess();
}
