#include "Engine/AssetManifest.h"

#include "Materials/Material.h"
#include "Templates/Casts.h"
#include "UObject/LoadableAssets.h"

namespace
{
	UClass* ManifestClass(const FString& ClassName)
	{
		if (ClassName.Equals(TEXT("StaticMesh"), ESearchCase::IgnoreCase))
		{
			return UStaticMesh::StaticClass();
		}
		if (ClassName.Equals(TEXT("Material"), ESearchCase::IgnoreCase) ||
			ClassName.Equals(TEXT("MaterialInterface"), ESearchCase::IgnoreCase) ||
			ClassName.Equals(TEXT("MaterialInstance"), ESearchCase::IgnoreCase))
		{
			return UMaterial::StaticClass();
		}
		return nullptr;
	}

	void Report(TArray<FString>* OutErrors, const FString& Line)
	{
		if (OutErrors)
		{
			OutErrors->Add(Line);
		}
	}

	void ApplyEntry(UObject* Object, const FAssetManifestEntry& Entry)
	{
		if (UStaticMesh* Mesh = Cast<UStaticMesh>(Object))
		{
			Mesh->SetBoundingBox(Entry.LocalBounds.IsValid ? Entry.LocalBounds
														   : FBox(FVector(-50.0, -50.0, -50.0), FVector(50.0, 50.0, 50.0)));
			Mesh->PreviewShape = Entry.Shape;
		}
		else if (UMaterialInterface* Material = Cast<UMaterialInterface>(Object))
		{
			Material->PreviewBaseColor = Entry.BaseColor;
			Material->bPreviewTranslucent = Entry.bTranslucent;
			Material->bPreviewUsesVertexColor = Entry.bUsesVertexColor;
		}
	}
}

bool RegisterManifestAssets(const TArray<FAssetManifestEntry>& Entries, TArray<FString>* OutErrors)
{
	bool bClean = true;
	TArray<FString> Seen;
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
		const FString Key = Entry.Path.ToLower();
		if (Seen.Contains(Key))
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
		Seen.Add(Key);
		Registered.Add(Index);
		ApplyEntry(Object, Entry);
	}
	// Mesh materials may name materials listed after the mesh.
	for (const int32 Index : Registered)
	{
		const FAssetManifestEntry& Entry = Entries[Index];
		UStaticMesh* Mesh = Cast<UStaticMesh>(FLoadableAssets::Find(Entry.Path));
		if (!Mesh || Entry.MaterialPath.IsEmpty())
		{
			continue;
		}
		UMaterialInterface* Material = Cast<UMaterialInterface>(FLoadableAssets::Find(Entry.MaterialPath));
		if (!Material)
		{
			Report(OutErrors, FString::Printf(TEXT("asset %s: material %s is not a registered material"), *Entry.Path,
				*Entry.MaterialPath));
			bClean = false;
			continue;
		}
		Mesh->SetMaterial(0, Material);
	}
	return bClean;
}

void RegisterEngineDefaultAssets()
{
	FAssetManifestEntry Cube;
	Cube.Path = TEXT("/Engine/BasicShapes/Cube.Cube");
	Cube.ClassName = TEXT("StaticMesh");
	Cube.LocalBounds = FBox(FVector(-50.0, -50.0, -50.0), FVector(50.0, 50.0, 50.0));

	FAssetManifestEntry VertexColor;
	VertexColor.Path = TEXT("/Engine/EngineDebugMaterials/VertexColorMaterial.VertexColorMaterial");
	VertexColor.ClassName = TEXT("Material");
	VertexColor.BaseColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);
	VertexColor.bUsesVertexColor = true;

	TArray<FAssetManifestEntry> Defaults;
	Defaults.Add(Cube);
	Defaults.Add(VertexColor);
	RegisterManifestAssets(Defaults);
}
