/*
 * Turns manifest entries into loadable mesh and material objects, and supplies the engine's own
 * cube and materials the same way. Registration runs in two passes: the first picks a class, adds
 * an object under the entry's path and fills in its data, and the second binds materials to
 * meshes. A bad entry is reported and skipped while the rest go on, and the result is true only if
 * nothing was reported.
 */
#include "Engine/AssetManifest.h"

#include "Materials/Material.h"
#include "Templates/Casts.h"
#include "UObject/LoadableAssets.h"

namespace
{
	// The class an entry makes: a mesh, or a material for any material class.
	UClass* ManifestClass(const FString& ClassName)
	{
		// An unknown class whose name contains "Material" still becomes a UMaterial; any other
		// unknown name gives null, which the caller reports as an error.
		UClass* Class = UClass::FindClassByName(ClassName);
		if (!Class)
		{
			const bool bMaterialName = ClassName.Contains(TEXT("Material"));
			return bMaterialName ? UMaterial::StaticClass() : nullptr;
		}
		if (Class->IsChildOf(UStaticMesh::StaticClass()))
		{
			return Class;
		}
		// Material classes all collapse to UMaterial here, whereas a mesh subclass is kept as it
		// is. A known class that is neither gives null.
		return Class->IsChildOf(UMaterialInterface::StaticClass()) ? UMaterial::StaticClass() : nullptr;
	}

	void Report(TArray<FString>* OutErrors, const FString& Line)
	{
		if (OutErrors)
		{
			OutErrors->Add(Line);
		}
	}

	FBox SectionBounds(const TArray<FStaticMeshSectionData>& Sections)
	{
		FBox Bounds;
		for (const FStaticMeshSectionData& Section : Sections)
		{
			for (const FVector& Position : Section.Positions)
			{
				Bounds += Position;
			}
		}
		return Bounds;
	}

	void ApplyEntry(UObject* Object, const FAssetManifestEntry& Entry)
	{
		if (UStaticMesh* Mesh = Cast<UStaticMesh>(Object))
		{
			// Bounds given by the entry win over those measured from its vertices. With neither,
			// the mesh gets a 100 cm cube around its origin, so its box is never invalid.
			FBox Bounds = Entry.Bounds.IsValid ? Entry.Bounds : SectionBounds(Entry.Sections);
			if (!Bounds.IsValid)
			{
				Bounds = FBox(FVector(-50.0, -50.0, -50.0), FVector(50.0, 50.0, 50.0));
			}
			Mesh->SetBoundingBox(Bounds);
			Mesh->Sections = Entry.Sections;
		}
		else if (UMaterialInterface* Material = Cast<UMaterialInterface>(Object))
		{
			Material->Appearance = Entry.Appearance;
		}
	}

	// Mesh materials may name materials listed after the mesh, so they are
	// resolved once every entry is in.
	bool ResolveMeshMaterials(const FAssetManifestEntry& Entry, TArray<FString>* OutErrors)
	{
		UStaticMesh* Mesh = Cast<UStaticMesh>(FLoadableAssets::Find(Entry.Path));
		if (!Mesh)
		{
			return true;
		}
		bool bClean = true;
		for (int32 Slot = 0; Slot < Entry.MaterialPaths.Num(); ++Slot)
		{
			UMaterialInterface* Material = Cast<UMaterialInterface>(FLoadableAssets::Find(Entry.MaterialPaths[Slot]));
			if (!Material)
			{
				Report(OutErrors, FString::Printf(TEXT("asset %s: material %s is not a registered material"), *Entry.Path,
					*Entry.MaterialPaths[Slot]));
				bClean = false;
			}
			// Runs even when the lookup failed, putting null in the slot, so later materials keep
			// their own index.
			Mesh->SetMaterial(Slot, Material);
		}
		return bClean;
	}

	// The engine's cube: 24 vertices, four per face, facing outward.
	TArray<FStaticMeshSectionData> CubeSections()
	{
		FStaticMeshSectionData Section;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			for (const double Sign : {-1.0, 1.0})
			{
				FVector Normal(0.0, 0.0, 0.0);
				Normal[Axis] = Sign;
				// U and V follow Axis cyclically, which makes U x V point along +Axis: for Axis 1
				// (Y) they are 2 (Z) and 0 (X), and Z x X = Y.
				const int32 U = (Axis + 1) % 3;
				const int32 V = (Axis + 2) % 3;
				const int32 Base = Section.Positions.Num();
				for (int32 Corner = 0; Corner < 4; ++Corner)
				{
					FVector Position = Normal * 50.0;
					// Corners run around the face as (-,-), (+,-), (+,+), (-,+) in U and V, so
					// 0-1-2 and 0-2-3 split it along one diagonal.
					Position[U] = (Corner == 1 || Corner == 2) ? 50.0 : -50.0;
					Position[V] = (Corner >= 2) ? 50.0 : -50.0;
					Section.Positions.Add(Position);
					Section.Normals.Add(Normal);
					Section.UV0.Add(FVector2D(Corner == 1 || Corner == 2 ? 1.0 : 0.0, Corner >= 2 ? 1.0 : 0.0));
				}
				// (c - a) x (b - a) must point along the normal: U x V is +Axis.
				const bool bAlongNormal = Sign > 0.0;
				const int32 Quad[2][3] = {{0, 1, 2}, {0, 2, 3}};
				for (const auto& Triangle : Quad)
				{
					Section.Triangles.Add(Base + Triangle[0]);
					// The last two indices swap on positive faces. On +X the first triangle is 0,
					// 2, 1: c - a = (0,100,0) and b - a = (0,100,100), whose cross product
					// (10000,0,0) points outward.
					Section.Triangles.Add(Base + (bAlongNormal ? Triangle[2] : Triangle[1]));
					Section.Triangles.Add(Base + (bAlongNormal ? Triangle[1] : Triangle[2]));
				}
			}
		}
		TArray<FStaticMeshSectionData> Sections;
		Sections.Add(Section);
		return Sections;
	}
}

bool RegisterManifestAssets(const TArray<FAssetManifestEntry>& Entries, TArray<FString>* OutErrors)
{
	bool bClean = true;
	// FString hashes and compares ignoring case, as asset paths are looked up.
	TSet<FString> Seen;
	TArray<int32> Registered;
	for (int32 Index = 0; Index < Entries.Num(); ++Index)
	{
		const FAssetManifestEntry& Entry = Entries[Index];
		UClass* Class = ManifestClass(Entry.ClassName);
		if (!Class)
		{
			Report(OutErrors, FString::Printf(TEXT("asset %s: unknown class \"%s\""), *Entry.Path, *Entry.ClassName));
			bClean = false;
			continue;
		}
		if (Seen.Contains(Entry.Path))
		{
			Report(OutErrors, FString::Printf(TEXT("asset %s: listed twice"), *Entry.Path));
			bClean = false;
			continue;
		}
		UObject* Object = FLoadableAssets::Add(Class, Entry.Path);
		if (!Object)
		{
			Report(OutErrors, FString::Printf(TEXT("asset \"%s\": not a path of the form /Root/Dir/Name.Name"), *Entry.Path));
			bClean = false;
			continue;
		}
		// Recorded only after success, so an entry rejected for its class or path does not block a
		// later one with the same path.
		Seen.Add(Entry.Path);
		Registered.Add(Index);
		ApplyEntry(Object, Entry);
	}
	// Walks only the accepted entries. A rejected duplicate shares its path with the first listing
	// and would otherwise overwrite that mesh's materials.
	for (const int32 Index : Registered)
	{
		bClean &= ResolveMeshMaterials(Entries[Index], OutErrors);
	}
	return bClean;
}

void RegisterEngineDefaultAssets()
{
	FAssetManifestEntry ShapeMaterial;
	ShapeMaterial.Path = TEXT("/Engine/BasicShapes/BasicShapeMaterial.BasicShapeMaterial");
	ShapeMaterial.ClassName = TEXT("UMaterial");
	ShapeMaterial.Appearance.BaseColor = FLinearColor(0.42f, 0.42f, 0.42f, 1.0f);

	FAssetManifestEntry Cube;
	Cube.Path = TEXT("/Engine/BasicShapes/Cube.Cube");
	Cube.ClassName = TEXT("UStaticMesh");
	Cube.Bounds = FBox(FVector(-50.0, -50.0, -50.0), FVector(50.0, 50.0, 50.0));
	Cube.MaterialPaths.Add(ShapeMaterial.Path);
	Cube.Sections = CubeSections();

	FAssetManifestEntry VertexColor;
	VertexColor.Path = TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial");
	VertexColor.ClassName = TEXT("UMaterial");
	VertexColor.Appearance.BaseColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
	VertexColor.Appearance.VertexColor = EMaterialVertexColorUse::Multiply;

	TArray<FAssetManifestEntry> Defaults;
	Defaults.Add(ShapeMaterial);
	Defaults.Add(Cube);
	Defaults.Add(VertexColor);
	RegisterManifestAssets(Defaults);
}
