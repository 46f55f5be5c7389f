// The asset manifest fills the loadable assets with materials and meshes as
// the file describes them; a wrong manifest is refused with what is wrong.
#include "LaunchTestFiles.h"
#include "LevelLoader.h"

#include "Engine/StaticMesh.h"
#include "Materials/MaterialInterface.h"
#include "UObject/LoadableAssets.h"

#include <functional>

using LaunchTest::FJson;

namespace
{
	// Writes an asset manifest to disk, loads it with LoadAssetManifestFile and checks either the
	// registered objects or the error text. SmallManifest gives a valid document with one material
	// and one mesh that uses it, and Load turns any such JSON into a file and hands it to the
	// loader. The first test fetches the results by path through LoadObject, since the loader
	// returns only success and an error. The second damages a new copy of the same manifest for
	// each case.
	FJson SmallManifest()
	{
		return {{"format", "BrindlefenAssets"}, {"version", 1},
			{"materials", {{{"path", "/Game/Test/M_Water.M_Water"}, {"class", "UMaterial"}, {"blendMode", "Translucent"},
				{"shadingModel", "Unlit"}, {"twoSided", true}, {"baseColor", {0.1, 0.2, 0.3}}, {"opacity", 0.7},
				{"emissive", 2.0}, {"vertexColor", "Multiply"}, {"layerWeights", "VertexColor"},
				{"layers", {{{"name", "Deep"}, {"channel", 2}, {"baseColor", {0.0, 0.1, 0.4}}}}}}}},
			{"staticMeshes", {{{"path", "/Game/Test/SM_Tri.SM_Tri"}, {"materials", {"/Game/Test/M_Water.M_Water"}},
				{"sections", {{{"materialIndex", 0}, {"positions", {0, 0, 0, 100, 0, 0, 0, 100, 0}},
					{"normals", {0, 0, 1, 0, 0, 1, 0, 0, 1}}, {"uv0", {0, 0, 1, 0, 0, 1}}, {"triangles", {0, 2, 1}}}}}}}}};
	}

	bool Load(const FJson& Manifest, FString& Error)
	{
		// The directory is emptied on this call, so no manifest from an earlier case can be picked
		// up.
		const std::filesystem::path Path = LaunchTest::FreshDirectory() / "Assets.json";
		LaunchTest::WriteText(Path, Manifest.dump());
		return LoadAssetManifestFile(FString(Path.c_str()), Error);
	}
}

TEST(AssetManifestLoaderTest, RegistersMaterialsAndMeshesAsDescribed)
{
	FString Error;
	ASSERT_TRUE(Load(SmallManifest(), Error)) << *Error;
	UMaterialInterface* Water = LoadObject<UMaterialInterface>(nullptr, TEXT("/Game/Test/M_Water.M_Water"));
	ASSERT_NE(Water, nullptr);
	const FMaterialAppearance& Look = Water->Appearance;
	EXPECT_EQ(Look.BlendMode, BLEND_Translucent);
	EXPECT_EQ(Look.ShadingModel, MSM_Unlit);
	EXPECT_TRUE(Look.bTwoSided);
	EXPECT_EQ(Look.BaseColor, FLinearColor(0.1f, 0.2f, 0.3f, 1.0f));
	EXPECT_EQ(Look.Opacity, 0.7f);
	// The emissive number scales the base colour: 2.0 times (0.1, 0.2, 0.3) gives (0.2, 0.4, 0.6),
	// while alpha stays at 1.
	EXPECT_EQ(Look.Emissive, FLinearColor(0.2f, 0.4f, 0.6f, 1.0f));
	EXPECT_EQ(Look.VertexColor, EMaterialVertexColorUse::Multiply);
	EXPECT_EQ(Look.LayerWeights, EMaterialLayerWeights::VertexColor);
	ASSERT_EQ(Look.Layers.Num(), 1);
	EXPECT_EQ(Look.Layers[0].Channel, 2);

	UStaticMesh* Mesh = LoadObject<UStaticMesh>(nullptr, TEXT("/Game/Test/SM_Tri.SM_Tri"));
	ASSERT_NE(Mesh, nullptr);
	// Section 0 has materialIndex 0, which picks the first path in the mesh's materials list; it
	// must resolve to the very object found above, not a copy.
	EXPECT_EQ(Mesh->GetMaterial(0), Water);
	ASSERT_EQ(Mesh->Sections.Num(), 1);
	EXPECT_EQ(Mesh->Sections[0].Positions.Num(), 3);
	EXPECT_TRUE(Mesh->Sections[0].Positions[1].Equals(FVector(100.0, 0.0, 0.0)));
	// The uv0 list is flat, two numbers per vertex, so 0, 0, 1, 0, 0, 1 puts (0, 1) at the third
	// vertex.
	EXPECT_TRUE(Mesh->Sections[0].UV0[2].Equals(FVector2D(0.0, 1.0)));
	EXPECT_EQ(Mesh->Sections[0].Triangles, (TArray<int32>{0, 2, 1}));
	// The manifest gives no bounds, so the box has to come from the positions: the largest x and y
	// are 100 and every z is 0.
	EXPECT_TRUE(Mesh->GetBoundingBox().Max.Equals(FVector(100.0, 100.0, 0.0)));
}

TEST(AssetManifestLoaderTest, AWrongManifestIsRefusedWithWhatIsWrong)
{
	struct FCase
	{
		std::function<void(FJson&)> Break;
		const char* Reason;
	};
	// Each reason is only a part of the full message. With three vertices the valid indices are 0
	// to 2, so the 3 in {0, 1, 3} is refused and named by its place, triangles[2].
	const FCase Cases[] = {
		{[](FJson& M) { M["format"] = "BrindlefenLevel"; }, "format: expected \"BrindlefenAssets\""},
		{[](FJson& M) { M["materials"][0]["blendMode"] = "Glowing"; }, "materials[0].blendMode: unknown value \"Glowing\""},
		{[](FJson& M) { M["materials"][0]["baseColor"] = {1.0, 2.0}; }, "materials[0].baseColor: expected 3 numbers"},
		{[](FJson& M) { M["materials"][0].erase("path"); }, "materials[0].path: missing"},
		{[](FJson& M) { M["staticMeshes"][0]["sections"][0]["positions"].push_back(1.0); }, "3 numbers per vertex"},
		{[](FJson& M) { M["staticMeshes"][0]["sections"][0]["normals"] = {0, 0, 1}; }, "one value per position"},
		{[](FJson& M) { M["staticMeshes"][0]["sections"][0]["triangles"] = {0, 1, 3}; },
			"triangles[2]: expected a whole number from 0 to 2"},
		{[](FJson& M) { M["staticMeshes"][0]["sections"][0]["triangles"] = {0, 1}; }, "three vertex indices"},
		{[](FJson& M) { M["staticMeshes"][0]["sections"][0]["materialIndex"] = 1; }, "materialIndex"},
		{[](FJson& M) { M["staticMeshes"][0]["bounds"] = {{"min", {1, 1, 1}}, {"max", {0, 0, 0}}}; }, "min lies above max"},
		{[](FJson& M) { M["staticMeshes"][0]["materials"] = {"/Game/Test/M_None.M_None"}; }, "M_None"},
		{[](FJson& M) { M["materials"][0]["path"] = "not a path"; }, "not a path"},
	};
	for (const FCase& Case : Cases)
	{
		// Starting from a valid manifest each time keeps one case's damage out of the next, so the
		// reported reason belongs to this case alone.
		FJson Manifest = SmallManifest();
		Case.Break(Manifest);
		FString Error;
		EXPECT_FALSE(Load(Manifest, Error)) << Case.Reason;
		EXPECT_TRUE(Error.Contains(Case.Reason)) << "got: " << *Error << "\nwanted: " << Case.Reason;
	}
}
