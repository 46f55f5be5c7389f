// Assets found by path: unknown paths, the wrong class, case, one object per
// path, and the engine's own cube.
#include "Engine/StaticMesh.h"
#include "Materials/Material.h"
#include "UObject/LoadableAssets.h"

#include <gtest/gtest.h>

namespace
{
	class LoadableAssetsTest : public ::testing::Test
	{
	protected:
		// The table of loadable paths is shared by the whole process. Reset drops what a test
		// added and brings back what it removed, such as the cube, so the tests do not depend on
		// their order.
		void TearDown() override { FLoadableAssets::Reset(); }
	};
}

TEST_F(LoadableAssetsTest, MissingPathAndWrongClassLoadNull)
{
	EXPECT_EQ(LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Nowhere/M_None.M_None")), nullptr);
	// The path exists but holds a static mesh, so asking for a material gives null and not a
	// wrongly typed pointer.
	EXPECT_EQ(LoadObject<UMaterialInterface>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")), nullptr);
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("")), nullptr);
}

TEST_F(LoadableAssetsTest, EngineCubeIsAHundredCentimetreCentredCube)
{
	UStaticMesh* Cube = LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube"));
	ASSERT_NE(Cube, nullptr);
	// Corners at -50 and 50 give an edge of 100 centred on the origin.
	EXPECT_EQ(Cube->GetBoundingBox().Min, FVector(-50.0, -50.0, -50.0));
	EXPECT_EQ(Cube->GetBoundingBox().Max, FVector(50.0, 50.0, 50.0));
	EXPECT_EQ(Cube->GetName(), TEXT("Cube"));
	EXPECT_EQ(Cube->GetPathName(), TEXT("/Engine/BasicShapes/Cube.Cube"));
	// The same pointer must come back: lookup ignores case, and repeated loads share one object.
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/engine/basicshapes/cube.CUBE")), Cube);
	EXPECT_NE(LoadObject<UMaterialInterface>(
				  nullptr, TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial")),
		nullptr);
}

TEST_F(LoadableAssetsTest, EachPathIsItsOwnObjectAndCanBeRemoved)
{
	UMaterial* A = FLoadableAssets::Add<UMaterial>(TEXT("/Game/Terrain/Materials/M_A.M_A"));
	UMaterial* B = FLoadableAssets::Add<UMaterial>(TEXT("/Game/Terrain/Materials/M_B.M_B"));
	ASSERT_NE(A, nullptr);
	ASSERT_NE(B, nullptr);
	EXPECT_NE(A, B);
	// The material was added as UMaterial and is found through its base class UMaterialInterface.
	EXPECT_EQ(LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Terrain/Materials/M_A.M_A")), A);
	// The name is the part after the dot.
	EXPECT_EQ(A->GetName(), TEXT("M_A"));

	// Built-in paths can be removed too, and stay away until the next Reset.
	EXPECT_TRUE(FLoadableAssets::Remove(TEXT("/Engine/BasicShapes/Cube.Cube")));
	EXPECT_EQ(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")), nullptr);
	EXPECT_TRUE(IsValid(A)) << "removing a path leaves other objects alone";

	// Reset works in both directions: the added material is gone and the removed cube loads again.
	FLoadableAssets::Reset();
	EXPECT_EQ(LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Terrain/Materials/M_A.M_A")), nullptr);
	EXPECT_NE(LoadObject<UStaticMesh>(nullptr, TEXT("/Engine/BasicShapes/Cube.Cube")), nullptr);
}

TEST_F(LoadableAssetsTest, MalformedPathIsRefused)
{
	// A path needs a leading slash and, as the next case shows, a name after the dot; otherwise
	// nothing is added and null comes back.
	EXPECT_EQ(FLoadableAssets::Add<UMaterial>(TEXT("NoLeadingSlash.M")), nullptr);
	EXPECT_EQ(FLoadableAssets::Add<UMaterial>(TEXT("/Game/Trailing.")), nullptr);
}

// Adds no paths, so it does without the fixture and its Reset.
TEST(DefaultMaterialTest, NeverNullAndStable)
{
	UMaterial* Surface = UMaterial::GetDefaultMaterial(MD_Surface);
	ASSERT_NE(Surface, nullptr);
	// Repeated calls give the same object, so callers may compare the pointers.
	EXPECT_EQ(UMaterial::GetDefaultMaterial(MD_Surface), Surface);
	EXPECT_NE(UMaterial::GetDefaultMaterial(MD_PostProcess), nullptr);
}
