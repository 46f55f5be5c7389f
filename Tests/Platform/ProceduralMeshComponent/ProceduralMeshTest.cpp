// Procedural mesh sections: what is kept of an upload, the call counts, and the
// collision of sections made with it.
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "ProceduralMeshComponent.h"
#include "../ReferenceTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
	// A grid of Quads x Quads quads of Size cm from the origin; height Z(i, j).
	struct FGridMesh
	{
		TArray<FVector> Vertices;
		TArray<int32> Triangles;
		TArray<FVector> Normals;
		TArray<FVector2D> UV0;
		TArray<FLinearColor> Colors;
	};

	FGridMesh MakeGrid(int32 Quads, double Size, const std::function<double(int32, int32)>& Z)
	{
		FGridMesh Mesh;
		// Up to and including Quads, as a row of n quads has n + 1 vertices.
		for (int32 J = 0; J <= Quads; ++J)
		{
			for (int32 I = 0; I <= Quads; ++I)
			{
				Mesh.Vertices.Add(FVector(I * Size, J * Size, Z(I, J)));
				Mesh.Normals.Add(FVector(0.0, 0.0, 1.0));
				Mesh.UV0.Add(FVector2D(I, J));
				Mesh.Colors.Add(FLinearColor(0.27f, 0.31f, 0.18f, 1.0f));
			}
		}
		for (int32 J = 0; J < Quads; ++J)
		{
			for (int32 I = 0; I < Quads; ++I)
			{
				// The quad's corner nearest the origin. With 2 quads a side, the first quad has A
				// = 0 and gives the triangles 0, 4, 1 and 0, 3, 4, which share the diagonal 0 to 4
				// and run the same way round.
				const int32 A = J * (Quads + 1) + I;
				for (const int32 Index : {A, A + Quads + 2, A + 1, A, A + Quads + 1, A + Quads + 2})
				{
					Mesh.Triangles.Add(Index);
				}
			}
		}
		return Mesh;
	}

	double Wavy(int32 I, int32 J)
	{
		return 100.0 + 7.3 * std::sin(0.8 * I) + 3.1 * J;
	}

	class ProceduralMeshTest : public ::testing::Test
	{
	protected:
		// The profile is set before registering; BlockAll is what makes the mesh answer the
		// visibility traces below.
		void SetUp() override
		{
			World = UWorld::CreateWorld();
			Owner = World->SpawnActor<AActor>();
			Mesh = NewObject<UProceduralMeshComponent>(Owner);
			Owner->SetRootComponent(Mesh);
			Mesh->SetCollisionProfileName(TEXT("BlockAll"));
			Mesh->RegisterComponent();
		}
		void TearDown() override { World->DestroyWorld(); }

		// Creates the section anew on each call, replacing what it held. UV1 to UV3 and the
		// tangents are left empty.
		void Upload(int32 Section, const FGridMesh& Grid, bool bCollision, bool bSRGB = false)
		{
			const TArray<FVector2D> None;
			Mesh->CreateMeshSection_LinearColor(Section, Grid.Vertices, Grid.Triangles, Grid.Normals, Grid.UV0, None, None,
				None, Grid.Colors, {}, bCollision, bSRGB);
		}

		// World coordinates, from 5000 cm above to 5000 cm below, far beyond the heights used
		// here. bComplex asks for a trace against the triangles themselves.
		bool TraceDown(double X, double Y, FHitResult& Hit, bool bComplex = false)
		{
			return World->LineTraceSingleByChannel(Hit, FVector(X, Y, 5000.0), FVector(X, Y, -5000.0), ECC_Visibility,
				FCollisionQueryParams(TEXT("Test"), bComplex));
		}

		UWorld* World = nullptr;
		AActor* Owner = nullptr;
		UProceduralMeshComponent* Mesh = nullptr;
	};
}

TEST_F(ProceduralMeshTest, SectionsKeepTheirArraysAndCountTheirCalls)
{
	const FGridMesh Grid = MakeGrid(2, 100.0, Wavy);
	Upload(1, Grid, false, true);
	EXPECT_EQ(Mesh->GetNumSections(), 2) << "creating section 1 makes room for section 0";
	// Kept and read again after the updates below, so an update has to change the section in
	// place.
	const FProcMeshSectionData* Data = Mesh->GetSectionData(1);
	ASSERT_NE(Data, nullptr);
	EXPECT_EQ(Data->Vertices, Grid.Vertices);
	EXPECT_EQ(Data->Triangles, Grid.Triangles);
	EXPECT_EQ(Data->VertexColors, Grid.Colors);
	EXPECT_TRUE(Data->bSRGBConversion);
	EXPECT_FALSE(Data->bCreateCollision);
	// The engine's view holds the 8-bit colours the flag asks for.
	FProcMeshSection* View = Mesh->GetProcMeshSection(1);
	ASSERT_NE(View, nullptr);
	ASSERT_EQ(View->ProcVertexBuffer.Num(), 9);
	// Vertex 4 is the middle of the 3 x 3 grid.
	EXPECT_EQ(View->ProcVertexBuffer[4].Color, Grid.Colors[4].ToFColor(true));
	// 4 quads of 2 triangles, so 24 indices.
	EXPECT_EQ(View->ProcIndexBuffer.Num(), 24);
	EXPECT_EQ(Mesh->GetProcMeshSection(2), nullptr);

	// An update with other colours, unconverted, keeps the triangles.
	FGridMesh Moved = MakeGrid(2, 100.0, [](int32, int32) { return 5.0; });
	TArray<FLinearColor> Red;
	Red.Init(FLinearColor(0.8f, 0.1f, 0.1f, 1.0f), 9);
	// Only positions and colours are given; Red has 9 entries to match the vertices.
	Mesh->UpdateMeshSection_LinearColor(1, Moved.Vertices, {}, {}, {}, {}, {}, Red, {}, false);
	EXPECT_EQ(Data->Vertices, Moved.Vertices);
	EXPECT_EQ(Data->VertexColors, Red);
	EXPECT_FALSE(Data->bSRGBConversion);
	EXPECT_EQ(Data->Triangles, Grid.Triangles);
	EXPECT_EQ(Data->Normals, Grid.Normals) << "an empty array leaves what was there";
	EXPECT_EQ(Mesh->GetProcMeshSection(1)->ProcVertexBuffer[4].Color, Red[4].ToFColor(false));
	// One of another vertex count changes no position.
	Mesh->UpdateMeshSection_LinearColor(1, MakeGrid(1, 100.0, Wavy).Vertices, {}, {}, {}, {}, {}, {}, {}, false);
	// Four positions were offered for a section of nine, so the earlier ones must stand.
	EXPECT_EQ(Data->Vertices, Moved.Vertices);

	Mesh->ClearMeshSection(1);
	Mesh->ClearMeshSection(7);
	EXPECT_EQ(Mesh->GetNumSections(), 2) << "a cleared section keeps its place";
	ASSERT_NE(Mesh->GetProcMeshSection(1), nullptr);
	EXPECT_EQ(Mesh->GetProcMeshSection(1)->ProcVertexBuffer.Num(), 0);
	const FProcMeshSectionCallCounts Counts = Mesh->GetSectionCallCounts(1);
	EXPECT_EQ(Counts.Creates, 1);
	// The update with the wrong vertex count is counted like the other.
	EXPECT_EQ(Counts.Updates, 2);
	EXPECT_EQ(Counts.Clears, 1);
	EXPECT_EQ(Mesh->GetSectionCallCounts(7).Clears, 1) << "a clear beyond the sections is counted and harmless";
	EXPECT_EQ(Mesh->GetSectionCallCounts(0).Creates, 0);

	Mesh->ClearAllMeshSections();
	// Clearing everything drops the sections themselves, whereas ClearMeshSection left the count
	// at 2.
	EXPECT_EQ(Mesh->GetNumSections(), 0);
	EXPECT_EQ(Mesh->GetClearAllCount(), 1);
	// Neither the mismatched update nor the clear of section 7 counts as a malformed upload.
	EXPECT_EQ(Mesh->GetMalformedUploadCount(), 0);
}

TEST_F(ProceduralMeshTest, LargeSectionsAreKeptWholeAcrossUploadsOfOtherSizes)
{
	// 241 x 241 vertices: each per-vertex array holds over a megabyte.
	const FGridMesh Large = MakeGrid(240, 10.0, Wavy);
	const FGridMesh Small = MakeGrid(3, 10.0, [](int32 I, int32 J) { return 1.0 * I - J; });
	// The same section shrinks and then grows again. Remains of the large upload would show as
	// extra elements in the small one, and storage left at the small size would cut the second
	// large one.
	for (const FGridMesh* Grid : {&Large, &Small, &Large})
	{
		Upload(0, *Grid, false);
		const FProcMeshSectionData* Data = Mesh->GetSectionData(0);
		ASSERT_NE(Data, nullptr);
		EXPECT_EQ(Data->Vertices, Grid->Vertices);
		EXPECT_EQ(Data->Triangles, Grid->Triangles);
		EXPECT_EQ(Data->Normals, Grid->Normals);
		EXPECT_EQ(Data->UV0, Grid->UV0);
		EXPECT_EQ(Data->VertexColors, Grid->Colors);
		EXPECT_TRUE(Data->UV1.IsEmpty());
	}
	EXPECT_EQ(Mesh->GetMalformedUploadCount(), 0);
}

TEST_F(ProceduralMeshTest, OnlySectionsMadeWithCollisionBlock)
{
	Upload(0, MakeGrid(4, 100.0, [](int32, int32) { return 0.0; }), false);
	FHitResult Hit;
	// The point (150, 150) lies on the diagonal shared by two triangles, so the later hits also
	// show that a trace does not slip through between them.
	EXPECT_FALSE(TraceDown(150.0, 150.0, Hit));
	Upload(1, MakeGrid(4, 100.0, [](int32, int32) { return 50.0; }), true);
	ASSERT_TRUE(TraceDown(150.0, 150.0, Hit));
	EXPECT_EQ(Hit.ImpactPoint.Z, 50.0);
	EXPECT_EQ(Hit.GetComponent(), Mesh);
	EXPECT_EQ(Hit.ImpactNormal, FVector(0.0, 0.0, 1.0));

	// Complex as simple off: simple traces pass, complex ones still hit.
	Mesh->bUseComplexAsSimpleCollision = false;
	EXPECT_FALSE(TraceDown(150.0, 150.0, Hit));
	EXPECT_TRUE(TraceDown(150.0, 150.0, Hit, true));
	// Set back first, so that the next miss is due to the collision setting alone.
	Mesh->bUseComplexAsSimpleCollision = true;

	Mesh->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	EXPECT_FALSE(TraceDown(150.0, 150.0, Hit));
	// Switched on again for the same reason: the miss after the clear must come from the clear.
	Mesh->SetCollisionEnabled(ECollisionEnabled::QueryAndPhysics);
	Mesh->ClearMeshSection(1);
	EXPECT_FALSE(TraceDown(150.0, 150.0, Hit)) << "a cleared section takes its collision with it";
}

TEST_F(ProceduralMeshTest, VerticalTracesMeetVerticesExactlyAndFollowUpdates)
{
	FGridMesh Grid = MakeGrid(8, 75.0, Wavy);
	Upload(0, Grid, true);
	// Moved after the upload, so the collision has to follow the actor. Local 0 to 600 becomes
	// -300 to 300 in the world, hence the - 300.0 in the traces.
	Owner->SetActorLocation(FVector(-300.0, -300.0, 0.0));
	for (int32 J = 0; J <= 8; ++J)
	{
		for (int32 I = 0; I <= 8; ++I)
		{
			FHitResult Hit;
			ASSERT_TRUE(TraceDown(I * 75.0 - 300.0, J * 75.0 - 300.0, Hit));
			// Compared exactly: at a vertex the trace must give the stored height itself, with no
			// rounding from interpolation.
			EXPECT_EQ(Hit.ImpactPoint.Z, Wavy(I, J)) << "vertex " << I << ", " << J;
		}
	}
	// An in-place update moves the collision as well.
	for (FVector& Vertex : Grid.Vertices)
	{
		Vertex.Z -= 25.0;
	}
	Mesh->UpdateMeshSection_LinearColor(0, Grid.Vertices, Grid.Normals, Grid.UV0, {}, {}, {}, Grid.Colors, {}, true);
	FHitResult Hit;
	ASSERT_TRUE(TraceDown(3 * 75.0 - 300.0, 5 * 75.0 - 300.0, Hit));
	// The same subtraction on the same double as in the loop above, so this may be exact too.
	EXPECT_EQ(Hit.ImpactPoint.Z, Wavy(3, 5) - 25.0);
}

TEST_F(ProceduralMeshTest, LongTracesMeetTheSameTriangleAsTestingEveryOne)
{
	const FGridMesh Grid = MakeGrid(12, 50.0, Wavy);
	Upload(0, Grid, true);
	std::vector<FReferenceTriangle> Triangles;
	for (int32 Triangle = 0; Triangle < Grid.Triangles.Num() / 3; ++Triangle)
	{
		// Taken straight from the local vertices, which works because the owner stays at the
		// origin here.
		Triangles.push_back({Grid.Vertices[Grid.Triangles[Triangle * 3]], Grid.Vertices[Grid.Triangles[Triangle * 3 + 1]],
			Grid.Vertices[Grid.Triangles[Triangle * 3 + 2]]});
	}
	// The box reaches 100 cm past the 600 cm grid on each side, and its heights of 60 to 180
	// enclose the surface, which runs from about 92.7 to 144.5. That leaves room for hits and
	// misses alike.
	const int32 Hits =
		ExpectTracesMatchReference(World, Triangles, FBox(FVector(-100.0, -100.0, 60.0), FVector(700.0, 700.0, 180.0)), 77, 2000);
	// If nearly all traces missed, or nearly all hit, agreement with the reference would prove
	// little, so both kinds must be well represented.
	EXPECT_GT(Hits, 200);
	EXPECT_LT(Hits, 1800);
}

TEST_F(ProceduralMeshTest, AMalformedUploadIsCountedAndClamped)
{
	const TArray<FVector> Vertices = {FVector(0, 0, 0), FVector(100, 0, 0), FVector(0, 100, 0)};
	// Two faults in one upload: 7 is past the last vertex, and the fourth index starts a triangle
	// that is not finished. The upload still counts once.
	const TArray<int32> Triangles = {0, 1, 7, 2};
	Mesh->CreateMeshSection_LinearColor(0, Vertices, Triangles, {}, {}, {}, {}, {}, {}, {}, true);
	EXPECT_EQ(Mesh->GetMalformedUploadCount(), 1);
	FProcMeshSection* View = Mesh->GetProcMeshSection(0);
	ASSERT_EQ(View->ProcIndexBuffer.Num(), 3) << "whole triangles only";
	EXPECT_EQ(View->ProcIndexBuffer[2], 2u) << "indices clamped to the vertices";
	EXPECT_EQ(View->ProcVertexBuffer[1].Normal, FVector(0.0, 0.0, 1.0)) << "missing normals default to up";
	FHitResult Hit;
	// The clamped triangle 0, 1, 2 covers (10, 10), so collision is built from the repaired
	// indices.
	EXPECT_TRUE(TraceDown(10.0, 10.0, Hit));
}

TEST_F(ProceduralMeshTest, TrianglesWithACornerThatIsNotFiniteAreLeftOut)
{
	// Four flat quads of 100 cm; the far corner (200, 200) is not a number, so
	// both triangles of the quad from (100, 100) lose it and the rest stand.
	FGridMesh Grid = MakeGrid(2, 100.0, [](int32, int32) { return 0.0; });
	// One coordinate is enough to spoil the corner. Index 8 is 2 * 3 + 2, the last vertex.
	Grid.Vertices[8].X = std::numeric_limits<double>::quiet_NaN();
	Upload(0, Grid, true);
	const auto Slanted = [this](double Y, FHitResult& Hit) {
		// Falling 1 cm per cm of X, it reaches the ground at x = 150.
		return World->LineTraceSingleByChannel(
			Hit, FVector(0.0, Y, 150.0), FVector(300.0, Y, -150.0), ECC_Visibility, FCollisionQueryParams(TEXT("Test")));
	};
	FHitResult Hit;
	ASSERT_TRUE(TraceDown(50.0, 50.0, Hit));
	EXPECT_EQ(Hit.ImpactPoint.Z, 0.0);
	ASSERT_TRUE(Slanted(50.0, Hit));
	// A slanted trace computes its crossing point, so a small tolerance is allowed, unlike for the
	// vertical one.
	EXPECT_NEAR(Hit.ImpactPoint.X, 150.0, 1e-9);
	EXPECT_FALSE(TraceDown(150.0, 150.0, Hit));
	EXPECT_FALSE(Slanted(150.0, Hit));

	// Nor does a component placed nowhere meet a trace, or fail at one.
	Owner->SetActorLocation(FVector(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0));
	// Asks the component directly instead of going through the world, so the answer is the
	// component's own.
	EXPECT_FALSE(Mesh->LineTraceComponent(Hit, FVector(50.0, 50.0, 100.0), FVector(50.0, 50.0, -100.0), FCollisionQueryParams()));
	EXPECT_FALSE(Mesh->LineTraceComponent(Hit, FVector(0.0, 50.0, 150.0), FVector(300.0, 50.0, -150.0), FCollisionQueryParams()));
	Owner->SetActorLocation(FVector(0.0, 0.0, 0.0));
	// Back at the origin the mesh is hit again: the position that was not a number left nothing
	// lasting behind.
	EXPECT_TRUE(Mesh->LineTraceComponent(Hit, FVector(50.0, 50.0, 100.0), FVector(50.0, 50.0, -100.0), FCollisionQueryParams()));
}
