// The asset manifest, once read: what it registers and what it refuses.
#include "Engine/AssetManifest.h"
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "UObject/LoadableAssets.h"

#include <gtest/gtest.h>

namespace
{
	class AssetManifestTest : public ::testing::Test
	{
	protected:
		// Registered assets live in static state that outlasts a test, so they are cleared here;
		// otherwise paths from one test would still load, or count as duplicates, in the next.
		void TearDown() override { FLoadableAssets::Reset(); }
	};

	// Fills in the path and class alone; materials, sections and appearance keep their defaults
	// until a test sets them.
	FAssetManifestEntry Entry(const TCHAR* Path, const TCHAR* ClassName)
	{
		FAssetManifestEntry Result;
		Result.Path = Path;
		Result.ClassName = ClassName;
		return Result;
	}
}

TEST_F(AssetManifestTest, RegistersMaterialsAndMeshesWithTheirSlots)
{
	FAssetManifestEntry Stream = Entry(TEXT("/Game/Terrain/StreamR2/SM_FocalStream.SM_FocalStream"), TEXT("UStaticMesh"));
	Stream.MaterialPaths.Add(TEXT("/Game/Terrain/StreamR2/M_NativeReachWater.M_NativeReachWater"));
	FStaticMeshSectionData Section;
	// The corners span x from -10 to 10, y from 0 to 30 and z from 0 to 5, which gives the
	// bounding box expected below.
	Section.Positions = {FVector(-10, 0, 0), FVector(10, 0, 0), FVector(0, 30, 5)};
	// The order 0, 2, 1 makes the triangle face up by the rule of the cube test below: (20, 0, 0)
	// ^ (10, 30, 5) = (0, -100, 600), with positive Z.
	Section.Triangles = {0, 2, 1};
	Stream.Sections.Add(Section);
	FAssetManifestEntry Water = Entry(TEXT("/Game/Terrain/StreamR2/M_NativeReachWater.M_NativeReachWater"), TEXT("UMaterial"));
	Water.Appearance.BlendMode = BLEND_Translucent;
	Water.Appearance.Opacity = 0.6f;

	TArray<FAssetManifestEntry> Entries;
	Entries.Add(Stream);
	Entries.Add(Water);
	TArray<FString> Errors;
	ASSERT_TRUE(RegisterManifestAssets(Entries, &Errors));
	EXPECT_EQ(Errors.Num(), 0);

	UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Terrain/StreamR2/SM_FocalStream.SM_FocalStream"));
	UMaterialInterface* Material =
		LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Terrain/StreamR2/M_NativeReachWater.M_NativeReachWater"));
	ASSERT_NE(Mesh, nullptr);
	ASSERT_NE(Material, nullptr);
	EXPECT_EQ(Mesh->GetName(), TEXT("SM_FocalStream"));
	EXPECT_EQ(Mesh->GetMaterial(0), Material) << "a mesh may name a material listed after it";
	EXPECT_EQ(Mesh->GetBoundingBox(), FBox(FVector(-10, 0, 0), FVector(10, 30, 5))) << "bounds from the sections";
	EXPECT_EQ(Material->GetBlendMode(), BLEND_Translucent);
	EXPECT_FLOAT_EQ(Material->Appearance.Opacity, 0.6f);
}

TEST_F(AssetManifestTest, RefusesBadEntriesOneLineEach)
{
	// This entry has two gaps: a material that is never registered, and no sections. Only the
	// first counts as an error, and neither keeps the mesh from loading.
	FAssetManifestEntry Mesh = Entry(TEXT("/Game/Meshes/SM_Rock.SM_Rock"), TEXT("UStaticMesh"));
	Mesh.MaterialPaths.Add(TEXT("/Game/Materials/M_Missing.M_Missing"));
	TArray<FAssetManifestEntry> Entries;
	Entries.Add(Entry(TEXT("/Game/Materials/M_Good.M_Good"), TEXT("UMaterial")));
	Entries.Add(Entry(TEXT("/Game/Materials/M_Good.M_Good"), TEXT("UMaterial")));
	Entries.Add(Entry(TEXT("/GAME/materials/m_good.M_GOOD"), TEXT("UMaterial"))); // paths ignore case
	Entries.Add(Entry(TEXT("/Game/Things/T_Odd.T_Odd"), TEXT("UTexture2D")));
	Entries.Add(Entry(TEXT("NoSlash.M"), TEXT("UMaterial")));
	Entries.Add(Mesh);
	TArray<FString> Errors;
	EXPECT_FALSE(RegisterManifestAssets(Entries, &Errors));
	// Six entries give five errors: the repeat of M_Good, the same path in other case, the
	// unsupported texture class, the path without a leading slash, and the mesh's missing
	// material. The first entry gives none.
	EXPECT_EQ(Errors.Num(), 5);
	// The refused duplicates leave the first registration in place, and a false result does not
	// undo the good entries.
	EXPECT_NE(LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Materials/M_Good.M_Good")), nullptr);
	EXPECT_EQ(LoadObject<UObject>(nullptr, TEXT("/Game/Things/T_Odd.T_Odd")), nullptr);
	UStaticMesh* Rock = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Meshes/SM_Rock.SM_Rock"));
	ASSERT_NE(Rock, nullptr) << "the mesh itself is fine";
	EXPECT_EQ(Rock->GetMaterial(0), nullptr);
	// Without sections the bounds fall back to a cube of half size 50 about the origin.
	EXPECT_EQ(Rock->GetBoundingBox(), FBox(FVector(-50, -50, -50), FVector(50, 50, 50)));
}

TEST_F(AssetManifestTest, EngineCubeFacesOutward)
{
	UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
	ASSERT_NE(Cube, nullptr);
	ASSERT_EQ(Cube->Sections.Num(), 1);
	const FStaticMeshSectionData& Section = Cube->Sections[0];
	// Four corners for each of six faces, so faces share no vertices; two triangles a face make 12
	// triangles and 36 indices.
	EXPECT_EQ(Section.Positions.Num(), 24);
	// An assertion rather than an expectation, because the loop below reads indices up to 35.
	ASSERT_EQ(Section.Triangles.Num(), 36);
	for (int32 Triangle = 0; Triangle < 12; ++Triangle)
	{
		const FVector A = Section.Positions[Section.Triangles[Triangle * 3]];
		const FVector B = Section.Positions[Section.Triangles[Triangle * 3 + 1]];
		const FVector C = Section.Positions[Section.Triangles[Triangle * 3 + 2]];
		// For FVector, ^ is the cross product and | the dot product. Taking C - A first gives the
		// outward normal for triangles wound clockwise as seen from outside.
		const FVector Facing = (C - A) ^ (B - A);
		// A + B + C is three times the triangle's centroid. With the cube centred on the origin it
		// points outward, so a positive dot product means that the normal does too.
		EXPECT_GT(Facing | (A + B + C), 0.0) << "triangle " << Triangle << " faces away from the centre";
	}
	EXPECT_NE(Cube->GetMaterial(0), nullptr);
}
